/*
 * Runs rigid bodies through the world's frame loop and checks where they end up after falls,
 * pushes, moves, collisions, sleep and changes of gravity. Frames last 1/60 s while physics
 * advances in fixed steps of 0.02 s, so a frame may run no step and a second holds 50. Forces,
 * moves and shifted colliders are taken up by the next step, which is why several tests run to a
 * step before they change or measure something. Expected values are worked out from speed, size
 * and step count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics/physics_scene.h"

namespace {

using namespace Physics_Test;
using Engine::Quaternion;

class Rigid_Body_Test : public Physics_Fixture {
 protected:
  // A dynamic unit box at `position`.
  Engine::Rigid_Body& Make_Crate(Vector3 position, bool gravity = true, float scale = 1) {
    auto& crate = Make("Crate", position);
    // The collider stays 1 x 1 x 1 and takes its real size from the transform: scale 2 gives a box
    // 2 units wide.
    crate.Transform().Set_Local_Scale(Vector3::One() * scale);
    auto& body = Add_Body(crate, false, gravity);
    Add_Box(crate, {1, 1, 1});
    return body;
  }
};

// How far apart two rotations are, in degrees.
float Angle_Between(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, so the sign is dropped. The dot is the cosine of half the
  // angle: identity against a 90 degree turn gives 0.7071, whose arccosine is 45, doubled to 90.
  float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  // Rounding can push the dot a hair over 1, where acos returns NaN.
  return 2 * std::acos(std::min(dot, 1.0f)) * Engine::Rad_To_Deg;
}

// How far an object's up axis leans from the vertical, in degrees.
float Tilt(const Engine::Scene_Object& o) {
  return std::acos(std::clamp(o.Transform().Up().y, -1.0f, 1.0f)) * Engine::Rad_To_Deg;
}

TEST_F(Rigid_Body_Test, Falls_Under_Gravity_Then_Rests_On_The_Ground) {
  Make_Ground();
  auto& crate = Make_Crate({0, 10, 0});
  // Half a second is 30 frames and 25 steps. The stepped sum gives a drop of 1.275, the smooth
  // formula 1.226, and the tolerance of 0.01 tells the two apart.
  Run_Seconds(0.5f);
  // Bullet integrates velocity first: n steps drop g dt^2 n (n + 1) / 2, not g t^2 / 2.
  EXPECT_NEAR(10 - crate.Transform().Position().y, 9.81f * 0.02f * 0.02f * 25 * 26 / 2, 0.01f);
  EXPECT_NEAR(crate.Velocity().y, -9.81f * 0.5f, 0.01f);
  Run_Seconds(3);
  EXPECT_NEAR(crate.Transform().Position().y, 0.5f, 0.02f);
  EXPECT_LT(crate.Velocity().Magnitude(), 0.05f);
}

struct Ground_Case {
  const char* Name;
  float Ground_Height;  // of the ground object
  bool Height_Field;
  float Crate_Scale;
  float Rest_Height;  // of the crate's centre
};

class Ground_Test : public Rigid_Body_Test, public testing::WithParamInterface<Ground_Case> {};

TEST_P(Ground_Test, A_Crate_Comes_To_Rest_On_The_Surface) {
  const Ground_Case& c = GetParam();
  auto& ground = Make_Ground(c.Ground_Height);
  if (c.Height_Field) {
    // A 20 x 20 field starting at (-10, -10); the cell under the crate is flat at 1 and
    // only the far corner rises, so the field's height range is not centred on 1.
    ground.Transform().Set_Position({-10, c.Ground_Height, -10});
    // The field grows from the object's corner, hence the shift above; 3 x 3 points 10 apart make
    // four cells. With heights from 1 to 3, a surface centred on its range would sit at the wrong
    // level and miss the expected rest height.
    ground.Get_Component<Engine::Ground_Collider>()->Set_Height_Field({1, 1, 1, 1, 1, 1, 1, 1, 3}, 3, 3, 10);
  }
  auto& crate = Make_Crate({-5, c.Ground_Height + 5, -5}, true, c.Crate_Scale);
  Run_Seconds(3);
  EXPECT_NEAR(crate.Transform().Position().y, c.Rest_Height, 0.02f);
  EXPECT_NEAR(crate.Transform().Position().x, -5, 1) << "landed in the flat cell";
}

// Rest height is the ground's height, plus 1 for the flat cell of a field, plus half the scaled
// crate: Raised_Height_Field gives 2 + 1 + 0.5 = 3.5, Scaled_Crate 0 + 2 / 2 = 1.
INSTANTIATE_TEST_SUITE_P(Grounds, Ground_Test,
                         testing::Values(Ground_Case{"Plane", 0, false, 1, 0.5f},
                                         Ground_Case{"Raised_Plane", 2, false, 1, 2.5f},
                                         Ground_Case{"Scaled_Crate", 0, false, 2, 1.0f},
                                         Ground_Case{"Height_Field", 0, true, 1, 1.5f},
                                         Ground_Case{"Raised_Height_Field", 2, true, 1, 3.5f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Rigid_Body_Test, A_Set_Velocity_Carries_The_Body_Velocity_Times_Time) {
  auto& crate = Make_Crate({0, 0, 0}, false);
  crate.Set_Velocity({6, 0, 0});
  Run_Seconds(1);
  EXPECT_NEAR(crate.Transform().Position().x, 6, 0.01f);
  EXPECT_NEAR(crate.Velocity().x, 6, 1e-4f);
  EXPECT_NEAR(crate.Transform().Position().y, 0, 1e-4f) << "no gravity";
}

struct Force_Case {
  const char* Name;
  Engine::e_Force_Mode Mode;
  float Velocity_After;  // of a 2 kg body pushed with 10 along x
};

class Force_Test : public Rigid_Body_Test, public testing::WithParamInterface<Force_Case> {};

TEST_P(Force_Test, A_Queued_Push_Acts_Once_At_The_Next_Step) {
  auto& crate = Make_Crate({0, 0, 0}, false);
  crate.Set_Mass(2);
  Run_Until_Next_Step();
  crate.Add_Force({10, 0, 0}, GetParam().Mode);
  EXPECT_EQ(crate.Velocity().x, 0) << "nothing before the step";
  Run_Until_Next_Step();
  EXPECT_NEAR(crate.Velocity().x, GetParam().Velocity_After, 1e-4f);
  Run_Until_Next_Step();
  EXPECT_NEAR(crate.Velocity().x, GetParam().Velocity_After, 1e-4f) << "applied once only";
}

// Force divides by mass and lasts one step, 10 / 2 x 0.02 = 0.1; Impulse divides by mass, giving
// 5; Velocity_Change leaves mass out, giving 10.
INSTANTIATE_TEST_SUITE_P(Modes, Force_Test,
                         testing::Values(Force_Case{"Force", Engine::e_Force_Mode::Force, 10 / 2.0f * 0.02f},
                                         Force_Case{"Impulse", Engine::e_Force_Mode::Impulse, 10 / 2.0f},
                                         Force_Case{"Velocity_Change", Engine::e_Force_Mode::Velocity_Change, 10}),
                         [](const auto& info) { return std::string(info.param.Name); });

class Move_Test : public Rigid_Body_Test, public testing::WithParamInterface<bool> {};

TEST_P(Move_Test, Move_Position_And_Move_Rotation_Take_Effect_At_The_Next_Step) {
  auto& crate = Make_Crate({0, 0, 0}, false);
  crate.Set_Is_Kinematic(GetParam());
  Run_Until_Next_Step();
  const Quaternion turned = Quaternion::Euler({0, 90, 0});
  crate.Move_Position({3, 0, 0});
  crate.Move_Rotation(turned);
  World().Step_Frame(0);  // a frame with no physics step
  EXPECT_EQ(crate.Transform().Position(), Vector3::Zero());
  EXPECT_EQ(crate.Transform().Rotation(), Quaternion::Identity());
  Run_Until_Next_Step();
  EXPECT_NEAR(Engine::Distance(crate.Transform().Position(), {3, 0, 0}), 0, 1e-4f);
  EXPECT_LT(Angle_Between(crate.Transform().Rotation(), turned), 0.1f);
  // Covering 3 units in one step equals 150 units a second. Were that speed left on the body, this
  // extra step would carry it on to about 6.
  Run_Until_Next_Step();
  EXPECT_NEAR(Engine::Distance(crate.Transform().Position(), {3, 0, 0}), 0, 1e-4f) << "and it stays there";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Move_Test, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Kinematic" : "Dynamic"); });

class Freeze_Test : public Rigid_Body_Test, public testing::WithParamInterface<bool> {};

TEST_P(Freeze_Test, A_Leaning_Capsule_Topples_Unless_Its_Tipping_Axes_Are_Frozen) {
  bool frozen = GetParam();
  Make_Ground();
  auto& player = Make("Player", {0, 1.05f, 0});
  player.Transform().Set_Euler_Angles({0, 0, 15});
  auto& body = Add_Body(player, false);
  // Turning about the vertical does not change the lean, so the middle axis stays free in both
  // runs. The 15 degree start gives gravity something to tip.
  body.Set_Freeze_Rotation(frozen, false, frozen);
  auto& capsule = Add<Engine::Capsule_Collider>(player);
  capsule.Set_Radius(0.4f);
  capsule.Set_Height(2);
  Run_Seconds(2);
  if (frozen) EXPECT_NEAR(Tilt(player), 15, 1);
  else EXPECT_GT(Tilt(player), 45);
}

INSTANTIATE_TEST_SUITE_P(Freezing, Freeze_Test, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Frozen" : "Free"); });

class Collision_Mode_Test : public Rigid_Body_Test, public testing::WithParamInterface<Engine::e_Collision_Mode> {};

TEST_P(Collision_Mode_Test, Only_A_Continuous_Body_Is_Stopped_By_A_Thin_Wall_At_Speed) {
  auto& wall = Make("Wall", {0, 0, 0});
  Add_Box(wall, {0.1f, 4, 4});
  auto& bullet = Make("Pebble", {-5, 0, 0});
  auto& body = Add_Body(bullet, false, false);
  Add_Sphere(bullet, 0.1f);
  body.Set_Collision_Mode(GetParam());
  body.Set_Velocity({200, 0, 0});  // 4 units a step: far more than the wall and pebble
  // From -5 the pebble would go to -1 and then 3, clear of the wall at both, so checking step ends
  // alone misses the hit. Unstopped for 0.2 s it covers 40 units, well past 10.
  Run_Seconds(0.2f);
  if (GetParam() == Engine::e_Collision_Mode::Continuous) EXPECT_LT(bullet.Transform().Position().x, 0);
  else EXPECT_GT(bullet.Transform().Position().x, 10);
}

INSTANTIATE_TEST_SUITE_P(Modes, Collision_Mode_Test,
                         testing::Values(Engine::e_Collision_Mode::Discrete, Engine::e_Collision_Mode::Continuous),
                         [](const auto& info) {
                           return std::string(
                               Engine::Enum_Names<Engine::e_Collision_Mode>::Names[static_cast<int>(info.param)]);
                         });

TEST_F(Rigid_Body_Test, A_Kinematic_Body_Following_Its_Transform_Pushes_A_Dynamic_One) {
  Make_Ground();
  auto& crate = Make_Crate({0, 0.5f, 0});
  auto& pusher = Make("Pusher", {-2, 0.5f, 0});
  Add_Body(pusher, true);
  Add_Box(pusher, {1, 1, 1});
  for (int frame = 1; frame <= 120; ++frame) {
    // The pusher moves 2 units a second and is placed before each frame runs. Its face ends at
    // 2.5, so a crate still touching it has its centre near 3.
    pusher.Transform().Set_Position({-2 + 4 * frame / 120.0f, 0.5f, 0});
    World().Step_Frame(Frame_Seconds);
  }
  EXPECT_NEAR(pusher.Transform().Position().x, 2, 1e-4f) << "kinematic bodies are never moved by physics";
  EXPECT_GT(crate.Transform().Position().x, 2.5f);
}

TEST_F(Rigid_Body_Test, A_Body_Asleep_On_A_Platform_Falls_When_The_Platform_Goes) {
  auto& platform = Make("Platform", {0, -0.5f, 0});
  auto& platform_box = Add_Box(platform, {4, 1, 4});
  auto& crate = Make_Crate({0, 0.6f, 0});
  Run_Seconds(4);  // long enough for Bullet to put it to sleep
  ASSERT_NEAR(crate.Transform().Position().y, 0.5f, 0.02f);
  // A sleeping body is not simulated, so losing its support has to wake it, or it would hang at
  // 0.5.
  platform_box.Set_Enabled(false);
  Run_Seconds(1);
  EXPECT_LT(crate.Transform().Position().y, -2);
}

// Only the bodies where a static changed are woken: both crates lie in the box their
// platform leaves, one when it drops, one when it slides far aside.
TEST_F(Rigid_Body_Test, A_Body_Asleep_On_A_Platform_Falls_When_The_Platform_Moves_Away) {
  auto& dropping = Make("Dropping", {0, -0.5f, 0});
  Add_Box(dropping, {4, 1, 4});
  auto& sliding = Make("Sliding", {100, -0.5f, 0});
  Add_Box(sliding, {4, 1, 4});
  auto& above_dropping = Make_Crate({0, 0.6f, 0});
  auto& above_sliding = Make_Crate({100, 0.6f, 0});
  Run_Seconds(4);  // long enough for Bullet to put them to sleep
  ASSERT_NEAR(above_dropping.Transform().Position().y, 0.5f, 0.02f);
  ASSERT_NEAR(above_sliding.Transform().Position().y, 0.5f, 0.02f);
  // The platform's top drops to -5, so the crate above it lands at -4.5. The other platform now
  // spans 118 to 122 and leaves nothing under x 100.
  dropping.Transform().Set_Position({0, -5.5f, 0});
  sliding.Transform().Set_Position({120, -0.5f, 0});
  Run_Seconds(2);
  EXPECT_NEAR(above_dropping.Transform().Position().y, -4.5f, 0.05f) << "it fell onto the platform below";
  EXPECT_LT(above_sliding.Transform().Position().y, -5) << "it fell where the platform was";
}

TEST_F(Rigid_Body_Test, A_Static_Collider_Moved_By_Code_Is_Followed_At_The_Next_Step) {
  auto& crate = Make_Crate({0, 3, 0});
  auto& platform = Make("Platform", {0, -10, 0});
  Add_Box(platform, {4, 1, 4});
  // This step takes in the platform at -10, so the move that follows has to be noticed as a
  // change; otherwise the crate would fall past and land near -9.
  Run_Until_Next_Step();
  platform.Transform().Set_Position({0, -0.5f, 0});
  Run_Seconds(3);
  EXPECT_NEAR(crate.Transform().Position().y, 0.5f, 0.02f);
}

TEST_F(Rigid_Body_Test, Dynamic_Bodies_Write_Their_Pose_To_A_Parented_Transform) {
  auto& holder = Make("Holder", {10, 0, 0});
  // An offset and turned parent makes local and world pose differ, so storing the world pose as
  // the local one would miss (11, 0, 0).
  holder.Transform().Set_Euler_Angles({0, 90, 0});
  auto& crate = Make("Crate", {10, 0, 0}, &holder);
  auto& body = Add_Body(crate, false, false);
  Add_Box(crate, {1, 1, 1});
  body.Set_Velocity({1, 0, 0});
  Run_Seconds(1);
  EXPECT_NEAR(Engine::Distance(crate.Transform().Position(), {11, 0, 0}), 0, 0.01f);
  EXPECT_NEAR(holder.Transform().Position().x, 10, 1e-5f) << "the parent stays put";
}

TEST_F(Rigid_Body_Test, Turning_A_Body_Kinematic_And_Back_Stops_And_Restarts_Its_Fall) {
  auto& crate = Make_Crate({0, 10, 0});
  Run_Seconds(0.5f);
  crate.Set_Is_Kinematic(true);
  float held = crate.Transform().Position().y;
  Run_Seconds(1);
  EXPECT_NEAR(crate.Transform().Position().y, held, 1e-5f);
  // Even from rest, 25 steps drop about 1.28 units, so a fall of more than 1 is due whether or not
  // the earlier speed returns.
  crate.Set_Is_Kinematic(false);
  Run_Seconds(0.5f);
  EXPECT_LT(crate.Transform().Position().y, held - 1);
}

TEST_F(Rigid_Body_Test, Changing_Gravity_Reaches_Every_Falling_Body) {
  auto& crate = Make_Crate({0, 0, 0});
  auto& floater = Make_Crate({5, 0, 0}, false);
  // Both bodies go through a step under the old gravity first, so the new value has to reach
  // bodies that already exist.
  Run_Until_Next_Step();
  Physics().Set_Gravity({0, 5, 0});
  Run_Seconds(1);
  EXPECT_GT(crate.Transform().Position().y, 2);
  EXPECT_NEAR(floater.Transform().Position().y, 0, 1e-5f) << "a body without gravity keeps still";
}

TEST_F(Rigid_Body_Test, A_Collider_That_Cannot_Be_Built_Is_Logged_And_Left_Out) {
  auto& crate = Make("Crate", {0, 0, 0});
  Add_Box(crate, {1, 0, 1});
  Run_Until_Next_Step();
  EXPECT_TRUE(Logged_Error("\"Crate\""));
  Engine::Raycast_Hit hit;
  EXPECT_FALSE(Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, Engine::All_Layers, hit));
  // No step runs between this and the ray, so the query itself has to bring the shape up to date.
  crate.Get_Component<Engine::Box_Collider>()->Set_Size({1, 1, 1});
  EXPECT_TRUE(Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, Engine::All_Layers, hit)) << "rebuilt once fixed";
}

}  // namespace
