/*
 * Moves the real camera to a chosen target camera and keeps it there, while a separate rig carries
 * the game camera along with the player. The switching methods only record a target, a starting
 * pose and a duration; the late tick does the moving. Presets work one level lower: they tween the
 * game camera's local pose and lens, which the real camera picks up when the game camera is its
 * target.
 */
#include "game/player/camera_control.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "game/player/player_control.h"
#include "game/services/kelvar.h"

namespace {
// Seconds of the switch to the game camera, and of a preset blend.
constexpr float Game_Camera_Transition = 1;
constexpr float Preset_Blend = 0.5f;
}  // namespace

void Camera_Control::Describe(Engine::Class_Builder<Camera_Control>& c) {
  c.Field("Camera", &Camera_Control::Camera)
      .Field("Home_Camera", &Camera_Control::Home_Camera)
      .Field("Game_Camera_Control", &Camera_Control::Game_Camera_Control)
      .Field("Game_Camera", &Camera_Control::Game_Camera)
      .Field("Camera_Default", &Camera_Control::Camera_Default)
      .Field("Camera_Close", &Camera_Control::Camera_Close)
      .Field("Camera_Station", &Camera_Control::Camera_Station)
      .Operation<&Camera_Control::Set_Home_Camera>("Set_Home_Camera")
      .Operation<&Camera_Control::Set_Game_Camera>("Set_Game_Camera")
      .Operation<&Camera_Control::Set_Game_Camera_Default>("Set_Game_Camera_Default")
      .Operation<&Camera_Control::Set_Game_Camera_Quest>("Set_Game_Camera_Quest")
      .Operation<&Camera_Control::Set_Game_Camera_Station_Drop>("Set_Game_Camera_Station_Drop");
}

// The start pose and lens come from the real camera as it stands, not from the previous target, so
// a switch made halfway through another goes on from the current picture. A null target leaves the
// real camera where it is.
void Camera_Control::Set_Camera(Engine::Camera* target, float transition) {
  Target_Camera = target;
  if (Engine::Camera* cam = Camera.Get()) {
    Transition_Start_Pos = cam->Transform().Position();
    Transition_Start_Rot = cam->Transform().Rotation();
    Transition_Start_Fov = cam->Field_Of_View;
  }
  Transition_Ratio = 0;
  Transition_Duration = transition;
}

void Camera_Control::Set_Home_Camera() { Set_Camera(Home_Camera.Get(), 0); }

void Camera_Control::Set_Game_Camera() {
  Set_Camera(Game_Camera.Get(), Game_Camera_Transition);
  if (::Game_Camera_Control* rig = Game_Camera_Control.Get())
    if (::Player_Control* player = Kelvar::Player_Control.Get()) rig->Set_Target(&player->Object());
}

void Camera_Control::Place_Game_Camera() {
  ::Game_Camera_Control* rig = Game_Camera_Control.Get();
  ::Player_Control* player = Kelvar::Player_Control.Get();
  // The rig moves first: the game camera is its child, so the world pose copied to the real camera
  // below is right only once the rig and the local preset are in place.
  if (rig && player) rig->Place_Over(player->Object());
  Engine::Camera* game = Game_Camera.Get();
  if (!game) return;
  if (const Engine::Camera* preset = Camera_Default.Get()) {
    game->Transform().Set_Local_Position(preset->Transform().Local_Position());
    game->Transform().Set_Local_Euler_Angles(preset->Transform().Local_Euler_Angles());
    game->Field_Of_View = preset->Field_Of_View;
  }
  if (Engine::Camera* cam = Camera.Get()) {
    cam->Transform().Set_Position(game->Transform().Position());
    cam->Transform().Set_Rotation(game->Transform().Rotation());
    cam->Field_Of_View = game->Field_Of_View;
  }
}

void Camera_Control::Set_External_Camera(Engine::Camera* cam, float transition) { Set_Camera(cam, transition); }

void Camera_Control::Unset_External_Camera(float transition) { Set_Camera(Game_Camera.Get(), transition); }

void Camera_Control::Set_Game_Camera_Default() { Blend_Game_Camera_To(Camera_Default.Get()); }
void Camera_Control::Set_Game_Camera_Quest() { Blend_Game_Camera_To(Camera_Close.Get()); }
void Camera_Control::Set_Game_Camera_Station_Drop() { Blend_Game_Camera_To(Camera_Station.Get()); }

void Camera_Control::Blend_Game_Camera_To(Engine::Camera* preset) {
  Engine::Camera* game = Game_Camera.Get();
  if (!game || !preset) return;
  Engine::Tween_Manager& tweens = Engine::Tween_Manager::Of(World());
  Engine::Ref<Engine::Camera> lens(game);
  auto fov = tweens.Tween_Float(
      *game, [lens] { return lens ? lens->Field_Of_View : 0.0f; },
      [lens](float v) {
        if (lens) lens->Field_Of_View = v;
      },
      preset->Field_Of_View, Preset_Blend);
  // The three parts start together and last 0.5 s. Position and angles are local to the rig, so
  // the blend can run while the rig follows the player.
  tweens.Sequence()
      .Insert(0, fov)
      .Insert(0, tweens.Local_Move(game->Object(), preset->Transform().Local_Position(), Preset_Blend))
      .Insert(0, tweens.Local_Rotate(game->Object(), preset->Transform().Local_Euler_Angles(), Preset_Blend));
}

void Camera_Control::On_Late_Update(float dt) {
  Engine::Camera* target = Target_Camera.Get();
  Engine::Camera* cam = Camera.Get();
  if (!target || !cam) return;
  Engine::Transform& t = cam->Transform();
  const Engine::Transform& goal = target->Transform();
  if (Transition_Ratio < 1) {
    // A transition of 0 is a tiny positive time: complete in the first late tick.
    float smooth = std::max(Transition_Duration * 0.25f, 1e-6f);
    // The smoothing time is a quarter of the transition, 0.25 s for one of 1 s. Damping creeps up
    // on 1, so past 0.9999 the ratio is snapped there, and later ticks take the plain copy below.
    Transition_Ratio = Engine::Smooth_Damp(Transition_Ratio, 1, Transition_Smooth_Velocity, smooth, dt);
    float r = Engine::Clamp01(Transition_Ratio);
    if (Transition_Ratio > 0.9999f) Transition_Ratio = r = 1;
    t.Set_Position(Engine::Lerp(Transition_Start_Pos, goal.Position(), r));
    Engine::Quaternion a = Transition_Start_Rot, b = goal.Rotation();
    // A quaternion and its negative are the same rotation; flipping b on a negative dot product
    // blends the shorter way. From (0, 0, 0, 1) to (0, 0, 0, -1) the midpoint would otherwise be
    // all zeros, which has no direction to normalize.
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
    t.Set_Rotation(Engine::Quaternion{Engine::Lerp(a.x, b.x, r), Engine::Lerp(a.y, b.y, r), Engine::Lerp(a.z, b.z, r),
                                      Engine::Lerp(a.w, b.w, r)}
                       .Normalized());
    cam->Field_Of_View = Engine::Lerp(Transition_Start_Fov, target->Field_Of_View, r);
    return;
  }
  t.Set_Position(goal.Position());
  t.Set_Rotation(goal.Rotation());
  cam->Field_Of_View = target->Field_Of_View;
}

void Game_Camera_Control::Set_Target(Engine::Scene_Object* target) {
  Camera_Target = target;
  if (!target) return;
  // Without this the next late tick would take the gap from the old position as travel and swing
  // the look-ahead that way.
  Prev_Pos = target->Transform().Position();
  Look_Forward_Position = {};
}

void Game_Camera_Control::Place_Over(const Engine::Scene_Object& target) {
  Transform().Set_Position(target.Transform().Position());
  Follow_Pos_D = {};
  Look_Forward_Position = {};
  Prev_Pos = target.Transform().Position();
}

void Game_Camera_Control::On_Late_Update(float dt) {
  Engine::Scene_Object* target = Camera_Target.Get();
  if (!target) return;
  Engine::Vector3 position = target->Transform().Position();
  Engine::Vector3 d = (position - Prev_Pos).Normalized();
  float t = Engine::Clamp01(2 * dt);
  // The direction of travel sets the offset, not the speed. At 0.75 it aims for up to 2.25 units
  // along x and y but 0.5625 along z, and closes 2 * dt of the gap a tick, about 3% at 60 ticks a
  // second.
  float s = Look_Forward_Speed * 3;
  Look_Forward_Position = Engine::Lerp(Look_Forward_Position, {d.x * s, d.y * s, d.z * s * 0.25f}, t);
  Engine::Vector3 goal = position + Look_Forward_Position;
  Transform().Set_Position(Engine::Smooth_Damp(Transform().Position(), goal, Follow_Pos_D, Follow_Speed, dt));
  Prev_Pos = position;
}
