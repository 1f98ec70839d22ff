// Touch dispatch and the floating joystick.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "game/player/input_control.h"
#include "game/player/joystick_control.h"

namespace {

// Feeds pointer downs, drags and ups into Input_Control by hand and records what its listeners
// hear. Input_Control adds each drag to the pointer position and passes the event on;
// Joystick_Control, first in its lists, turns the offset from the touch's centre into a vector no
// longer than 1 and sends it to Joystick_Recorder. Drags are steps and not positions, so the
// expected values come from their sum since the down.
class Joystick_Recorder : public Engine::Component, public Joystick_Listener, public Pointer_Up_Listener {
 public:
  std::vector<Engine::Vector2> Sent;
  int Ups = 0;
  void On_Joystick(Engine::Vector2 v) override { Sent.push_back(v); }
  void On_Pointer_Up(Engine::Vector2) override { ++Ups; }
};

struct Input_Rig {
  Engine::Runtime World;
  Input_Control* Input;
  Joystick_Control* Joystick;
  Joystick_Recorder* Recorder;
  Input_Rig() {
    auto& o = World.Create_Object("Input");
    // Kept inactive until both components are on the object, so that activation finds the joystick
    // already beside the input control.
    o.Set_Active(false);
    Joystick = &o.Add_Component<Joystick_Control>();
    Input = &o.Add_Component<Input_Control>();
    o.Set_Active(true);
    Recorder = &World.Create_Object("Recorder").Add_Component<Joystick_Recorder>();
    Joystick->Add_Joystick_Listener(Recorder);
  }
};

TEST(Input_Control, The_Joystick_Is_The_First_Listener_Of_Every_List) {
  Input_Rig rig;
  EXPECT_EQ(rig.Input->Joystick_Control.Get(), rig.Joystick);
  EXPECT_EQ(rig.Input->Pointer_Down_Listeners.size(), 1u);
  EXPECT_EQ(rig.Input->Drag_Listeners.size(), 1u);
}

TEST(Input_Control, Disabling_Releases_Once_And_Drops_Events_After) {
  Input_Rig rig;
  rig.Input->Add_Pointer_Up_Listener(rig.Recorder);
  rig.Input->On_Pointer_Down({10, 10});
  rig.Input->On_Drag({5, 0});
  EXPECT_EQ(rig.Input->Pointer_Position, (Engine::Vector2{15, 10}));
  rig.Input->Disable_Input();
  EXPECT_EQ(rig.Recorder->Ups, 1);
  rig.Input->Disable_Input();
  EXPECT_EQ(rig.Recorder->Ups, 1) << "already disabled: no second release";
  // A drag made while disabled is lost for good: the pointer stays at 15, and the drag after
  // enabling gives 15 + 5 = 20, not 25.
  rig.Input->On_Drag({5, 0});
  EXPECT_EQ(rig.Input->Pointer_Position, (Engine::Vector2{15, 10}));
  rig.Input->Enable_Input();
  rig.Input->On_Drag({5, 0});
  EXPECT_EQ(rig.Input->Pointer_Position, (Engine::Vector2{20, 10})) << "a drag without a new down moves on";
  rig.Input->On_Pointer_Up({99, 99});
  EXPECT_EQ(rig.Input->Pointer_Position, (Engine::Vector2{20, 10})) << "up does not move the pointer";
}

TEST(Input_Control, A_Listener_Added_Twice_Hears_Twice_Until_Removed_Once) {
  Input_Rig rig;
  rig.Input->Add_Pointer_Up_Listener(rig.Recorder);
  rig.Input->Add_Pointer_Up_Listener(rig.Recorder);
  rig.Input->On_Pointer_Up({});
  EXPECT_EQ(rig.Recorder->Ups, 2);
  // Removal takes out one of the two entries, so the next up adds 1 to the 2 already counted.
  rig.Input->Remove_Pointer_Up_Listener(rig.Recorder);
  rig.Input->On_Pointer_Up({});
  EXPECT_EQ(rig.Recorder->Ups, 3);
}

TEST(Joystick_Control, Filters_Dead_Zone_Clamps_And_Drags_The_Centre) {
  Input_Rig rig;
  auto& sent = rig.Recorder->Sent;
  // The figures follow from a radius of 100. An offset of 10 + 30 = 40 is sent as 0.4; 160 more
  // makes 200, which is clamped to 1 and pulls the centre along to 700 - 100 = 600. Going back 50
  // to 650 leaves an offset of 50, sent as 0.5.
  rig.Input->On_Pointer_Down({500, 500});
  rig.Input->On_Drag({10, 0});
  EXPECT_TRUE(sent.empty()) << "inside the dead zone";
  rig.Input->On_Drag({30, 0});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.back(), (Engine::Vector2{0.4f, 0}));
  rig.Input->On_Drag({160, 0});
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent.back(), (Engine::Vector2{1, 0}));
  EXPECT_EQ(rig.Joystick->Down_Pos, (Engine::Vector2{600, 500}));
  rig.Input->On_Drag({-50, 0});
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent.back(), (Engine::Vector2{0.5f, 0})) << "turning back responds at once";
  // Both drags clamp to (1, 0), and a vector equal to the last one sent is not sent again.
  rig.Input->On_Drag({200, 0});
  rig.Input->On_Drag({100, 0});
  EXPECT_EQ(sent.size(), 4u) << "straight out beyond the radius: (1, 0) once, then nothing";
  rig.Input->On_Pointer_Up({});
  EXPECT_EQ(sent.back(), (Engine::Vector2{0, 0}));
}

TEST(Joystick_Control, Diagonal_And_Bare_Touch) {
  Input_Rig rig;
  auto& sent = rig.Recorder->Sent;
  rig.Input->On_Pointer_Down({0, 0});
  rig.Input->On_Pointer_Up({0, 0});
  EXPECT_TRUE(sent.empty()) << "a touch without drags sends nothing";
  rig.Input->On_Pointer_Down({0, 0});
  rig.Input->On_Drag({15, 15});
  // Each axis is divided by the radius: 15 / 100 = 0.15.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NEAR(sent[0].x, 0.15f, 1e-6);
  EXPECT_NEAR(sent[0].y, 0.15f, 1e-6);
}

}  // namespace
