// The cameras: the real camera's blend onto its target, the follow rig's look-ahead,
// and the game camera's presets as the popups call them.
#include "game/player/camera_control.h"

#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/render/camera.h"
#include "support/game_world.h"

namespace {

using Kelvar_Test::Frame;

// Builds a small world by hand and checks what three parts do to two cameras as frames pass. The
// game camera hangs under the rig, so a preset changes its local pose and field of view while the
// rig carries it after the player. The real camera stands on its own and is drawn to whichever
// camera the control has as its target. Tests make a request through the control or rig, step the
// world, then compare poses.
class Cameras : public ::testing::Test {
 protected:
  Cameras() : World(Kelvar_Test::Make_Game_World({})) {
    Player = &World->Create_Object("Player");
    auto& rig_object = World->Create_Object("Rig");  // before the control: its late tick runs first
    Rig = &rig_object.Add_Component<Game_Camera_Control>();
    Game = Make_Camera("Game_Camera", {0, 14, -11}, {50, 0, 0}, 50, &rig_object);
    auto& control_object = World->Create_Object("Camera_Control");
    Control = &control_object.Add_Component<Camera_Control>();
    Real = Make_Camera("Main_Camera", {0, 0, 0}, {0, 0, 0}, 60);
    Control->Camera = Real;
    Control->Game_Camera = Game;
    Control->Game_Camera_Control = Rig;
    Control->Camera_Default = Make_Camera("Default", {0, 14, -11}, {50, 0, 0}, 50);
    Control->Camera_Close = Make_Camera("Close", {0, 8, -7}, {42, 0, 0}, 42);
    Control->Camera_Station = Make_Camera("Station", {0, 10, -9}, {46, 0, 0}, 46);
  }
  // Without a parent the local pose is also the world pose. The world keeps the object; the
  // pointer returned is borrowed.
  Engine::Camera* Make_Camera(const char* name, Engine::Vector3 local, Engine::Vector3 euler, float fov,
                              Engine::Scene_Object* parent = nullptr) {
    auto& o = World->Create_Object(name, parent);
    o.Transform().Set_Local_Position(local);
    o.Transform().Set_Local_Euler_Angles(euler);
    auto& cam = o.Add_Component<Engine::Camera>();
    cam.Field_Of_View = fov;
    return &cam;
  }
  float Gap_To(const Engine::Camera& target) {
    return Engine::Distance(Real->Transform().Position(), target.Transform().Position());
  }
  std::unique_ptr<Engine::Runtime> World;
  Engine::Scene_Object* Player;
  Game_Camera_Control* Rig;
  Camera_Control* Control;
  Engine::Camera *Game, *Real;
};

TEST_F(Cameras, A_Switch_Blends_Over_About_Its_Transition_Time_And_Then_Holds_On) {
  Engine::Camera* close_up = Make_Camera("Close_Up", {10, 5, 0}, {20, 90, 0}, 30);
  Control->Set_External_Camera(close_up, 1);
  Kelvar_Test::Run(*World, 0.25);
  EXPECT_GT(Gap_To(*close_up), 1) << "still on its way";
  // 1.1 s in total, just past the 1 s transition, so closeness is asked for here and exact
  // equality only after a further second.
  Kelvar_Test::Run(*World, 0.85);
  EXPECT_LT(Gap_To(*close_up), 0.1f);
  EXPECT_NEAR(Real->Field_Of_View, 30, 0.5f);
  Kelvar_Test::Run(*World, 1);
  // Moved after the blend has ended: a camera still easing would trail behind after a single
  // frame.
  close_up->Transform().Set_Position({12, 5, 1});
  World->Step_Frame(Frame);
  EXPECT_EQ(Real->Transform().Position(), close_up->Transform().Position()) << "locked on: copied exactly";
  EXPECT_EQ(Real->Field_Of_View, 30);
}

TEST_F(Cameras, The_Second_Of_Two_Switches_In_A_Frame_Leaves_No_Trace_Of_The_First) {
  // Placed on the far side with a field of view of 20, so a remnant of this switch would show in
  // both values checked.
  Engine::Camera* first = Make_Camera("First", {-30, 5, 0}, {0, 0, 0}, 20);
  Engine::Camera* second = Make_Camera("Second", {10, 5, 0}, {0, 0, 0}, 40);
  Control->Set_External_Camera(first, 0);
  Control->Set_External_Camera(second, 0);
  World->Step_Frame(Frame);
  EXPECT_EQ(Real->Transform().Position(), second->Transform().Position()) << "a transition of 0 is at once";
  EXPECT_EQ(Real->Field_Of_View, 40);
}

TEST_F(Cameras, The_Rig_Looks_Ahead_A_Quarter_As_Far_Along_Z_And_Settles_Over_A_Player_Standing_Still) {
  Rig->Set_Target(Player);
  struct Leg {
    Engine::Vector3 Step;  // per frame
    Engine::Vector3 Look;  // the look-ahead it settles at
  };
  // Equal steps of 0.05 settle at 2.25 along x and 2.25 / 4 = 0.5625 along z. The legs share one
  // rig, so each starts from the look-ahead before it. The standing leg must come last: the check
  // after the loop needs a look-ahead back at zero.
  for (Leg leg : {Leg{{0.05f, 0, 0}, {2.25f, 0, 0}}, Leg{{0, 0, 0.05f}, {0, 0, 0.5625f}}, Leg{{}, {}}}) {
    for (int i = 0; i < 600; ++i) {
      Player->Transform().Set_Position(Player->Transform().Position() + leg.Step);
      World->Step_Frame(Frame);
    }
    EXPECT_NEAR(Engine::Distance(Rig->Look_Forward_Position, leg.Look), 0, 1e-3f);
  }
  EXPECT_NEAR(Engine::Distance(Rig->Transform().Position(), Player->Transform().Position()), 0, 1e-3f);
}

TEST_F(Cameras, A_Popup_Opened_And_Closed_Within_Half_A_Second_Leaves_The_Default_View) {
  Control->Set_Game_Camera_Quest();
  Kelvar_Test::Run(*World, 0.2);
  EXPECT_LT(Game->Field_Of_View, 50) << "on its way to the close-up";
  // Comes while the first blend is still under way. If that blend were left running, it would go
  // on pulling towards the close-up during the 0.6 s that follow.
  Control->Set_Game_Camera_Default();
  Kelvar_Test::Run(*World, 0.6);
  EXPECT_FLOAT_EQ(Game->Field_Of_View, 50);
  EXPECT_NEAR(Engine::Distance(Game->Transform().Local_Position(), {0, 14, -11}), 0, 1e-4f);
  EXPECT_NEAR(Game->Transform().Local_Euler_Angles().x, 50, 1e-3f);

  Control->Set_Game_Camera_Station_Drop();
  Kelvar_Test::Run(*World, 0.6);
  EXPECT_FLOAT_EQ(Game->Field_Of_View, 46);
  EXPECT_NEAR(Engine::Distance(Game->Transform().Local_Position(), {0, 10, -9}), 0, 1e-4f);
}

}  // namespace
