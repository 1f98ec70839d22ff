/*
 * Checks the quest action record, Game_Action, from three sides: what running it does, what its
 * field check reports, and how its Triggered flag is saved and restored. Running goes through
 * Handle_Action, or Run_Actions for a whole list, and the effect is read from the object,
 * animator, camera control or popup the action works on. The work and the check for an action type
 * come from a Game_Action_Kinds registry, which building a Quests_World fills for the game; one
 * test fills a registry of its own to show what an unregistered type does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/read_context.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/camera_control.h"
#include "game/quests/game_action_kinds.h"
#include "game/quests/quests_world.h"
#include "game/ui/found_item_popup.h"
#include "support/test_name.h"

using Kelvar_Test::Quests_World;

namespace {

// An action that shows `target`; the test hides it again after each effect, so each run
// that has an effect is seen.
struct Show_Case {
  const char* Name;
  bool Once;
  float Delay;
  // Ascending order is needed: the loop hands them out with one index and stops at the first that
  // is not yet due.
  std::vector<double> Requests;  // game times of the requests
  std::vector<double> Effects;   // game times at which the target is found shown
};

class Game_Action_Runs : public testing::TestWithParam<Show_Case> {};

TEST_P(Game_Action_Runs, Effects_Follow_Once_And_Delay) {
  const Show_Case& c = GetParam();
  Quests_World w;
  auto& target = w.World->Create_Object("Target", w.Elements);
  target.Set_Active(false);
  Game_Action action(e_Game_Action_Type::Show_Object);
  action.Trigger_Once = c.Once;
  action.Trigger_Delay = c.Delay;
  action.Show_Object = &target;

  std::vector<double> effects;
  double start = w.World->Time();
  size_t next = 0;
  // Three seconds outlast the latest expected effect, at 1.5 s, so an unwanted extra run, such as
  // one at 1.5 s in the delayed once-only row, would be caught too.
  while (w.World->Time() - start < 3) {
    double now = w.World->Time() - start;
    // The small tolerance keeps a request from slipping to the next frame when the summed frame
    // times land just below its time.
    while (next < c.Requests.size() && c.Requests[next] <= now + 1e-6) {
      action.Handle_Action();
      ++next;
    }
    // Looking before the frame is stepped lets an undelayed effect be noted at the very time of
    // its request; a delayed one shows up on the first pass after its delay.
    if (target.Active_Self()) {
      effects.push_back(now);
      target.Set_Active(false);
    }
    w.World->Step_Frame(Kelvar_Test::Frame);
  }
  ASSERT_EQ(effects.size(), c.Effects.size());
  for (size_t i = 0; i < effects.size(); ++i) EXPECT_NEAR(effects[i], c.Effects[i], 0.05) << i;
  EXPECT_TRUE(action.Triggered) << "every run sets the flag, once or not";
}

// With a delay of 1 and requests at 0 and 0.5, a once-only action acts at 1.0 alone: the second
// request neither adds a run nor restarts the delay. Without Trigger_Once each request keeps its
// own delay, giving 0 + 1 = 1.0 and 0.5 + 1 = 1.5.
INSTANTIATE_TEST_SUITE_P(Table, Game_Action_Runs,
                         testing::Values(Show_Case{"once_twice_without_delay", true, 0, {0, 0.5}, {0}},
                                         Show_Case{"once_twice_within_the_delay", true, 1, {0, 0.5}, {1.0}},
                                         Show_Case{"every_time_without_once", false, 0, {0, 0.5}, {0, 0.5}},
                                         Show_Case{"every_time_delayed", false, 1, {0, 0.5}, {1.0, 1.5}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Game_Action, A_Delayed_Run_Of_A_Record_That_Is_Gone_Does_Nothing) {
  Quests_World w;
  auto& target = w.World->Create_Object("Target", w.Elements);
  target.Set_Active(false);
  // The list sits on the heap so that reset() can free the record while its run is still pending.
  // The target belongs to the world and lives on, so a late run would be visible on it.
  auto owner = std::make_unique<std::vector<Game_Action>>(1, Game_Action(e_Game_Action_Type::Show_Object));
  (*owner)[0].Show_Object = &target;
  (*owner)[0].Trigger_Delay = 0.5f;
  Run_Actions(*owner);
  owner.reset();  // the owner is destroyed before the delay ends
  Kelvar_Test::Run_For(*w.World, 1);
  EXPECT_FALSE(target.Active_Self());
}

TEST(Game_Action, Enable_Component_Switches_Scripts_And_Volumes_And_Leaves_Meshes_Alone) {
  Quests_World w;
  auto& o = w.World->Create_Object("Switched", w.Elements);
  auto& mesh = o.Add_Component<Engine::Mesh_Renderer>();
  auto& box = o.Add_Component<Engine::Box_Collider>();
  Quest& quest = w.Add_Quest("Q");
  // The quest stands for scripts and the box for volumes; both are switched off and on again,
  // while the mesh is expected to ignore the disable action and so stays enabled throughout.
  for (Engine::Component* component : std::vector<Engine::Component*>{&mesh, &box, &quest}) {
    Game_Action off(e_Game_Action_Type::Disable_Component);
    off.Component = component;
    off.Handle_Action();
    EXPECT_EQ(component->Enabled(), component == &mesh) << component->Object().Name();
    Game_Action on(e_Game_Action_Type::Enable_Component);
    on.Component = component;
    on.Handle_Action();
    EXPECT_TRUE(component->Enabled());
  }
}

TEST(Game_Action, Trigger_Animator_Fires_A_Trigger_Else_Plays_The_State_Of_That_Name) {
  Quests_World w;
  auto& o = w.World->Create_Object("Animated", w.Elements);
  auto& animator = o.Add_Component<Engine::Animator>();
  ASSERT_TRUE(animator.Set_Controller("Character"));
  w.World->Step_Frame(Kelvar_Test::Frame);
  // Returns the state straight after the action, with no frame stepped between, so a state played
  // at once can be told from a trigger that still waits.
  auto run = [&](const char* name) {
    Game_Action action(e_Game_Action_Type::Trigger_Animator);
    action.Animation_Controller = &animator;
    action.Trigger_Name = name;
    action.Handle_Action();
    return animator.Current_State_Name(0);
  };
  EXPECT_EQ(run("Cheer"), "Cheer") << "a state without a parameter plays at once";
  EXPECT_EQ(run("Walk"), "Walk") << "a bool parameter is not a trigger: the state plays";
  EXPECT_FALSE(animator.Get_Bool("Walk"));
  EXPECT_EQ(run("Idle"), "Idle");
  EXPECT_EQ(run("Attack_Axe"), "Idle") << "a trigger waits for its transition";
  w.World->Step_Frame(Kelvar_Test::Frame);
  EXPECT_EQ(animator.Current_State_Name(0), "Attack_Axe");
}

TEST(Game_Action, Set_Camera_Moves_To_Its_Camera_Or_Back_To_The_Game_Camera_Over_Its_Time) {
  Quests_World w;
  auto& cameras = w.World->Create_Object("Cameras");
  auto& control = cameras.Add_Component<Camera_Control>();
  control.Camera = &w.World->Create_Object("Main_Camera", &cameras).Add_Component<Engine::Camera>();
  control.Game_Camera = &w.World->Create_Object("Game_Camera", &cameras).Add_Component<Engine::Camera>();
  auto& scenic = w.World->Create_Object("Scenic", &cameras).Add_Component<Engine::Camera>();
  // The action names only a camera, so the control it works on is reached through this global,
  // which has to be set before Handle_Action.
  Kelvar::Camera_Control = &control;
  Game_Action away(e_Game_Action_Type::Set_Camera);
  away.Camera = &scenic;
  away.Camera_Transition = 1.5f;
  away.Handle_Action();
  EXPECT_EQ(control.Target_Camera.Get(), &scenic);
  // Camera stays unset here, and that is a valid request: the target becomes the control's
  // Game_Camera, and the 0.75 s replaces the 1.5 s of the action before.
  Game_Action back(e_Game_Action_Type::Set_Camera);
  back.Camera_Transition = 0.75f;
  back.Handle_Action();
  EXPECT_EQ(control.Target_Camera.Get(), control.Game_Camera.Get());
  EXPECT_FLOAT_EQ(control.Transition_Duration, 0.75f);
}

TEST(Game_Action, Unlock_Tool_Opens_The_Found_Item_Popup_Only_With_A_Text) {
  for (const char* text : {"", "The watering can!"}) {
    Quests_World w;
    auto& popup_object = w.World->Create_Object("Found_Item_Popup");
    popup_object.Set_Active(false);
    Kelvar::UI_Control->Game_Screen->Found_Item_Popup = &popup_object.Add_Component<Found_Item_Popup>();
    Game_Action unlock(e_Game_Action_Type::Unlock_Tool);
    unlock.Tool = e_Attack_Tool_Type::Watering_Can_Tool;
    unlock.Unlock_Tool_Text = text;
    unlock.Handle_Action();
    EXPECT_EQ(popup_object.Active_Self(), *text != 0) << text;
  }
}

struct Check_Case {
  const char* Name;
  e_Game_Action_Type Type;
  const char* Line;  // after "Game_Action (Owner"; empty: nothing is reported
  bool Error;        // else a warning
};

class Game_Action_Checks : public testing::TestWithParam<Check_Case> {};

TEST_P(Game_Action_Checks, Report_What_The_Kind_Lacks) {
  const Check_Case& c = GetParam();
  Quests_World w;  // the game's kinds registered
  Engine::Read_Context context;
  // The action is built with its type alone, so the references and texts it could need are unset.
  Game_Action(c.Type).Check_Fields(context, "Owner");
  const std::vector<std::string>& found = c.Error ? context.Errors() : context.Warnings();
  const std::vector<std::string>& other = c.Error ? context.Warnings() : context.Errors();
  // An expected message in the wrong list fails here, so each row pins the severity as well as the
  // text.
  EXPECT_TRUE(other.empty());
  if (!*c.Line) {
    EXPECT_TRUE(found.empty());
    return;
  }
  EXPECT_EQ(found, std::vector<std::string>{std::string("Game_Action (Owner") + c.Line});
}

// Set_Camera is expected to report nothing although its camera is unset, since that means the way
// back to the game camera.
INSTANTIATE_TEST_SUITE_P(
    Table, Game_Action_Checks,
    testing::Values(
        Check_Case{"Hide_Object", e_Game_Action_Type::Hide_Object, "): Action Show_Object is null!", true},
        Check_Case{"Build_Structure", e_Game_Action_Type::Build_Structure, "): Action Structure is null!", true},
        Check_Case{"Pause_Quest", e_Game_Action_Type::Pause_Quest, "): Action Quest is null!", true},
        Check_Case{"Unlock_Tool", e_Game_Action_Type::Unlock_Tool, "): Action Unlock_Tool_Text is empty!", false},
        Check_Case{"Trigger_Animator", e_Game_Action_Type::Trigger_Animator,
                   "): Trigger animator or trigger name is null!", false},
        Check_Case{"Disable_Component", e_Game_Action_Type::Disable_Component, "): Enable_Component is null!", false},
        Check_Case{"Enable_Input", e_Game_Action_Type::Enable_Input, "", false},
        Check_Case{"Set_Camera", e_Game_Action_Type::Set_Camera, "", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Game_Action_Kinds, The_Games_Classes_Register_Every_Kind_And_Its_Fields) {
  Quests_World w;  // registers the game's classes
  const Game_Action_Kinds& kinds = Game_Action_Kinds::Game();
  // The cast relies on the action types being numbered from 0 to Count - 1 without gaps.
  for (size_t i = 0; i < Game_Action_Kinds::Count; ++i)
    EXPECT_NE(kinds.Find(static_cast<e_Game_Action_Type>(i)), nullptr)
        << Engine::Enum_Names<e_Game_Action_Type>::Names[i] << " has no registered kind";
  // Every field the record holds is read from content, the subsystems' ones included.
  for (const char* field : {"Structure", "Craft_Station", "Merchant", "Cinematic"}) {
    Game_Action action;
    std::string error;
    EXPECT_TRUE(Engine::Record_From_Json(Engine::Json{{field, nullptr}}, action, error)) << field << ": " << error;
  }
}

TEST(Game_Action_Kinds, A_Kind_Nobody_Registered_Is_Reported_And_Does_Nothing) {
  Game_Action_Kinds kinds;
  // Only Perform is given, so this kind has no check. The show action below is checked but not
  // performed, because its Show_Object is unset and the lambda dereferences it.
  kinds.Add({e_Game_Action_Type::Show_Object},
            {.Perform = [](const Game_Action& action) { action.Show_Object->Set_Active(true); }});
  Engine::Read_Context context;
  Game_Action_Check check(context, "Owner");
  Game_Action hide(e_Game_Action_Type::Hide_Object);
  kinds.Check(hide, check);
  kinds.Perform(hide);  // nothing registered: nothing happens, nothing breaks
  Game_Action show(e_Game_Action_Type::Show_Object);
  kinds.Check(show, check);  // registered without a check: nothing to report
  EXPECT_EQ(
      context.Errors(),
      std::vector<std::string>{"Game_Action (Owner): Action_Type Hide_Object has no registered kind: it does nothing"});
  EXPECT_TRUE(context.Warnings().empty());
}

TEST(Game_Action, Flags_Are_Saved_And_Restored_By_Position_Up_To_The_Shorter_List) {
  std::vector<Game_Action> actions(3, Game_Action(e_Game_Action_Type::Enable_Input));
  actions[1].Triggered = true;
  EXPECT_EQ(Action_Flags(actions).dump(), R"([{"Triggered":false},{"Triggered":true},{"Triggered":false}])");
  // The list has two entries for three actions: the first flag turns true, the second false, and
  // the third keeps its false. The empty string returned means success.
  EXPECT_EQ(Restore_Action_Flags(actions, Engine::Json::parse(R"([{"Triggered":true},{"Triggered":false}])")), "");
  EXPECT_TRUE(actions[0].Triggered);
  EXPECT_FALSE(actions[1].Triggered);
  EXPECT_FALSE(actions[2].Triggered);
  const auto four =
      Engine::Json::parse(R"([{"Triggered":true},{"Triggered":true},{"Triggered":true},{"Triggered":true}])");
  EXPECT_EQ(Restore_Action_Flags(actions, four), "");
  EXPECT_TRUE(actions[2].Triggered);
  // The first entry reads well and the second does not. actions[0] staying true shows that the
  // list is read through before flags are written.
  EXPECT_NE(Restore_Action_Flags(actions, Engine::Json::parse(R"([{"Triggered":false},{"Triggered":7}])")), "");
  EXPECT_TRUE(actions[0].Triggered) << "a list that does not read changes nothing";
}

}  // namespace
