// A body asleep on the ground is left alone by the step until something disturbs it:
// each way of disturbing it must reach it, move it, and carry the trigger it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "physics/physics_scene.h"

namespace {

using namespace Physics_Test;

struct Sleeper {
  Engine::Scene_Object& Holder;  // the crate's parent, an object with no body
  Engine::Scene_Object& Crate;
  Engine::Rigid_Body& Body;
};

struct Disturbance {
  const char* Name;
  std::function<void(Physics_Fixture&, Sleeper&)> Disturb;
  float Lowest_X, Highest_X;  // where the crate's centre lies a second later
};

class Sleeping_Body_Test : public Physics_Fixture, public testing::WithParamInterface<Disturbance> {
 public:
  using Physics_Fixture::Add_Body;
  using Physics_Fixture::Add_Box;
  using Physics_Fixture::Make;
};

const Disturbance Disturbances[] = {
    {"Its_Transform_Is_Set",
     [](Physics_Fixture&, Sleeper& s) {
       s.Crate.Transform().Set_Position({3, 0.5f, 0});
     },
     2.95f, 3.05f},
    {"Its_Parent_Moves",
     [](Physics_Fixture&, Sleeper& s) {
       s.Holder.Transform().Set_Position({3, 0, 0});
     },
     2.95f, 3.05f},
    {"It_Is_Given_A_Move",
     [](Physics_Fixture&, Sleeper& s) {
       s.Body.Move_Position({3, 0.5f, 0});
     },
     2.95f, 3.05f},
    {"It_Is_Pushed",
     [](Physics_Fixture&, Sleeper& s) {
       s.Body.Add_Force({3, 0, 0}, Engine::e_Force_Mode::Velocity_Change);
     },
     0.5f, 4},
    {"Its_Velocity_Is_Set",
     [](Physics_Fixture&, Sleeper& s) {
       s.Body.Set_Velocity({3, 0, 0});
     },
     0.5f, 4},
    // Bullet itself wakes it in the step, when a moving body meets it.
    {"A_Rolling_Crate_Strikes_It",
     [](Physics_Fixture& f, Sleeper&) {
       auto& test = static_cast<Sleeping_Body_Test&>(f);
       auto& striker = test.Make("Striker", {-3, 0.5f, 0});
       test.Add_Body(striker, false).Set_Velocity({8, 0, 0});
       test.Add_Box(striker, {1, 1, 1});
     },
     0.5f, 20},
};

TEST_P(Sleeping_Body_Test, A_Disturbed_Sleeper_Moves_With_The_Trigger_It_Carries) {
  Make_Ground();
  auto& holder = Make("Holder", {0, 0, 0});
  auto& crate = Make("Crate", {0, 0.5f, 0}, &holder);
  auto& body = Add_Body(crate, false);
  // Its shape below it, so that only the body watches the crate's own object.
  Add_Box(Make("Shape", {0, 0.5f, 0}, &crate), {1, 1, 1});
  auto& sensor = Make("Sensor", {0, 0.5f, 0}, &crate);
  auto& trigger = Add_Sphere(sensor, 0.2f, true);
  Run_Seconds(4);  // long enough for Bullet to put it to sleep
  ASSERT_NEAR(crate.Transform().Position().x, 0, 0.01f);

  Sleeper sleeper{holder, crate, body};
  GetParam().Disturb(*this, sleeper);
  Run_Seconds(1);
  Vector3 at = crate.Transform().Position();
  EXPECT_GE(at.x, GetParam().Lowest_X);
  EXPECT_LE(at.x, GetParam().Highest_X);
  std::vector<Engine::Collider*> found;
  Physics().Overlap_Sphere(at, 0.05f, Engine::All_Layers, found, true);
  EXPECT_NE(std::find(found.begin(), found.end(), &trigger), found.end()) << "the trigger stayed behind";
}

INSTANTIATE_TEST_SUITE_P(Ways, Sleeping_Body_Test, testing::ValuesIn(Disturbances),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
