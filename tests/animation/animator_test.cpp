/*
 * Tests the animator by running a small controller, written as JSON to a temporary content folder,
 * through a real runtime. The fixture registers the classes and builds an object with an animator
 * and a recorder; the tests then set parameters or play states, step frames and read back states,
 * times and recorded calls. Times are normalized: 1 is one full length of a state. The expected
 * numbers follow from the lengths, speeds and event times in the controller text, so a change
 * there must be carried into the tests.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_classes.h"
#include "engine/animation/animation_library.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "support/temp_content.h"

namespace {

using Engine::Animator;

// One step at 60 frames a second; the frame counts in Run and Entries_Into use the same rate.
constexpr float Frame = 1.0f / 60;

// Walk's events sit away from cycle ends, so frame rounding never decides a crossing.
const char* const Test_Controller = R"({
  "Parameters": [
    {"Name": "Walk", "Type": "Bool"},
    {"Name": "Walk_Speed", "Type": "Float", "Default": 1},
    {"Name": "Attack", "Type": "Trigger"},
    {"Name": "Mood", "Type": "Int", "Default": 2}
  ],
  "Layers": [
    {"Name": "Base", "Default_State": "Idle",
     "States": [
       {"Name": "Idle", "Length": 1, "Loop": true},
       {"Name": "Walk", "Length": 1, "Loop": true, "Speed_Parameter": "Walk_Speed",
        "Events": [{"Time": 0.25, "Operation": "Step_Left"}, {"Time": 0.75, "Operation": "Step_Right"}]},
       {"Name": "Attack", "Length": 0.5, "Events": [{"Time": 1, "Operation": "Hit"}]},
       {"Name": "Dance", "Length": 1, "Loop": true,
        "Events": [{"Time": 0.1, "Operation": "Nobody_Offers"}, {"Time": 0.5, "Operation": "Back_To_Idle"},
                   {"Time": 0.75, "Operation": "Step_Left"}]}
     ],
     "Transitions": [
       {"From": "Idle", "To": "Walk", "Conditions": [{"Parameter": "Walk", "Mode": "If"}], "Duration": 0.25},
       {"From": "Walk", "To": "Idle", "Conditions": [{"Parameter": "Walk", "Mode": "If_Not"}]},
       {"From": "Any", "To": "Attack", "Conditions": [{"Parameter": "Attack", "Mode": "If"}]},
       {"From": "Attack", "To": "Idle", "Has_Exit_Time": true, "Exit_Time": 1}
     ]},
    {"Name": "Upper", "Weight": 0.5, "Default_State": "Rest",
     "States": [{"Name": "Rest", "Length": 1, "Loop": true}, {"Name": "Wave", "Length": 1}]}
  ]
})";

// Offers the operations the test controller's events name and records each call.
class Event_Recorder : public Engine::Component {
 public:
  // The names must match the controller's events. Nobody_Offers, named by Dance, is absent here,
  // so that event finds no taker.
  static void Describe(Engine::Class_Builder<Event_Recorder>& c) {
    c.Operation<&Event_Recorder::Step_Left>("Step_Left")
        .Operation<&Event_Recorder::Step_Right>("Step_Right")
        .Operation<&Event_Recorder::Hit>("Hit")
        .Operation<&Event_Recorder::Back_To_Idle>("Back_To_Idle");
  }
  void Step_Left() { Calls.push_back("Step_Left"); }
  void Step_Right() { Calls.push_back("Step_Right"); }
  void Hit() { Calls.push_back("Hit"); }
  // Switches the state from inside an event call, while the animator is still working through that
  // frame's events.
  void Back_To_Idle() {
    Calls.push_back("Back_To_Idle");
    Object().Get_Component<Animator>()->Play("Idle");
  }

  std::vector<std::string> Calls;
};

class Animator_Test : public testing::Test {
 protected:
  // The controller file has to exist before a test calls Set_Controller, and the classes must be
  // registered before a scene names them.
  Animator_Test() {
    Content.Write("animators/Test.json", Test_Controller);
    Engine::Register_Animation_Classes(World.Classes());
    World.Classes().Add<Event_Recorder>("Event_Recorder");
  }

  // An object with a recorder and an animator running the test controller.
  Animator& Make_Animator(const std::string& name = "Hero") {
    Engine::Scene_Object& object = World.Create_Object(name);
    object.Add_Component<Event_Recorder>();
    Animator& animator = object.Add_Component<Animator>();
    // An EXPECT, since the ASSERT macros return without a value and can't be used in a function
    // that returns one.
    EXPECT_TRUE(animator.Set_Controller("Test"));
    return animator;
  }
  std::vector<std::string>& Calls_Of(Animator& animator) {
    return animator.Object().Get_Component<Event_Recorder>()->Calls;
  }
  void Run(float seconds) {
    // Adding a half rounds to the nearest whole frame: 0.25 s gives 15.5, cut to 15 frames, even
    // if the product falls slightly short of 15.
    for (int i = 0, frames = static_cast<int>(seconds * 60 + 0.5f); i < frames; ++i) World.Step_Frame(Frame);
  }
  // How often the base layer enters `state` over `seconds` of frames.
  int Entries_Into(Animator& animator, const std::string& state, float seconds) {
    int entries = 0;
    for (int i = 0, frames = static_cast<int>(seconds * 60 + 0.5f); i < frames; ++i) {
      // Sampled before the step, so only a change into the state counts. A state already playing
      // at the start isn't an entry, nor is one entered and left within a single frame.
      bool was = animator.Current_State_Name(0) == state;
      World.Step_Frame(Frame);
      if (!was && animator.Current_State_Name(0) == state) ++entries;
    }
    return entries;
  }

  // Declared before World because members are built in order: the folder must exist when the
  // runtime receives its root, and it outlives the runtime on destruction.
  Kelvar_Test::Temp_Content Content;
  Engine::Runtime World{Content.Root()};
};

// Parameters keep the order of the controller text, which puts Attack at index 2. Wave belongs to
// the second layer, so it is found without a layer but not in layer 0.
TEST_F(Animator_Test, Starts_Every_Layer_In_Its_Default_State_With_Default_Parameters) {
  Animator& animator = Make_Animator();
  ASSERT_EQ(animator.Layer_Count(), 2);
  EXPECT_EQ(animator.Current_State_Name(0), "Idle");
  EXPECT_EQ(animator.Current_State_Name(1), "Rest");
  EXPECT_FLOAT_EQ(animator.Layer_Weight(1), 0.5f);
  EXPECT_FLOAT_EQ(animator.Normalized_Time(0), 0);
  EXPECT_FLOAT_EQ(animator.Get_Float("Walk_Speed"), 1);
  EXPECT_EQ(animator.Get_Integer("Mood"), 2);
  ASSERT_EQ(animator.Parameters().size(), 4u);
  EXPECT_EQ(animator.Parameters()[2].Name, "Attack");
  EXPECT_EQ(animator.Parameters()[2].Type, Engine::e_Animator_Parameter_Type::Trigger);
  EXPECT_TRUE(animator.Has_State("Wave"));
  EXPECT_FALSE(animator.Has_State("Wave", 0));
  EXPECT_EQ(animator.Current_State_Name(2), "") << "an unknown layer reads as empty";
}

TEST_F(Animator_Test, Play_Switches_By_Name_At_A_Normalized_Time) {
  Animator& animator = Make_Animator();
  ASSERT_TRUE(animator.Play("Wave", -1, 0.5f)) << "found in the first layer that has it";
  EXPECT_EQ(animator.Current_State_Name(1), "Wave");
  EXPECT_FLOAT_EQ(animator.Normalized_Time(1), 0.5f);
  // Wave lasts one second, so a quarter second adds 0.25 to the 0.5 it started from.
  Run(0.25f);
  EXPECT_NEAR(animator.Normalized_Time(1), 0.75f, 1e-4);
  animator.Play("Wave");
  EXPECT_NEAR(animator.Normalized_Time(1), 0.75f, 1e-4) << "the state playing keeps its time";
  // Leaves Wave first, so that the next Play is a real change of state and starts from the
  // beginning.
  animator.Play("Rest", 1);
  animator.Play("Wave");
  EXPECT_FLOAT_EQ(animator.Normalized_Time(1), 0) << "another state starts at 0";

  animator.Play("Wave", 1, 3);
  EXPECT_FLOAT_EQ(animator.Normalized_Time(1), 1) << "a state that does not loop stops at its end";
  animator.Play("Rest", 1, 2.25f);
  EXPECT_FLOAT_EQ(animator.Normalized_Time(1), 2.25f) << "a looping state counts cycles";

  // Three refusals: Wave isn't in layer 0, Fly is in no layer, and layer 7 doesn't exist. Both
  // layers must keep their states.
  EXPECT_FALSE(animator.Play("Wave", 0));
  EXPECT_FALSE(animator.Play("Fly"));
  EXPECT_FALSE(animator.Play("Rest", 7));
  EXPECT_EQ(animator.Current_State_Name(0), "Idle");
  EXPECT_EQ(animator.Current_State_Name(1), "Rest");
}

TEST_F(Animator_Test, Bool_Cross_Fades_From_Idle_To_Walk_And_Cuts_Back) {
  Animator& animator = Make_Animator();
  Run(0.5f);
  animator.Set_Bool("Walk", true);
  // One frame takes the transition and advances the fade by 1/60 of its 0.25 s, which is 1/15 of
  // the way.
  World.Step_Frame(Frame);
  EXPECT_EQ(animator.Current_State_Name(0), "Walk");
  EXPECT_EQ(animator.Previous_State_Name(0), "Idle");
  EXPECT_NEAR(animator.Previous_Normalized_Time(0), 0.5f + Frame, 1e-4) << "the faded state keeps playing";
  EXPECT_NEAR(animator.Transition_Progress(0), Frame / 0.25f, 1e-4);

  animator.Set_Bool("Walk", false);
  // The fade needs 15 frames. These 12 bring it to 13, so Walk still stands; the 6 after them
  // finish it and let the way back to Idle be taken.
  Run(0.2f);
  EXPECT_EQ(animator.Current_State_Name(0), "Walk") << "no transition is taken during a cross-fade";
  Run(0.1f);
  EXPECT_EQ(animator.Current_State_Name(0), "Idle");
  EXPECT_FLOAT_EQ(animator.Transition_Progress(0), 1);
  EXPECT_EQ(animator.Previous_State_Name(0), "") << "a transition of no duration cuts";
}

TEST_F(Animator_Test, A_Trigger_Is_Consumed_By_The_Transition_That_Takes_It) {
  Animator& animator = Make_Animator();
  animator.Set_Trigger("Attack");
  // Attack lasts 0.5 s and leaves at its exit time, so two seconds leave room for a second entry
  // if the trigger were still set.
  EXPECT_EQ(Entries_Into(animator, "Attack", 2), 1);
  EXPECT_EQ(animator.Current_State_Name(0), "Idle") << "back by exit time";

  // Set while attacking, no transition can take it: it waits for the next one.
  animator.Set_Trigger("Attack");
  // This frame takes the trigger and enters Attack, so the next one is set while Attack plays. The
  // single entry counted later shows a return to Idle first, as a restart from Attack itself would
  // not count.
  World.Step_Frame(Frame);
  animator.Set_Trigger("Attack");
  EXPECT_EQ(Entries_Into(animator, "Attack", 2), 1) << "the first entry came before the count";
  EXPECT_EQ(animator.Current_State_Name(0), "Idle");

  animator.Set_Trigger("Attack");
  // No frame runs between setting and resetting, so no transition had a chance to take the
  // trigger.
  animator.Reset_Trigger("Attack");
  EXPECT_EQ(Entries_Into(animator, "Attack", 1), 0);
}

TEST_F(Animator_Test, The_Speed_Parameter_Scales_Progress_And_Never_Reverses_It) {
  Animator& animator = Make_Animator();
  // Keeps the state in Walk: with the parameter false, the transition back to Idle would be taken
  // on the first frame.
  animator.Set_Bool("Walk", true);
  animator.Play("Walk");
  animator.Set_Float("Walk_Speed", 2);
  // At speed 2 a quarter second covers 0.5 of the one-second state. Speeds 0 and -3 must then both
  // hold it there.
  Run(0.25f);
  EXPECT_NEAR(animator.Normalized_Time(0), 0.5f, 1e-4);
  animator.Set_Float("Walk_Speed", 0);
  Run(0.25f);
  EXPECT_NEAR(animator.Normalized_Time(0), 0.5f, 1e-4);
  animator.Set_Float("Walk_Speed", -3);
  Run(0.25f);
  EXPECT_NEAR(animator.Normalized_Time(0), 0.5f, 1e-4);
}

TEST_F(Animator_Test, Events_Call_Their_Operation_Once_A_Crossing) {
  Animator& animator = Make_Animator();
  // A reference to the recorder's own list, so clearing it here empties what the recorder has
  // collected.
  std::vector<std::string>& calls = Calls_Of(animator);
  animator.Set_Bool("Walk", true);
  animator.Play("Walk");
  Run(0.9f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Step_Left", "Step_Right"}));
  Run(0.2f);
  EXPECT_EQ(calls.size(), 2u) << "no event between 0.9 and 1.1";

  calls.clear();
  // An explicit time restarts the state even though it is already playing; without one, Play would
  // keep the current time.
  animator.Play("Walk", 0, 0);
  World.Step_Frame(0.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Step_Left"})) << "one large frame crosses it once";
  // Goes from 0.5 to 0.8 and crosses 0.75; the next step goes on to 1.3 and crosses 0.25 of the
  // second cycle.
  World.Step_Frame(0.3f);
  World.Step_Frame(0.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Step_Left", "Step_Right", "Step_Left"}));
  calls.clear();
  animator.Play("Walk", 0, 0.6f);
  // From 0.6 to 1.3 it passes 0.75 and then 1.25, so Step_Right comes first although it is listed
  // second.
  World.Step_Frame(0.7f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Step_Right", "Step_Left"})) << "in the order crossed";
  calls.clear();
  // Three whole cycles, from 1.3 to 4.3, pass each event three times, yet each is called once,
  // starting with the one next after 0.3.
  World.Step_Frame(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"Step_Right", "Step_Left"})) << "at most once each a frame";
}

// Hit sits at time 1, which is also the exit time to Idle. One second is twice Attack's length, so
// both leaving too early and firing again would show in the list.
TEST_F(Animator_Test, An_Event_At_The_End_Of_A_State_That_Stops_There_Fires_Once) {
  Animator& animator = Make_Animator();
  animator.Set_Trigger("Attack");
  Run(1);
  EXPECT_EQ(Calls_Of(animator), (std::vector<std::string>{"Hit"}));
}

TEST_F(Animator_Test, An_Event_That_Switches_The_State_Ends_That_States_Events) {
  Animator& animator = Make_Animator();
  animator.Play("Dance");
  // One step carries Dance past all three of its events, at 0.1, 0.5 and 0.75. The second one
  // plays Idle, so the third must not be called.
  World.Step_Frame(0.9f);
  EXPECT_EQ(Calls_Of(animator), (std::vector<std::string>{"Back_To_Idle"})) << "Step_Left at 0.75 belongs to Dance";
  EXPECT_EQ(animator.Current_State_Name(0), "Idle");
}

TEST_F(Animator_Test, Events_Skip_Disabled_Components_And_Warn_Once_When_None_Offers) {
  Animator& animator = Make_Animator();
  // Only the recorder is disabled; the animator on the same object keeps playing and reaching
  // events.
  animator.Object().Get_Component<Event_Recorder>()->Set_Enabled(false);
  animator.Set_Bool("Walk", true);
  animator.Play("Walk");
  Run(1);
  EXPECT_TRUE(Calls_Of(animator).empty());
  const std::string warning =
      "Animator on \"Hero\": no live component of the object offers the event operation \"Step_Left\"";
  EXPECT_EQ(World.Log().Count(warning), 1);
  // Another full cycle reaches Step_Left again, and the count must stay at one.
  Run(1);
  EXPECT_EQ(World.Log().Count(warning), 1);
}

// Every parameter type is moved off its default first. No frame runs before the reset, so the
// trigger is still waiting when it is cleared.
TEST_F(Animator_Test, Reset_Parameters_Restores_Every_Default) {
  Animator& animator = Make_Animator();
  animator.Set_Bool("Walk", true);
  animator.Set_Float("Walk_Speed", 3);
  animator.Set_Integer("Mood", 7);
  animator.Set_Trigger("Attack");
  animator.Reset_Parameters();
  EXPECT_FALSE(animator.Get_Bool("Walk"));
  EXPECT_FLOAT_EQ(animator.Get_Float("Walk_Speed"), 1);
  EXPECT_EQ(animator.Get_Integer("Mood"), 2);
  EXPECT_EQ(Entries_Into(animator, "Attack", 0.5f), 0) << "the trigger was cleared";
}

TEST_F(Animator_Test, Unknown_Parameters_And_Other_Types_Are_Ignored_With_One_Warning_A_Name) {
  Animator& animator = Make_Animator();
  animator.Set_Bool("Run", true);
  animator.Set_Bool("Run", true);
  animator.Set_Float("Walk", 1);
  animator.Set_Trigger("Walk");
  // An integer isn't converted for a Float parameter: Walk_Speed still reads 1 below. Reads of a
  // missing name or of another type give zero or false.
  animator.Set_Integer("Walk_Speed", 5);
  EXPECT_FLOAT_EQ(animator.Get_Float("Nothing"), 0);
  EXPECT_FALSE(animator.Get_Bool("Attack"));
  Run(0.5f);
  EXPECT_EQ(animator.Current_State_Name(0), "Idle");
  EXPECT_FALSE(animator.Get_Bool("Walk"));
  EXPECT_FLOAT_EQ(animator.Get_Float("Walk_Speed"), 1);
  EXPECT_EQ(World.Log().Count("Animator on \"Hero\": no parameter \"Run\"; ignored"), 1);
  EXPECT_EQ(World.Log().Count("Animator on \"Hero\": \"Walk\" is a Bool parameter, not a Float; ignored"), 1);
}

// Without a controller there are no layers, so reads give an empty name and a finished transition,
// and setting a parameter or stepping frames must still work.
TEST_F(Animator_Test, A_Controller_That_Cannot_Be_Read_Leaves_A_Harmless_Animator) {
  Engine::Scene_Object& object = World.Create_Object("Prop");
  Animator& animator = object.Add_Component<Animator>();
  EXPECT_FALSE(animator.Set_Controller("Absent"));
  EXPECT_TRUE(World.Log().Contains("Animator on \"Prop\": " + (Content.Root() / "animators" / "Absent.json").string()));
  EXPECT_EQ(animator.Controller(), nullptr);
  EXPECT_EQ(animator.Layer_Count(), 0);
  EXPECT_FALSE(animator.Play("Idle"));
  animator.Set_Bool("Walk", true);
  Run(0.1f);
  EXPECT_EQ(animator.Current_State_Name(0), "");
  EXPECT_FLOAT_EQ(animator.Transition_Progress(0), 1);
}

TEST_F(Animator_Test, Reads_Its_Controller_From_A_Scene_And_Shares_It) {
  Content.Write("scenes/Stage.json", R"({"Objects": [
    {"Name": "First", "Components": [{"Class": "Animator", "Controller": "Test"}]},
    {"Name": "Second", "Components": [{"Class": "Animator", "Controller": "Test"}]}
  ]})");
  std::string error;
  Engine::Scene* scene = World.Load_Scene("Stage", error);
  ASSERT_TRUE(scene) << error;
  Animator* first = scene->Root(0)->Get_Component<Animator>();
  Animator* second = scene->Root(1)->Get_Component<Animator>();
  ASSERT_TRUE(first && second);
  ASSERT_NE(first->Controller(), nullptr);
  // The same pointer in both animators, and one cache entry, show that the file was loaded once
  // for the two.
  EXPECT_EQ(first->Controller(), second->Controller());
  EXPECT_EQ(first->Current_State_Name(0), "Idle");
  EXPECT_EQ(World.Animations().Cached_Count(), 1u);

  // Both animators go with the scene, so first and second must not be used from here on. The cache
  // can drop the controller once nothing uses it.
  World.Unload_Scene(*scene);
  World.Step_Frame(Frame);
  World.Release_Unused_Assets();
  EXPECT_EQ(World.Animations().Cached_Count(), 0u);
}

}  // namespace
