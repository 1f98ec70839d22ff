/*
 * Small visual helpers that run each frame: turning objects to the camera, stepping through
 * sprites, scrolling the river and keeping a canvas element over a world object. The animations
 * derive their state from world time and so keep no counters. Place_On_Screen does the placing for
 * the follower and can be called by itself.
 */
#include "game/util/display_helpers.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"

namespace {
// Texture heights per second that the river scrolls.
constexpr double River_Scroll_Speed = 0.25;

Engine::Camera* Main_Camera(Engine::World& world) { return Engine::Render_Registry::Of(world).Main_Camera(); }
}  // namespace

void Billboard_Rotator::On_Start() {
  if (Engine::Camera* cam = Main_Camera(World())) Camera_Trasform = &cam->Object();
}

void Billboard_Rotator::On_Update(float) {
  Engine::Scene_Object* cam = Camera_Trasform.Get();
  if (!cam) return;
  const Engine::Transform& view = cam->Transform();
  // Faces against the camera's view direction, not towards its position, so all billboards stay
  // parallel to the screen. With the camera looking along (0, 0, 1), an object at (2, 0, 5) looks
  // at (2, 0, 4).
  Transform().Look_At(Transform().Position() - view.Forward(), view.Up());
}

void Frame_Animator::On_Start() { Image = Object().Get_Component<Engine::Image>(); }

void Frame_Animator::On_Update(float) {
  Engine::Image* image = Image.Get();
  if (!image || Sprites.empty() || !(changeInterval > 0)) return;
  auto frame = static_cast<long long>(std::floor(World().Time() / changeInterval));
  auto count = static_cast<long long>(Sprites.size());
  // With an interval of 0.25 s and 4 sprites, time 1.3 gives frame 5 and sprite 1. The added count
  // keeps the index in range for a negative frame: -1 gives 3.
  image->Sprite = Sprites[static_cast<size_t>(((frame % count) + count) % count)];
}

void River_Animate::On_Update(float) {
  // At 0.25 heights per second the texture moves by one whole height every 4 s.
  if (Engine::Mesh_Renderer* river = River_Material.Get())
    river->Texture_Offset = {0, static_cast<float>(World().Time() * River_Scroll_Speed)};
}

void Object_Canvas_Follower::On_Create() {
  if (!Camera) Camera = Main_Camera(World());
}

void Object_Canvas_Follower::On_Late_Update(float) {
  Engine::Scene_Object* target = Target.Get();
  if (!target) return;
  // The main camera may become live after this element was created.
  if (!Camera) Camera = Main_Camera(World());
  Engine::Camera* cam = Camera.Get();
  Engine::Rect_Transform* rect = Object().Get_Component<Engine::Rect_Transform>();
  if (!cam || !rect) return;
  Engine::Vector3 seen =
      cam->World_To_Screen(target->Transform().Position(), Engine::Pointer_Dispatch::Of(World()).Screen_Size());
  Place_On_Screen(*rect, {seen.x, seen.y});
}

void Place_On_Screen(Engine::Rect_Transform& rect, Engine::Vector2 pixels) {
  const Engine::Scene_Object* parent = rect.Object().Parent();
  Engine::Vector2 screen = Engine::Pointer_Dispatch::Of(rect.World()).Screen_Size();
  Engine::Ui_Frame frame = parent ? Engine::Ui_Frame::Of(*parent, screen) : Engine::Ui_Frame{{0, 0}, {1, 1}, screen};
  // A parent scaled to zero can't be divided by, so the element keeps its old position.
  if (frame.Scale.x == 0 || frame.Scale.y == 0) return;
  // The layout rule of Ui_Frame::Child, solved for the anchored position.
  Engine::Vector2 local{(pixels.x - frame.Origin.x) / frame.Scale.x, (pixels.y - frame.Origin.y) / frame.Scale.y};
  Engine::Vector2 anchor_min = Engine::Scale(rect.Anchor_Min, frame.Size);
  Engine::Vector2 anchor_span = Engine::Scale(rect.Anchor_Max - rect.Anchor_Min, frame.Size);
  // With origin (100, 50), scale 2 and size (400, 300), pixel (500, 350) is local (200, 150). For
  // an element anchored at the centre, that is exactly the anchor, and the result is (0, 0).
  rect.Anchored_Position = local - anchor_min - Engine::Scale(anchor_span, rect.Pivot);
}
