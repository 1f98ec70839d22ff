/*
 * Drives balls, boxes and a carried trigger through a trigger zone at the origin and checks which
 * enter and leave events reach the recorders. A test places objects, lets the world step, then
 * reads the lists that the recorders have built up. Events arise only while stepping, so a move or
 * a removal shows up in the lists after the next step. The later tests change the scene between
 * steps or from inside an enter callback, and check that the objects taken away are neither told
 * nor reported afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics/physics_scene.h"

namespace {

using namespace Physics_Test;

// The zone spans -1 to 1 on each axis, and the distances in the tests are worked out from that. It
// has no body, so a partner needs one before the pair reports anything.
class Trigger_Test : public Physics_Fixture {
 protected:
  // A static trigger box of edge 2 at the origin, with a recorder.
  void SetUp() override {
    Zone = &Make("Zone", {0, 0, 0});
    Zone_Box = &Add_Box(*Zone, {2, 2, 2}, true);
    Zone_Events = &Add<Trigger_Recorder>(*Zone);
  }
  // A kinematic ball with a recorder.
  Engine::Scene_Object& Make_Mover(const std::string& name, Vector3 position, float radius = 0.5f) {
    auto& mover = Make(name, position);
    Add_Body(mover, true);
    Add_Sphere(mover, radius);
    Add<Trigger_Recorder>(mover);
    return mover;
  }
  static Trigger_Recorder& Events_Of(Engine::Scene_Object& o) { return *o.Get_Component<Trigger_Recorder>(); }
  // Moves `mover` along x from `from` to `to` over `frames` frames.
  void Sweep(Engine::Scene_Object& mover, float from, float to, int frames) {
    // Counting from 1 skips `from` and makes the last frame land on `to`. From -4 to 0 in 60
    // frames, the first position is about -3.93 and the last is 0. Height and depth are set to 0
    // throughout.
    for (int frame = 1; frame <= frames; ++frame) {
      mover.Transform().Set_Position({from + (to - from) * frame / frames, 0, 0});
      World().Step_Frame(Frame_Seconds);
    }
  }

  Engine::Scene_Object* Zone = nullptr;
  Engine::Box_Collider* Zone_Box = nullptr;
  Trigger_Recorder* Zone_Events = nullptr;
};

TEST_F(Trigger_Test, A_Body_Passing_Through_Enters_And_Leaves_Once_And_Both_Objects_Hear_It) {
  // A second recorder on the same object, switched off before anything overlaps, shows that
  // delivery depends on the component and not just on its object.
  auto& idle = Add<Trigger_Recorder>(*Zone);
  idle.Set_Enabled(false);
  auto& mover = Make_Mover("Mover", {-4, 0, 0});
  auto& ball = *mover.Get_Component<Engine::Sphere_Collider>();

  // With radius 0.5 the ball reaches the zone's face at -1 when its centre is near -1.5, around
  // frame 38 of 60. The remaining frames are all spent overlapping and must add no further enter.
  Sweep(mover, -4, 0, 60);
  ASSERT_EQ(Zone_Events->Events.size(), 1u) << "entered once, however many steps it stays";
  EXPECT_TRUE(Zone_Events->Events[0].Enter);
  EXPECT_EQ(Zone_Events->Events[0].Other, &ball);

  // The overlap ends when the centre passes about 1.5, around frame 23, so the leave has long been
  // delivered when the sweep stops.
  Sweep(mover, 0, 4, 60);
  ASSERT_EQ(Zone_Events->Events.size(), 2u);
  EXPECT_FALSE(Zone_Events->Events[1].Enter);
  EXPECT_EQ(Zone_Events->Events[1].Other, &ball);

  // The ball's own list mirrors the zone's: same order, but the other collider is now the zone's
  // box.
  const auto& heard = Events_Of(mover).Events;
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[0].Enter);
  EXPECT_FALSE(heard[1].Enter);
  EXPECT_EQ(heard[0].Other, Zone_Box);
  EXPECT_EQ(heard[1].Other, Zone_Box);
  EXPECT_TRUE(idle.Events.empty()) << "a disabled component hears nothing";
}

struct Corner_Case {
  const char* Name;
  float Distance;  // from the zone's corner to the ball's centre, along the diagonal
  bool Touches;
};

class Corner_Test : public Trigger_Test, public testing::WithParamInterface<Corner_Case> {};

TEST_P(Corner_Test, Only_A_Ball_That_Really_Touches_The_Corner_Enters) {
  // Every one of these balls of radius 1 overlaps the zone's bounding box.
  float along = 1 + GetParam().Distance / std::sqrt(3.0f);
  // Moving `along` on all three axes puts the centre exactly Distance from the corner (1, 1, 1),
  // so a ball of radius 1 touches when Distance is below 1. For 0.95, along is 1 + 0.548 = 1.548.
  // For 1.4 it is 1.808, so the ball's bounds start at 0.808, inside the zone's, though the ball
  // itself stays 0.4 away.
  auto& mover = Make_Mover("Mover", {along, along, along}, 1);
  Run_Seconds(0.2f);
  EXPECT_EQ(Zone_Events->Count(true), GetParam().Touches ? 1 : 0);
  EXPECT_EQ(Events_Of(mover).Count(true), GetParam().Touches ? 1 : 0);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Corners, Corner_Test,
                         testing::Values(Corner_Case{"Box_Only", 1.4f, false},
                                         Corner_Case{"Within_Contact_Margin", 1.005f, false},
                                         Corner_Case{"Touching", 0.95f, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Both boxes lie wholly inside the zone, the rock from 0 to 1 along x and the other trigger from
// -1 to 0, so the silence comes from the missing bodies and not from a missed overlap.
TEST_F(Trigger_Test, Pairs_With_No_Body_On_Either_Side_Report_Nothing) {
  auto& rock = Make("Rock", {0.5f, 0, 0});
  Add_Box(rock, {1, 1, 1});
  auto& other_zone = Make("Other_Zone", {-0.5f, 0, 0});
  Add_Box(other_zone, {1, 1, 1}, true);
  Run_Seconds(0.2f);
  EXPECT_TRUE(Zone_Events->Events.empty());
}

TEST_F(Trigger_Test, A_Trigger_Riding_On_A_Body_Is_Carried_And_Meets_Static_Colliders) {
  auto& player = Make("Player", {-4, 0, 0});
  Add_Body(player, true);
  Add<Engine::Capsule_Collider>(player);  // inside the reach, but of the same body
  auto& reach = Make("Reach", {-4, 0, 0}, &player);
  auto& reach_ball = Add_Sphere(reach, 1, true);
  auto& reach_events = Add<Trigger_Recorder>(reach);
  auto& log = Make("Log", {0, 5, 0});
  auto& log_box = Add_Box(log, {0.5f, 0.5f, 0.5f});
  auto& log_events = Add<Trigger_Recorder>(log);
  // The first frame lifts the player to height 5. The reach has radius 1 and the log ends 0.25
  // from its centre, so they overlap while x is between -1.25 and 1.25, about frames 42 to 78. The
  // sweep therefore holds one enter and one leave.
  for (int frame = 1; frame <= 120; ++frame) {
    player.Transform().Set_Position({-4 + 8 * frame / 120.0f, 5, 0});
    World().Step_Frame(Frame_Seconds);
  }
  ASSERT_EQ(reach_events.Events.size(), 2u);
  EXPECT_TRUE(reach_events.Events[0].Enter);
  EXPECT_EQ(reach_events.Events[0].Other, &log_box);
  EXPECT_FALSE(reach_events.Events[1].Enter);
  ASSERT_EQ(log_events.Events.size(), 2u);
  EXPECT_EQ(log_events.Events[0].Other, &reach_ball);
  EXPECT_EQ(Zone_Events->Count(true), 0) << "the zone at the origin is far below the path";
  // The collider sits on the child and the body on its parent, so the body has to be found up the
  // chain.
  EXPECT_EQ(reach_ball.Attached_Body(), player.Get_Component<Engine::Rigid_Body>());
}

// Ways an overlapping ball can go; only the body going leaves a live collider behind,
// which still hears that the overlap ended.
struct Removal_Case {
  const char* Name;
  int Leaves;
};

class Removal_Test : public Trigger_Test, public testing::WithParamInterface<Removal_Case> {
 protected:
  // The case name picks the action as well as naming the test. A name that matches none of these
  // lines would remove nothing.
  void Remove(Engine::Scene_Object& mover) {
    std::string how = GetParam().Name;
    if (how == "Deactivate_Object") mover.Set_Active(false);
    if (how == "Disable_Collider") mover.Get_Component<Engine::Sphere_Collider>()->Set_Enabled(false);
    if (how == "Disable_Body") mover.Get_Component<Engine::Rigid_Body>()->Set_Enabled(false);
  }
  // Switches all three back on whichever one was off, so it needs no knowledge of the case.
  void Restore(Engine::Scene_Object& mover) {
    mover.Set_Active(true);
    mover.Get_Component<Engine::Sphere_Collider>()->Set_Enabled(true);
    mover.Get_Component<Engine::Rigid_Body>()->Set_Enabled(true);
  }
};

TEST_P(Removal_Test, Taking_An_Overlapping_Ball_Away_Sends_No_Leave_For_A_Collider_That_Is_Gone) {
  auto& mover = Make_Mover("Mover", {0, 0, 0});
  Run_Until_Next_Step();
  ASSERT_EQ(Zone_Events->Count(true), 1);
  Remove(mover);
  // Long enough for many steps, so a late leave or a repeated enter would be counted.
  Run_Seconds(0.5f);
  EXPECT_EQ(Zone_Events->Count(true), 1);
  // Disabling the body leaves the sphere in place as a static collider. Two colliders without a
  // body form no reporting pair, so the overlap ends with one leave. In the other two cases the
  // sphere itself is gone and the count stays 0.
  EXPECT_EQ(Zone_Events->Count(false), GetParam().Leaves);
  Restore(mover);
  Run_Until_Next_Step();
  EXPECT_EQ(Zone_Events->Count(true), 2) << "back in, it enters again";
}

INSTANTIATE_TEST_SUITE_P(Ways, Removal_Test,
                         testing::Values(Removal_Case{"Deactivate_Object", 0}, Removal_Case{"Disable_Collider", 0},
                                         Removal_Case{"Disable_Body", 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Trigger_Test, A_Deactivated_Body_Leaves_The_Queries_And_The_Callbacks) {
  auto& mover = Make_Mover("Mover", {0, 0, 0});
  Run_Until_Next_Step();
  mover.Set_Active(false);
  std::vector<Engine::Collider*> found;
  // The small sphere lies inside both the zone and the ball's old place, so a ball still known to
  // the queries would make two results.
  Physics().Overlap_Sphere({0, 0, 0}, 0.1f, Engine::All_Layers, found, true);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], Zone_Box);
  Engine::Raycast_Hit hit;
  // The ray runs from height 5 to -5, through the trigger zone as well as the ball's old place.
  // Expecting no hit means that this call passes through triggers too.
  EXPECT_FALSE(Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, Engine::All_Layers, hit));
  Sweep(mover, 0, 10, 30);
  EXPECT_EQ(Events_Of(mover).Events.size(), 1u) << "only the first enter";
}

TEST_F(Trigger_Test, Destroying_An_Overlapping_Object_Is_Safe_And_Silent) {
  auto& mover = Make_Mover("Mover", {0, 0, 0});
  Run_Until_Next_Step();
  // The reference to the ball must not be used once the world has stepped, so the checks below
  // read only the zone and the queries.
  World().Destroy(mover);
  Run_Seconds(0.5f);
  EXPECT_EQ(Zone_Events->Count(true), 1);
  EXPECT_EQ(Zone_Events->Count(false), 0);
  std::vector<Engine::Collider*> found;
  Physics().Overlap_Sphere({0, 0, 0}, 0.1f, Engine::All_Layers, found, true);
  EXPECT_EQ(found.size(), 1u) << "only the zone is left";
}

TEST_F(Trigger_Test, An_Enter_Callback_May_Destroy_What_Entered) {
  Zone_Events->On_Enter = [this](Engine::Collider& other) { World().Destroy(other.Object()); };
  Make_Mover("Mover", {0, 0, 0});
  // The enter comes while the ball still has steps to live through in this frame, and those must
  // not report it again.
  World().Step_Frame(0.1f);  // five steps in one frame: the destruction waits for its end
  Run_Seconds(0.5f);
  EXPECT_EQ(Zone_Events->Count(true), 1);
  EXPECT_EQ(Zone_Events->Count(false), 0);
  EXPECT_EQ(World().Scene_At(0)->Find_Root("Mover"), nullptr);
}

TEST_F(Trigger_Test, An_Enter_Callback_May_Deactivate_Another_Object_Still_To_Be_Told) {
  // Both enter in the same step; callbacks go in the order the colliders came.
  auto& first = Make_Mover("First", {-0.5f, 0, 0});
  auto& second = Make_Mover("Second", {0.5f, 0, 0});
  Zone_Events->On_Enter = [&second](Engine::Collider&) { second.Set_Active(false); };
  // The balls span -1 to 0 and 0 to 1 along x, so both are in the zone from the first step.
  // Telling the zone about the first one switches the second off before its own pair is delivered,
  // so neither side of that pair hears of it.
  Run_Until_Next_Step();
  ASSERT_EQ(Zone_Events->Events.size(), 1u);
  EXPECT_EQ(Zone_Events->Events[0].Other_Name, "First");
  EXPECT_EQ(Events_Of(first).Count(true), 1);
  EXPECT_TRUE(Events_Of(second).Events.empty());
  // Further steps show that the dropped enter is not delivered late.
  Run_Seconds(0.2f);
  EXPECT_EQ(Zone_Events->Events.size(), 1u);
}

TEST_F(Trigger_Test, An_Enter_Callback_May_Deactivate_The_Trigger_Itself_Mid_Delivery) {
  auto& after = Add<Trigger_Recorder>(*Zone);  // after the zone's first recorder
  auto& first = Make_Mover("First", {-0.5f, 0, 0});
  auto& second = Make_Mover("Second", {0.5f, 0, 0});
  // The first recorder switches off its own object while the event is still being handed round.
  // The second recorder, the first ball and the whole second pair are all still waiting at that
  // point, and each must be passed over.
  Zone_Events->On_Enter = [this](Engine::Collider&) { Zone->Set_Active(false); };
  Run_Until_Next_Step();
  EXPECT_EQ(Zone_Events->Events.size(), 1u);
  EXPECT_TRUE(after.Events.empty());
  EXPECT_TRUE(Events_Of(first).Events.empty()) << "the zone was gone before the ball was told";
  EXPECT_TRUE(Events_Of(second).Events.empty());
  Run_Seconds(0.2f);
  EXPECT_EQ(Zone_Events->Events.size(), 1u);
}

}  // namespace
