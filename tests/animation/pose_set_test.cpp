// Pose sets: what a move is worth over a state's time, how a bad file is told where it
// is wrong, and how controllers name and share them.
#include "engine/animation/pose_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/animation_library.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "support/temp_content.h"

namespace {

using Engine::Json;

// Valid, and small enough that each refusal case below changes one thing in it.
const char* const Base_Poses = R"({
  "Limbs": ["Body", "Arm", "Hand"],
  "Carried": [{"Limb": "Hand", "By": "Arm"}],
  "States": [
    {"State": "Wave", "Time": "Cycle", "Moves": [
      {"Limb": "Arm", "Channel": "Turn_Z", "Scale": 40, "Wave": "Sine"},
      {"Limb": "Arm", "Channel": "Turn_Z", "Scale": 10},
      {"Limb": "Body", "Channel": "Turn_X", "Keys": [[0, 0], [0.5, 20], [1, 0]]},
      {"Channel": "Offset_Y", "Scale": 0.1, "Wave": "Abs_Sine"}
    ]},
    {"State": "Reach", "Time": "Once", "Moves": [
      {"Limb": "Arm", "Channel": "Turn_X", "Keys": [[0.2, 0], [0.6, -90]],
       "Parameter": "Reach", "Parameter_Range": [0.5, 2]}
    ]}
  ]
})";

// Fixes the file label for tests without a file on disk. Refusal messages are expected to begin
// with "poses/Test.json: ".
std::optional<Engine::Pose_Set> Read(const Json& json, std::string& error) {
  return Engine::Read_Pose_Set(json, "poses/Test.json", "Test", error);
}

// Answers 1 for any name, the neutral factor, for poses whose moves name no parameter.
float No_Parameter(std::string_view) { return 1; }

TEST(Pose_Set, A_Move_Is_Scale_Times_Eased_Keys_Times_Wave_Times_The_Clamped_Parameter) {
  struct Case {
    // Leaves out Limb and Channel, which the loop fills in, so each row shows just the fields that
    // shape the value.
    const char* Move;
    float Time;
    // Passed to every row but without effect where the move names no parameter.
    float Parameter;
    float Expected;
  };
  // Easing follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, which gives 1.5625
  // between keys 0 and 10. The row joining Scale 2, the same easing and a sine at its peak gives 2
  // * 0.15625 * 1 = 0.3125. Waves count in cycles, so frequency 2 at 0.125 is a quarter turn, the
  // peak. A parameter of 3 is clamped to 2 and makes 4 * 2 = 8, while without a range 30 passes
  // whole and makes 120.
  const Case cases[] = {
      {R"({"Scale": 3})", 0.7f, 1, 3},
      {R"({"Keys": [[0, 0], [1, 10]]})", 0.5f, 1, 5},
      {R"({"Keys": [[0, 0], [1, 10]]})", 0.25f, 1, 1.5625f},  // eased, not 2.5
      {R"({"Keys": [[0.2, 4], [0.6, 8]]})", 0, 1, 4},         // held before the first key
      {R"({"Keys": [[0.2, 4], [0.6, 8]]})", 0.9f, 1, 8},      // and after the last
      {R"({"Keys": [[0.5, 7]]})", 0.1f, 1, 7},
      {R"({"Scale": 2, "Wave": "Sine", "Frequency": 2})", 0.125f, 1, 2},
      {R"({"Scale": 2, "Wave": "Sine"})", 0.75f, 1, -2},
      {R"({"Scale": 2, "Wave": "Abs_Sine"})", 0.75f, 1, 2},
      {R"({"Scale": 2, "Keys": [[0, 0], [1, 1]], "Wave": "Sine"})", 0.25f, 1, 0.3125f},
      {R"({"Scale": 4, "Parameter": "P", "Parameter_Range": [0.5, 2]})", 0, 3, 8},
      {R"({"Scale": 4, "Parameter": "P", "Parameter_Range": [0.5, 2]})", 0, 0.1f, 2},
      {R"({"Scale": 4, "Parameter": "P"})", 0, 30, 120},
  };
  for (const Case& c : cases) {
    Json move = Json::parse(c.Move);
    // A move without a Channel is refused, and one without a Limb would mean the whole figure,
    // which cannot turn.
    move["Limb"] = "Arm";
    move["Channel"] = "Turn_X";
    // Braced pairs that start with a string become a JSON object and other lists become arrays, so
    // the additional braces are what make States and Moves arrays of one element.
    Json file = {{"Limbs", {"Arm"}}, {"States", {{{"State", "S"}, {"Time", "Once"}, {"Moves", {move}}}}}};
    std::string error;
    auto set = Read(file, error);
    ASSERT_TRUE(set) << error;
    // Calls the move directly, so the time is used as given. Turning cycles into a fraction or
    // holding at the end is left to Pose_Of.
    EXPECT_NEAR(set->States[0].Moves[0].Value(c.Time, c.Parameter), c.Expected, 1e-5) << c.Move << " at " << c.Time;
  }
}

TEST(Pose_Set, A_Pose_Adds_The_Moves_Of_Each_Limb_Over_Its_Kind_Of_Time) {
  std::string error;
  auto set = Read(Json::parse(Base_Poses), error);
  ASSERT_TRUE(set) << error;
  // Points into set, as do the results of the other lookups, so set has to outlive them.
  const Engine::State_Pose& wave = *set->Find_State("Wave");
  const int arm = set->Find_Limb("Arm"), body = set->Find_Limb("Body"), hand = set->Find_Limb("Hand");

  // A cycle reads the fraction of the current cycle: 2.25 cycles is a quarter of one.
  Engine::Limb_Pose arm_pose = wave.Pose_Of(arm, 2.25f, No_Parameter);
  // A quarter cycle puts the sine at its peak: 40 * 1 from the first move plus the constant 10
  // from the second.
  EXPECT_NEAR(arm_pose.Angles.z, 50, 1e-4) << "the moves of one channel add up";
  EXPECT_NEAR(wave.Pose_Of(body, 2.5f, No_Parameter).Angles.x, 20, 1e-4);
  Engine::Limb_Pose hand_pose = wave.Pose_Of(hand, 2.25f, No_Parameter);
  EXPECT_EQ(hand_pose.Angles.Magnitude() + hand_pose.Offset.Magnitude(), 0) << "a limb without moves stands still";
  // At three quarters the sine is -1, and Abs_Sine makes it 1, so the offset is the full 0.1.
  EXPECT_NEAR(wave.Pose_Of(Engine::Whole_Figure, 0.75f, No_Parameter).Offset.y, 0.1f, 1e-6);
  EXPECT_EQ(arm_pose.Offset.y, 0) << "moves of the whole figure are not the limbs'";

  // Once runs from 0 to 1 and holds; the parameter comes from the animator by name.
  const Engine::State_Pose& reach = *set->Find_State("Reach");
  // Any other name gets 0, which the range would raise to 0.5. Asking for the wrong parameter
  // would thus give -45 instead of -90.
  auto reach_parameter = [](std::string_view name) { return name == "Reach" ? 1.0f : 0.0f; };
  // Time 3 is held at 1, past the last key at 0.6. Time -1 is held at 0, before the first key at
  // 0.2, and gives that key's 0.
  EXPECT_NEAR(reach.Pose_Of(arm, 3, reach_parameter).Angles.x, -90, 1e-4);
  EXPECT_NEAR(reach.Pose_Of(arm, -1, reach_parameter).Angles.x, 0, 1e-4);

  // The carrier is available as a limb index, so callers need not look up its name again. A limb
  // that nothing carries yields null.
  EXPECT_EQ(set->Carry_Of(hand)->By_Index, arm);
  EXPECT_EQ(set->Carry_Of(arm), nullptr);
  EXPECT_EQ(set->Find_State("Absent"), nullptr);
}

struct Refusal_Case {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  std::string Label;
  std::string Patch;    // a JSON patch applied to Base_Poses
  std::string Field;    // the field the message must name (empty: the file itself)
  std::string Problem;  // and what it must say is wrong
};

// Empty because it exists to bind the parameter type that TEST_P and the table below use.
class Pose_Refusal : public testing::TestWithParam<Refusal_Case> {};

TEST_P(Pose_Refusal, Names_The_File_And_The_Field) {
  const Refusal_Case& fault = GetParam();
  std::string error;
  // patch returns a changed copy, and the base is parsed anew for each case, so no case sees
  // another's change.
  EXPECT_FALSE(Read(Json::parse(Base_Poses).patch(Json::parse(fault.Patch)), error));
  // For the field "Limbs[3]" the message must begin "poses/Test.json: Limbs[3]: ". With an empty
  // field the problem follows the file directly.
  const std::string place = "poses/Test.json: " + (fault.Field.empty() ? "" : fault.Field + ": ");
  // Searching backwards from position 0 can match only at the very start, which makes this a test
  // for a prefix.
  EXPECT_EQ(error.rfind(place, 0), 0u) << error;
  EXPECT_NE(error.find(fault.Problem), std::string::npos) << error;
}

// Path of the first Wave move in JSON Pointer form. The messages name the same place as
// States[0].Moves[0].
const std::string Move = "/States/0/Moves/0";

// Each patch breaks one rule of the valid base, so the refusal can be traced to that rule. A path
// ending in "/-" appends: the fourth limb is reported as Limbs[3]. Setting the second key's time
// to 1 gives times 0, 1, 1, so equal neighbours are refused as well as falling ones. Removing the
// Limb of a Turn_Z move makes it a move of the whole figure, and the complaint then names the
// Channel, not the Limb. Rows using Move are escaped strings because the path is joined in.
INSTANTIATE_TEST_SUITE_P(
    Table, Pose_Refusal,
    testing::Values(
        Refusal_Case{"Unknown_Key", R"([{"op": "add", "path": "/Limb", "value": 1}])", "", "unknown field \"Limb\""},
        Refusal_Case{"No_Limbs", R"([{"op": "remove", "path": "/Limbs"}])", "Limbs", "missing"},
        Refusal_Case{"Limb_Named_Twice", R"([{"op": "add", "path": "/Limbs/-", "value": "Arm"}])", "Limbs[3]",
                     "already named"},
        Refusal_Case{"Carried_By_An_Unknown_Limb", R"([{"op": "replace", "path": "/Carried/0/By", "value": "Leg"}])",
                     "Carried[0].By", "no limb \"Leg\""},
        Refusal_Case{"Carried_By_Itself", R"([{"op": "replace", "path": "/Carried/0/By", "value": "Hand"}])",
                     "Carried[0].By", "not carried by itself"},
        Refusal_Case{"Carried_Twice",
                     R"([{"op": "add", "path": "/Carried/-", "value": {"Limb": "Hand", "By": "Body"}}])",
                     "Carried[1].Limb", "carried twice"},
        Refusal_Case{"State_Posed_Twice", R"([{"op": "replace", "path": "/States/1/State", "value": "Wave"}])",
                     "States[1].State", "posed twice"},
        Refusal_Case{"No_Time", R"([{"op": "remove", "path": "/States/0/Time"}])", "States[0].Time", "missing"},
        Refusal_Case{"Unknown_Time", R"([{"op": "replace", "path": "/States/0/Time", "value": "Loop"}])",
                     "States[0].Time", "unknown value \"Loop\""},
        Refusal_Case{"No_Channel", "[{\"op\": \"remove\", \"path\": \"" + Move + "/Channel\"}]",
                     "States[0].Moves[0].Channel", "missing"},
        Refusal_Case{"Unknown_Limb", "[{\"op\": \"replace\", \"path\": \"" + Move + "/Limb\", \"value\": \"Leg\"}]",
                     "States[0].Moves[0].Limb", "no limb \"Leg\""},
        Refusal_Case{"Turning_The_Whole_Figure", "[{\"op\": \"remove\", \"path\": \"" + Move + "/Limb\"}]",
                     "States[0].Moves[0].Channel", "offsets only"},
        Refusal_Case{"Keys_Out_Of_Order", R"([{"op": "replace", "path": "/States/0/Moves/2/Keys/1/0", "value": 1}])",
                     "States[0].Moves[2].Keys", "key times must rise"},
        Refusal_Case{"No_Keys", R"([{"op": "replace", "path": "/States/0/Moves/2/Keys", "value": []}])",
                     "States[0].Moves[2].Keys", "at least one key"},
        Refusal_Case{"A_Key_Of_Three_Numbers",
                     R"([{"op": "replace", "path": "/States/0/Moves/2/Keys/0", "value": [0, 1, 2]}])",
                     "States[0].Moves[2].Keys[0]", "expected an array of 2 numbers"},
        Refusal_Case{"No_Frequency", "[{\"op\": \"add\", \"path\": \"" + Move + "/Frequency\", \"value\": 0}]",
                     "States[0].Moves[0].Frequency", "must be above 0"},
        Refusal_Case{"Range_Upside_Down",
                     R"([{"op": "replace", "path": "/States/1/Moves/0/Parameter_Range", "value": [2, 0.5]}])",
                     "States[1].Moves[0].Parameter_Range", "[lowest, highest]"}),
    [](const testing::TestParamInfo<Refusal_Case>& info) { return info.param.Label; });

class Pose_Files : public testing::Test {
 protected:
  // Has to come before World, whose initializer needs the root. Files may be written after World
  // exists, as they are read when asked for.
  Kelvar_Test::Temp_Content Content;
  Engine::Runtime World{Content.Root()};
  std::string Error;
};

TEST_F(Pose_Files, A_Controller_Shares_The_Pose_Set_It_Names_And_Is_Refused_Without_It) {
  const std::string controller = R"({"Poses": "Arms", "Layers": [{"Name": "Base", "Default_State": "Wave",
      "States": [{"Name": "Wave", "Length": 1, "Loop": true}]}]})";
  Content.Write("animators/First.json", controller);
  Content.Write("animators/Second.json", controller);
  Content.Write("animators/Lost.json", R"({"Poses": "Absent", "Layers": [{"Name": "Base", "Default_State": "Wave",
      "States": [{"Name": "Wave", "Length": 1}]}]})");
  Content.Write("poses/Arms.json", Base_Poses);

  auto first = World.Animations().Controller("First", Error);
  ASSERT_TRUE(first) << Error;
  ASSERT_TRUE(first->Poses);
  EXPECT_EQ(first->Poses->Name, "Arms");
  auto second = World.Animations().Controller("Second", Error);
  ASSERT_TRUE(second) << Error;
  // Compares pointers, so a second copy with equal contents would fail.
  EXPECT_EQ(first->Poses, second->Poses) << "one copy for every controller naming it";

  EXPECT_FALSE(World.Animations().Controller("Lost", Error));
  const std::string lost = (Content.Root() / "animators" / "Lost.json").string();
  // The message is nested: the controller's path and its Poses field come first, then the path of
  // the pose file that could not be read.
  EXPECT_EQ(Error.rfind(lost + ": Poses: ", 0), 0u) << Error;
  EXPECT_NE(Error.find((Content.Root() / "poses" / "Absent.json").string()), std::string::npos) << Error;

  // These two pointers keep the controllers in use, and the controllers in turn hold the pose set.
  // Both must be dropped first, and then one release has to free the controllers as well as the
  // set they held.
  first.reset();
  second.reset();
  World.Animations().Release_Unused();
  EXPECT_EQ(World.Animations().Cached_Count(), 0u) << "the pose set goes with the last controller naming it";
}

}  // namespace
