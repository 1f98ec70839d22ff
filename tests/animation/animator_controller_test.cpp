/*
 * Tests how animator controllers are read from JSON files, refused and cached. The fixture writes
 * a file into temporary content and asks the runtime's animation library for it by name, getting
 * either a controller or null with a message in Error. One test reads a full file and checks
 * defaults and resolved indices; a parameterized suite patches one valid base file into many
 * faulty ones and checks where each message points and what it says. The last tests cover unusable
 * names and files, the count of further problems, and the lifetime of cached controllers.
 */
#include "engine/animation/animator_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_library.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "support/temp_content.h"

namespace {

using Engine::Json;

// Valid, and small enough that each refusal case below changes one thing in it.
const char* const Base_Controller = R"({
  "Parameters": [
    {"Name": "Walk", "Type": "Bool"},
    {"Name": "Speed", "Type": "Float", "Default": 1},
    {"Name": "Jump", "Type": "Trigger"},
    {"Name": "Count", "Type": "Int"}
  ],
  "Layers": [{
    "Name": "Base", "Default_State": "Idle",
    "States": [
      {"Name": "Idle", "Length": 1, "Loop": true},
      {"Name": "Walk", "Length": 0.5, "Loop": true, "Speed_Parameter": "Speed",
       "Events": [{"Time": 0.5, "Operation": "Step"}]}
    ],
    "Transitions": [{"From": "Idle", "To": "Walk", "Conditions": [{"Parameter": "Walk", "Mode": "If"}]}]
  }]
})";

// GoogleTest builds a new fixture object for each test and each parameter, so the cache starts
// empty and the name "Bad" can be reused by every refusal case.
class Controller_Files : public testing::Test {
 protected:
  // The controller `name` after writing `text` as its file.
  std::shared_ptr<const Engine::Animator_Controller> Load(const std::string& name, const std::string& text) {
    // The file has to exist before the library is asked, as the call below is what reads it. A
    // refusal comes back as null with the reason in Error.
    Content.Write("animators/" + name + ".json", text);
    return World.Animations().Controller(name, Error);
  }
  std::string File_Of(const std::string& name) const {
    return (Content.Root() / "animators" / (name + ".json")).string();
  }

  Kelvar_Test::Temp_Content Content;
  // Built from Content's root, so Content must stay declared above it: members are initialised in
  // the order of declaration and destroyed in reverse, which also keeps the files in place while
  // the runtime shuts down.
  Engine::Runtime World{Content.Root()};
  std::string Error;
};

TEST_F(Controller_Files, Reads_Every_Field_Fills_Defaults_And_Resolves_Names) {
  // The top-level "Comment" key has to be accepted here, although the Unknown_Key case below
  // expects other unknown keys to be refused. Events and transitions are listed out of their final
  // order on purpose, so that the sorting shows.
  auto controller = Load("Full", R"({
    "Comment": "for the test",
    "Parameters": [
      {"Name": "Walk", "Type": "Bool", "Default": true},
      {"Name": "Speed", "Type": "Float", "Default": 1.5},
      {"Name": "Jump", "Type": "Trigger"},
      {"Name": "Count", "Type": "Int", "Default": 3}
    ],
    "Layers": [
      {"Name": "Base", "Default_State": "Run",
       "States": [
         {"Name": "Idle", "Length": 2},
         {"Name": "Run", "Length": 0.5, "Loop": true, "Speed": 2, "Speed_Parameter": "Speed",
          "Events": [{"Time": 0.75, "Operation": "Late"}, {"Time": 0.25, "Operation": "Early"}]}
       ],
       "Transitions": [
         {"From": "Idle", "To": "Run", "Conditions": [{"Parameter": "Count", "Mode": "Equals", "Threshold": 2}]},
         {"From": "Any", "To": "Idle", "Conditions": [{"Parameter": "Jump", "Mode": "If"}],
          "Has_Exit_Time": true, "Exit_Time": 0.5, "Duration": 0.2}
       ]},
      {"Name": "Upper", "Weight": 0.25, "Default_State": "Rest", "States": [{"Name": "Rest", "Length": 1}]}
    ]
  })");
  ASSERT_TRUE(controller) << Error;
  EXPECT_EQ(controller->Name, "Full");
  ASSERT_EQ(controller->Parameters.size(), 4u);
  EXPECT_TRUE(controller->Parameters[0].Default.Bool);
  EXPECT_FLOAT_EQ(controller->Parameters[1].Default.Float, 1.5f);
  EXPECT_EQ(controller->Parameters[2].Type, Engine::e_Animator_Parameter_Type::Trigger);
  EXPECT_EQ(controller->Parameters[3].Default.Int, 3);

  ASSERT_EQ(controller->Layers.size(), 2u);
  const Engine::Animation_Layer& base = controller->Layers[0];
  EXPECT_FLOAT_EQ(base.Weight, 1) << "weight defaults to full";
  // "Run" is the second state of the layer, so its name resolves to index 1; a default left at 0
  // would fail here.
  EXPECT_EQ(base.Default_State_Index, 1);
  const Engine::Animation_State& idle = base.States[0];
  EXPECT_FALSE(idle.Loop);
  EXPECT_FLOAT_EQ(idle.Speed, 1);
  // -1 stands for a state that names no speed parameter.
  EXPECT_EQ(idle.Speed_Parameter_Index, -1);
  const Engine::Animation_State& run = base.States[1];
  // "Speed" is the second entry of Parameters, hence 1.
  EXPECT_EQ(run.Speed_Parameter_Index, 1);
  ASSERT_EQ(run.Events.size(), 2u);
  // The file lists Late at 0.75 before Early at 0.25.
  EXPECT_EQ(run.Events[0].Operation, "Early") << "events are kept in time order";

  ASSERT_EQ(base.Transitions.size(), 2u);
  // This one is second in the file, after the transition from Idle. Conditions and timings must
  // move along with it, which the checks below confirm.
  const Engine::Animation_Transition& any = base.Transitions[0];
  EXPECT_EQ(any.From_State, Engine::Any_State) << "transitions from Any come first";
  EXPECT_EQ(any.To_State, 0);
  // "Jump" is the third parameter, hence index 2.
  EXPECT_EQ(any.Conditions[0].Parameter_Index, 2);
  EXPECT_FLOAT_EQ(any.Exit_Time, 0.5f);
  EXPECT_FLOAT_EQ(any.Duration, 0.2f);
  const Engine::Animation_Transition& plain = base.Transitions[1];
  EXPECT_EQ(plain.From_State, 0);
  EXPECT_FALSE(plain.Has_Exit_Time);
  // The exit time is filled with 1 even though the transition does not use one, so Has_Exit_Time
  // is what tells the two cases apart.
  EXPECT_FLOAT_EQ(plain.Exit_Time, 1);
  EXPECT_FLOAT_EQ(plain.Duration, 0);
  EXPECT_FLOAT_EQ(controller->Layers[1].Weight, 0.25f);
}

struct Refusal_Case {
  // Becomes part of the test's name, so it must be unique in the suite and hold just letters,
  // digits and underscores.
  std::string Label;
  std::string Patch;    // a JSON patch applied to Base_Controller
  std::string Field;    // the field the message must name (empty: the file itself)
  std::string Problem;  // and what it must say is wrong
};

// Controller_Files already derives from testing::Test, so the parameter interface alone is added
// to it.
class Controller_Refusal : public Controller_Files, public testing::WithParamInterface<Refusal_Case> {};

TEST_P(Controller_Refusal, Names_The_File_And_The_Field) {
  const Refusal_Case& fault = GetParam();
  // The base text is parsed anew for each case and patched as a copy, so no case sees the changes
  // of another.
  const Json text = Json::parse(Base_Controller).patch(Json::parse(fault.Patch));
  EXPECT_FALSE(Load("Bad", text.dump()));
  // For the field Layers[0].Weight the message must begin with the path of Bad.json, then ":
  // Layers[0].Weight: ". With an empty field it must begin with the path and ": " alone. Finding
  // the text at position 0 makes this a test of the start, while the problem may stand anywhere in
  // the message.
  const std::string place = File_Of("Bad") + ": " + (fault.Field.empty() ? "" : fault.Field + ": ");
  EXPECT_EQ(Error.rfind(place, 0), 0u) << Error;
  EXPECT_NE(Error.find(fault.Problem), std::string::npos) << Error;
}

// These are JSON Pointer paths for the patches. The expected fields use the loader's own notation,
// so "/Layers/0/States" here matches "Layers[0].States" there.
const std::string States = "/Layers/0/States";
const std::string Transition = "/Layers/0/Transitions/0";

// The value is pasted in as raw JSON, so a string brings its own quotes: path "/Layers" with value
// "{}" gives [{"op": "replace", "path": "/Layers", "value": {}}]. The target must already exist in
// the base file; an empty path replaces the whole document.
std::string Replace(const std::string& path, const std::string& value) {
  return R"([{"op": "replace", "path": ")" + path + R"(", "value": )" + value + "}]";
}
// For fields the base file leaves out, such as a layer's Weight, where a replace would fail for
// want of a target. Adding a member that exists overwrites it.
std::string Add(const std::string& path, const std::string& value) {
  return R"([{"op": "add", "path": ")" + path + R"(", "value": )" + value + "}]";
}
// Removing an array element keeps the array: taking away "/Conditions/0" leaves an empty
// Conditions list, not a missing one.
std::string Remove(const std::string& path) { return R"([{"op": "remove", "path": ")" + path + R"("}])"; }

// Each case should leave one fault, or the first message may point elsewhere. That is why
// Comparison_Without_Threshold swaps the whole condition: the base one tests a Bool, and its mode
// would be refused first. If_On_A_Float changes the parameter alone, yet the field blamed is Mode,
// since If is what no longer fits. When a name occurs twice, the later entry is blamed, as in
// Parameters[1].Name. The last argument names each test after its Label.
INSTANTIATE_TEST_SUITE_P(
    Bad_Files, Controller_Refusal,
    testing::Values(
        Refusal_Case{"Not_An_Object", Replace("", "[]"), "", "one JSON object"},
        Refusal_Case{"Unknown_Key", Add("/Layer", "[]"), "", "unknown field \"Layer\""},
        Refusal_Case{"No_Layers", Remove("/Layers"), "Layers", "missing"},
        Refusal_Case{"Layers_Not_An_Array", Replace("/Layers", "{}"), "Layers", "expected an array"},
        Refusal_Case{"Empty_Layers", Replace("/Layers", "[]"), "Layers", "at least one layer"},
        Refusal_Case{"Unknown_Type", Replace("/Parameters/0/Type", "\"Boolean\""), "Parameters[0].Type",
                     "unknown value \"Boolean\""},
        Refusal_Case{"No_Type", Remove("/Parameters/0/Type"), "Parameters[0].Type", "missing"},
        Refusal_Case{"Bool_Default_Number", Add("/Parameters/0/Default", "1"), "Parameters[0].Default",
                     "expected true or false"},
        Refusal_Case{"Int_Default_Fraction", Add("/Parameters/3/Default", "1.5"), "Parameters[3].Default",
                     "expected an integer"},
        Refusal_Case{"Trigger_Default", Add("/Parameters/2/Default", "false"), "Parameters[2].Default",
                     "a trigger has no default"},
        Refusal_Case{"Parameter_Twice", Replace("/Parameters/1/Name", "\"Walk\""), "Parameters[1].Name",
                     "parameter \"Walk\" is already defined"},
        Refusal_Case{"Weight_Above_One", Add("/Layers/0/Weight", "2"), "Layers[0].Weight", "from 0 to 1, got 2"},
        Refusal_Case{"Unknown_Default_State", Replace("/Layers/0/Default_State", "\"Run\""), "Layers[0].Default_State",
                     "no state \"Run\" in layer \"Base\""},
        Refusal_Case{"No_States", Replace(States, "[]"), "Layers[0].States", "at least one state"},
        Refusal_Case{"Misspelt_State_Key", Add(States + "/0/Lenght", "1"), "Layers[0].States[0]",
                     "unknown field \"Lenght\""},
        Refusal_Case{"No_Length", Remove(States + "/0/Length"), "Layers[0].States[0].Length", "missing"},
        Refusal_Case{"Zero_Length", Replace(States + "/0/Length", "0"), "Layers[0].States[0].Length",
                     "more than 0 seconds"},
        Refusal_Case{"Loop_As_Text", Replace(States + "/0/Loop", "\"yes\""), "Layers[0].States[0].Loop",
                     "expected true or false"},
        Refusal_Case{"Negative_Speed", Add(States + "/0/Speed", "-1"), "Layers[0].States[0].Speed", "at least 0"},
        Refusal_Case{"State_Twice", Replace(States + "/1/Name", "\"Idle\""), "Layers[0].States[1].Name",
                     "state \"Idle\" is already defined"},
        Refusal_Case{"State_Named_Any", Replace(States + "/1/Name", "\"Any\""), "Layers[0].States[1].Name",
                     "\"Any\" is kept"},
        Refusal_Case{"Unknown_Speed_Parameter", Replace(States + "/1/Speed_Parameter", "\"Fast\""),
                     "Layers[0].States[1].Speed_Parameter", "no parameter \"Fast\""},
        Refusal_Case{"Bool_Speed_Parameter", Replace(States + "/1/Speed_Parameter", "\"Walk\""),
                     "Layers[0].States[1].Speed_Parameter", "the speed takes a Float"},
        Refusal_Case{"Event_Time_Above_One", Replace(States + "/1/Events/0/Time", "1.5"),
                     "Layers[0].States[1].Events[0].Time", "from 0 to 1"},
        Refusal_Case{"Event_Without_Operation", Remove(States + "/1/Events/0/Operation"),
                     "Layers[0].States[1].Events[0].Operation", "missing"},
        Refusal_Case{"Unknown_From", Replace(Transition + "/From", "\"Run\""), "Layers[0].Transitions[0].From",
                     "no state \"Run\""},
        Refusal_Case{"To_Any", Replace(Transition + "/To", "\"Any\""), "Layers[0].Transitions[0].To", "not \"Any\""},
        Refusal_Case{"Neither_Condition_Nor_Exit_Time", Remove(Transition + "/Conditions/0"),
                     "Layers[0].Transitions[0]", "needs conditions, an exit time or both"},
        Refusal_Case{"Negative_Duration", Add(Transition + "/Duration", "-0.5"), "Layers[0].Transitions[0].Duration",
                     "at least 0, got -0.5"},
        Refusal_Case{"Unknown_Condition_Parameter", Replace(Transition + "/Conditions/0/Parameter", "\"Wlak\""),
                     "Layers[0].Transitions[0].Conditions[0].Parameter", "no parameter \"Wlak\""},
        Refusal_Case{"Unknown_Mode", Replace(Transition + "/Conditions/0/Mode", "\"Bigger\""),
                     "Layers[0].Transitions[0].Conditions[0].Mode", "unknown value \"Bigger\""},
        Refusal_Case{"Comparison_On_A_Bool", Replace(Transition + "/Conditions/0/Mode", "\"Greater\""),
                     "Layers[0].Transitions[0].Conditions[0].Mode",
                     "mode Greater does not test the Bool parameter \"Walk\" (use If, If_Not)"},
        Refusal_Case{"If_On_A_Float", Replace(Transition + "/Conditions/0/Parameter", "\"Speed\""),
                     "Layers[0].Transitions[0].Conditions[0].Mode", "(use Greater, Less)"},
        Refusal_Case{"Comparison_Without_Threshold",
                     Replace(Transition + "/Conditions/0", R"({"Parameter": "Speed", "Mode": "Less"})"),
                     "Layers[0].Transitions[0].Conditions[0].Threshold", "missing"},
        Refusal_Case{
            "Int_Equals_A_Fraction",
            Replace(Transition + "/Conditions/0", R"({"Parameter": "Count", "Mode": "Equals", "Threshold": 1.5})"),
            "Layers[0].Transitions[0].Conditions[0].Threshold", "whole numbers only"}),
    [](const testing::TestParamInfo<Refusal_Case>& info) { return info.param.Label; });

TEST_F(Controller_Files, Refuses_Unreadable_Missing_And_Unsafe_Names) {
  // The text stops inside the array, so it is not JSON at all, and the message still has to start
  // with the file's path.
  EXPECT_FALSE(Load("Broken", "{\"Layers\": ["));
  EXPECT_EQ(Error.rfind(File_Of("Broken") + ": ", 0), 0u) << Error;

  // No such file was written. The path may stand anywhere in this message, not just at its start.
  EXPECT_FALSE(World.Animations().Controller("Absent", Error));
  EXPECT_NE(Error.find(File_Of("Absent")), std::string::npos) << Error;

  // This path leads back to the Broken file written above, so the file does exist; the expected
  // message shows that the name itself is refused, for holding a path.
  EXPECT_FALSE(World.Animations().Controller("../animators/Broken", Error));
  EXPECT_NE(Error.find("not a plain controller name"), std::string::npos) << Error;
  EXPECT_EQ(World.Animations().Cached_Count(), 0u) << "refused files are not cached";
}

TEST_F(Controller_Files, Counts_Every_Problem_After_The_First) {
  // Lengths must be more than 0, so -1 and 0 are two separate faults. The message is to name the
  // first one, States[0], and add the other as "(and 1 more)" without dropping it.
  const Json text = Json::parse(Base_Controller)
                        .patch(Json::parse(R"([{"op": "replace", "path": "/Layers/0/States/0/Length", "value": -1},
                                               {"op": "replace", "path": "/Layers/0/States/1/Length", "value": 0}])"));
  EXPECT_FALSE(Load("Bad", text.dump()));
  EXPECT_NE(Error.find("States[0].Length"), std::string::npos) << Error;
  EXPECT_NE(Error.find("(and 1 more)"), std::string::npos) << Error;
}

TEST_F(Controller_Files, Shares_One_Copy_Until_Nothing_Holds_It) {
  auto first = Load("Shared", Base_Controller);
  ASSERT_TRUE(first) << Error;
  // The same pointer, not just an equal controller. The returned temporary ends with this
  // statement, which leaves `first` as the one holder in the test.
  EXPECT_EQ(World.Animations().Controller("Shared", Error), first);
  World.Animations().Release_Unused();
  EXPECT_EQ(World.Animations().Cached_Count(), 1u) << "still held";
  // With the last holder outside the cache gone, the next Release_Unused may drop the entry.
  // Letting go alone is not what is tested: the count is read after the release.
  first.reset();
  World.Animations().Release_Unused();
  EXPECT_EQ(World.Animations().Cached_Count(), 0u);
}

}  // namespace
