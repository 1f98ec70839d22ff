// The self-running motion and display helpers, each on a bare object in a bare world.
#include "game/util/motion_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/class_registry.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"
#include "game/util/display_helpers.h"
#include "support/game_world.h"

namespace {

using Kelvar_Test::Frame;

class Helpers : public ::testing::Test {
 protected:
  Helpers() : World(Kelvar_Test::Make_Game_World({})) {}
  template <class T>
  T& Add(const char* name, Engine::Vector3 position = {}) {
    // Position comes before the component, so a helper that reads its start while being added
    // would already find the right place.
    auto& o = World->Create_Object(name);
    o.Transform().Set_Local_Position(position);
    return o.Add_Component<T>();
  }
  std::unique_ptr<Engine::Runtime> World;
};

TEST_F(Helpers, Animate_PosY_Bobs_A_Quarter_Either_Way_Along_Local_Z_Every_2_09_Seconds) {
  auto& bob = Add<Animate_PosY>("Sign", {1, 2, 3});
  // Starting values beyond any real sample, so that the first frame replaces both.
  float low = 1e9f, high = -1e9f;
  double first_crest = -1, second_crest = -1;
  float previous = 3;
  bool rising = false;
  // The 300 frames only bound the search. If no second crest came, second_crest would stay at -1
  // and the period check would fail.
  for (int i = 0; i < 300; ++i) {
    World->Step_Frame(Frame);
    Engine::Vector3 p = bob.Transform().Local_Position();
    ASSERT_EQ(p.x, 1);
    ASSERT_EQ(p.y, 2) << "the bob is along z, not y";
    low = std::min(low, p.z);
    high = std::max(high, p.z);
    // A crest shows only one frame late, at the first sample that falls after a rise, hence the
    // Frame taken off. The first hit fills first_crest, and once that is no longer negative the
    // next fills second_crest.
    if (rising && p.z < previous) (first_crest < 0 ? first_crest : second_crest) = World->Time() - Frame;
    if (second_crest > 0) break;
    rising = p.z > previous;
    previous = p.z;
  }
  EXPECT_NEAR(low, 2.75f, 1e-3f);
  EXPECT_NEAR(high, 3.25f, 1e-3f);
  // A swing of sin(3t) repeats every 2 * pi / 3, about 2.09 seconds. Each crest is known only to
  // the nearest frame, so their difference may be off by two.
  EXPECT_NEAR(second_crest - first_crest, 2 * 3.14159265 / 3, 2 * Frame);
}

TEST_F(Helpers, Animate_Scale_Pulses_All_Three_Axes_Alike) {
  auto& pulse = Add<Animate_Scale>("Coin");
  // The scale changes after the component was added but before any frame, so the pulse has to take
  // its base size of 2 no earlier than this.
  pulse.Transform().Set_Local_Scale({2, 2, 2});
  Kelvar_Test::Run(*World, 0.5);
  Engine::Vector3 s = pulse.Transform().Local_Scale();
  // At 0.5 seconds this is 2 + 0.25 * sin(1.5), about 2.249. The world's own clock is used because
  // whole frames may not add up to exactly 0.5.
  float expected = 2 + 0.25f * std::sin(static_cast<float>(World->Time()) * 3);
  EXPECT_NEAR(s.x, expected, 1e-4f);
  EXPECT_EQ(s.x, s.y);
  EXPECT_EQ(s.y, s.z);
}

// Switched off mid-swing it returns to its authored tilt; switched off before its first
// frame it has no start to return to, and keeps the tilt it has.
TEST_F(Helpers, A_Rotate_Shaker_Switched_Off_Stops_Straight_At_Its_Authored_Tilt) {
  for (double played : {0.1, 0.0}) {
    auto& shaker = Add<Object_Rotate_Shaker>("Lamp");
    shaker.Animate_Amount = {10, 0, 5};
    shaker.Transform().Set_Local_Euler_Angles({0, 30, 0});
    if (played > 0) {
      Kelvar_Test::Run(*World, played);
      // Without this check a shaker that never moved would pass the rest of the test.
      ASSERT_GT(Engine::Distance(shaker.Transform().Local_Euler_Angles(), {0, 30, 0}), 1) << "mid-swing";
    }
    // No frame runs between switching off and reading the angles, so the return has to happen
    // within the deactivation itself.
    shaker.Object().Set_Active(false);
    Engine::Vector3 e = shaker.Transform().Local_Euler_Angles();
    EXPECT_NEAR(e.x, 0, 1e-3f) << played;
    EXPECT_NEAR(e.y, 30, 1e-3f) << played;
    EXPECT_NEAR(e.z, 0, 1e-3f) << played;
  }
}

TEST_F(Helpers, Position_Shaker_And_Rotator_Move_By_Their_Own_Amounts) {
  auto& shaker = Add<Object_Position_Shaker>("Leaf", {0, 1, 0});
  shaker.Animate_Amount = {0.1f, 0, 0.3f};
  auto& spinner = Add<Object_Rotator>("Pickup");
  spinner.Rotation = {0, 90, 0};
  Kelvar_Test::Run(*World, 0.5);
  // One sine of 8t drives all axes in step, each scaled by its own part of Animate_Amount; y has
  // the amount 0 and so stays at its start of 1.
  float s = std::sin(static_cast<float>(World->Time()) * 8);
  Engine::Vector3 p = shaker.Transform().Local_Position();
  EXPECT_NEAR(p.x, 0.1f * s, 1e-4f);
  EXPECT_NEAR(p.y, 1, 1e-6f);
  EXPECT_NEAR(p.z, 0.3f * s, 1e-4f);
  // Rotation is in degrees per second: 90 for half a second is about 45.
  EXPECT_NEAR(spinner.Transform().Local_Euler_Angles().y, 90 * World->Time(), 0.01);
}

struct Frame_Case {
  double Time;
  int Sprite;
};

TEST_F(Helpers, Frame_Animator_Steps_Through_Its_Pictures_And_Leaves_An_Image_Without_Any) {
  auto& empty = Add<Engine::Image>("Empty");
  empty.Sprite = "Kept";
  // With no Sprites there is no picture to choose, so the animator must leave the image's own
  // sprite alone.
  empty.Object().Add_Component<Frame_Animator>();
  auto& image = Add<Engine::Image>("Flame");
  auto& animator = image.Object().Add_Component<Frame_Animator>();
  animator.Sprites = {"F0", "F1", "F2"};
  // Times are absolute and must ascend, since each pass runs only the difference. Pictures change
  // every third of a second: 0.65 * 3 = 1.95 is still picture 1, 0.67 * 3 = 2.01 is picture 2, and
  // 1.35 * 3 = 4.05 wraps round from 4 to picture 1.
  for (Frame_Case c : {Frame_Case{0.1, 0}, {0.34, 1}, {0.65, 1}, {0.67, 2}, {0.98, 2}, {1.0, 0}, {1.35, 1}}) {
    Kelvar_Test::Run(*World, c.Time - World->Time());
    EXPECT_EQ(image.Sprite, animator.Sprites[static_cast<size_t>(c.Sprite)]) << "at " << World->Time();
  }
  EXPECT_EQ(empty.Sprite, "Kept");
}

TEST_F(Helpers, River_Scrolls_A_Quarter_Texture_A_Second) {
  auto& water = Add<Engine::Mesh_Renderer>("River");
  // The animator sits on an object of its own and scrolls the renderer it points to, not one
  // beside it.
  Add<River_Animate>("River_Control").River_Material = &water;
  Kelvar_Test::Run(*World, 2);
  EXPECT_EQ(water.Texture_Offset.x, 0);
  EXPECT_NEAR(water.Texture_Offset.y, 0.25 * World->Time(), 1e-5);
}

class Camera_Helpers : public Helpers {
 protected:
  Camera_Helpers() {
    Camera = &Add<Engine::Camera>("Main_Camera", {0, 10, -10});
    Camera->Transform().Set_Euler_Angles({45, 0, 0});
    Camera->Priority = 10;
  }
  Engine::Camera* Camera;
};

TEST_F(Camera_Helpers, Billboards_Face_The_Way_The_Camera_Looks) {
  auto& sprite = Add<Billboard_Rotator>("Marker", {3, 0, 4});
  World->Step_Frame(Frame);
  World->Step_Frame(Frame);
  Engine::Vector3 facing = sprite.Transform().Forward(), view = Camera->Transform().Forward();
  // The marker stands off the camera's axis, so turning towards the camera's position would give
  // another direction than reversing its view; only the reversal yields -1 here.
  EXPECT_NEAR(Engine::Dot(facing, view), -1, 1e-4f) << "turned to look back at the view plane";
  EXPECT_NEAR(Engine::Dot(sprite.Transform().Up(), Camera->Transform().Up()), 1, 1e-4f);
}

TEST_F(Camera_Helpers, A_Canvas_Follower_Sits_Where_The_Camera_Sees_Its_Target_And_Stays_Without_One) {
  auto& canvas = World->Create_Object("Canvas");
  canvas.Add_Component<Engine::Canvas>();
  auto& label = World->Create_Object("Label", &canvas);
  auto& rect = label.Add_Component<Engine::Rect_Transform>();
  // Anchor and pivot are put in different corners on purpose. A follower that wrote the screen
  // point straight into Anchored_Position would miss by the anchor's offset.
  rect.Anchor_Min = rect.Anchor_Max = {1, 0};
  rect.Pivot = {0, 0};
  auto& follower = label.Add_Component<Object_Canvas_Follower>();
  World->Step_Frame(Frame);
  EXPECT_EQ(rect.Anchored_Position, (Engine::Vector2{0, 0})) << "no target: the element stays";

  auto& target = World->Create_Object("Chest");
  target.Transform().Set_Position({2, 0, 3});
  follower.Set_Target(&target);
  World->Step_Frame(Frame);
  Engine::Vector2 screen = Engine::Pointer_Dispatch::Of(*World).Screen_Size();
  Engine::Vector3 seen = Camera->World_To_Screen(target.Transform().Position(), screen);
  // Compared on the screen, because Anchored_Position is measured from the anchor and not from the
  // screen's origin.
  Engine::Rect placed = rect.Screen_Rect();
  EXPECT_NEAR(placed.Min.x, seen.x, 0.01f) << "the pivot (lower left) on the target";
  EXPECT_NEAR(placed.Min.y, seen.y, 0.01f);
}

}  // namespace
