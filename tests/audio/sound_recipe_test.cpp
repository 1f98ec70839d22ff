/*
 * Checks how sound recipes are read from JSON text, from single files and from a folder. A result
 * holds either a recipe or an error, so the tests look at Recipe before they use its fields, and
 * read Error when there is none. The first tests compare fields, defaults and computed lengths; a
 * table of faulty texts then checks that each message opens with the file and the field and
 * describes the fault. The last tests read real files from a temporary folder, where a failure
 * must come back as a result too.
 */
#include "engine/audio/sound_recipe.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_content.h"

namespace {

using Engine::Parse_Sound_Recipe;

// A valid recipe with one field swapped in, so each refusal case shows only its fault.
std::string Recipe_With_Layer(const std::string& layer) {
  // The valid layer comes first, so the layer passed in is number 1, which is why the faults below
  // are reported under Layers[1]. The text is pasted in as it is, so it must be one complete JSON
  // value.
  return R"({"Layers": [{"Wave": "sine", "Start_Frequency": 440,
                           "Envelope": {"Attack": 0.01, "Decay": 0.1, "Release": 0.05}}, )" +
         layer + "]}";
}

// The first layer sets every optional field and the second sets none, so one parse shows both the
// values read and the defaults.
TEST(Sound_Recipe, Reads_Every_Field_And_Fills_Defaults) {
  const auto result = Parse_Sound_Recipe(R"({
        "Gain": 0.8,
        "Layers": [
          {"Wave": "noise", "Start_Frequency": 900, "End_Frequency": 300,
           "Envelope": {"Attack": 0.01, "Decay": 0.1, "Sustain_Level": 0.5, "Hold": 0.2, "Release": 0.3},
           "Gain": 0.4, "Start": 0.25, "Low_Pass_Cutoff": 1200, "Vibrato": {"Rate": 6, "Depth": 0.5}},
          {"Wave": "saw", "Start_Frequency": 220, "Envelope": {"Attack": 0, "Decay": 0.2, "Release": 0}}
        ]})",
                                         "Whoosh.json", "Whoosh");
  // Stops the test here when parsing fails, because the next line dereferences the recipe. The
  // error text then tells why.
  ASSERT_TRUE(result.Recipe) << result.Error;
  // A reference into the result, so the result has to stay alive as long as it is used.
  const Engine::Sound_Recipe& recipe = *result.Recipe;
  EXPECT_EQ(recipe.Name, "Whoosh");
  EXPECT_FLOAT_EQ(recipe.Gain, 0.8f);
  ASSERT_EQ(recipe.Layers.size(), 2u);

  const Engine::Sound_Layer& full = recipe.Layers[0];
  EXPECT_EQ(full.Wave, Engine::e_Sound_Wave::Noise);
  EXPECT_FLOAT_EQ(full.Start_Frequency, 900);
  EXPECT_FLOAT_EQ(full.End_Frequency, 300);
  EXPECT_FLOAT_EQ(full.Envelope.Sustain_Level, 0.5f);
  EXPECT_FLOAT_EQ(full.Envelope.Hold, 0.2f);
  // Attack, decay, hold and release add up: 0.01 + 0.1 + 0.2 + 0.3 = 0.61. The sustain level is a
  // loudness and adds no time.
  EXPECT_FLOAT_EQ(full.Envelope.Length(), 0.61f);
  EXPECT_FLOAT_EQ(full.Gain, 0.4f);
  EXPECT_FLOAT_EQ(full.Start, 0.25f);
  // Compared as an optional, so an unset cutoff fails the check as well as a wrong one.
  EXPECT_EQ(full.Low_Pass_Cutoff, 1200.0f);
  ASSERT_TRUE(full.Vibrato);
  EXPECT_FLOAT_EQ(full.Vibrato->Rate, 6);
  EXPECT_FLOAT_EQ(full.Vibrato->Depth, 0.5f);

  const Engine::Sound_Layer& plain = recipe.Layers[1];
  EXPECT_EQ(plain.Wave, Engine::e_Sound_Wave::Saw);
  EXPECT_FLOAT_EQ(plain.End_Frequency, 220) << "no sweep unless asked";
  EXPECT_FLOAT_EQ(plain.Gain, 1);
  EXPECT_FLOAT_EQ(plain.Start, 0);
  EXPECT_FLOAT_EQ(plain.Envelope.Sustain_Level, 0);
  EXPECT_FLOAT_EQ(plain.Envelope.Hold, 0);
  // Cutoff and vibrato are left unset rather than zero, so a reader can tell an absent effect from
  // one with a value.
  EXPECT_FALSE(plain.Low_Pass_Cutoff);
  EXPECT_FALSE(plain.Vibrato);

  // The first layer ends at 0.25 + 0.61 = 0.86 and the second at 0.2; the length is the later of
  // the two.
  EXPECT_FLOAT_EQ(recipe.Length(), 0.86f) << "the delayed first layer ends last";
}

TEST(Sound_Recipe, Reads_A_Loop_With_Notes_And_A_Swell) {
  // The first layer lasts 3 + 0 + 19 + 3 = 25 s, longer than the loop of 24 s, and is still
  // accepted: a loop's layers may ring past its end. It would be far too long for an effect
  // without a Loop_Length.
  const auto result = Parse_Sound_Recipe(R"({
        "Loop_Length": 24,
        "Layers": [
          {"Wave": "noise", "Start_Frequency": 400, "Envelope": {"Attack": 3, "Decay": 0, "Sustain_Level": 1,
           "Hold": 19, "Release": 3}, "Swell": {"Rate": 0.125, "Depth": 0.6, "Phase": 0.25}},
          {"Wave": "triangle", "Start_Frequency": 349.23, "Start": 1,
           "Envelope": {"Attack": 0.01, "Decay": 0.9, "Release": 0.2},
           "Swell": {"Rate": 2, "Depth": 0.1},
           "Notes": [{"At": 0, "Pitch": 7}, {"At": 23.5, "Pitch": -12, "Gain": 0.5}]}
        ]})",
                                         "Island.json", "Island");
  ASSERT_TRUE(result.Recipe) << result.Error;
  const Engine::Sound_Recipe& recipe = *result.Recipe;
  EXPECT_EQ(recipe.Loop_Length, 24.0f);
  ASSERT_EQ(recipe.Layers.size(), 2u);
  ASSERT_TRUE(recipe.Layers[0].Swell);
  EXPECT_FLOAT_EQ(recipe.Layers[0].Swell->Rate, 0.125f);
  EXPECT_FLOAT_EQ(recipe.Layers[0].Swell->Depth, 0.6f);
  EXPECT_FLOAT_EQ(recipe.Layers[0].Swell->Phase, 0.25f);
  // A layer without notes keeps an empty list; no note is made up for it.
  EXPECT_TRUE(recipe.Layers[0].Notes.empty());
  EXPECT_FLOAT_EQ(recipe.Layers[1].Swell->Phase, 0) << "a swell starts at its low point unless told";

  const auto& notes = recipe.Layers[1].Notes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_FLOAT_EQ(notes[0].Pitch, 7);
  // The first note leaves out its gain, which then counts as 1.
  EXPECT_FLOAT_EQ(notes[0].Gain, 1);
  EXPECT_FLOAT_EQ(notes[1].At, 23.5f);
  EXPECT_FLOAT_EQ(notes[1].Pitch, -12);
  EXPECT_FLOAT_EQ(notes[1].Gain, 0.5f);
  // Layer start, note time and envelope add up: 1 + 23.5 + 1.11 = 25.61. That is later than the
  // first layer's 25, and the length is not cut to the 24 s of the loop.
  EXPECT_FLOAT_EQ(recipe.Length(), 25.61f) << "the last note rings on past the loop's end";
}

// One faulty text with the message it must bring. The label becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct Refusal_Case {
  std::string Label;
  std::string Text;
  std::string Field;    // what the message must name; empty for a fault of the whole file
  std::string Problem;  // and the fault it must describe
};

class Sound_Recipe_Refusal : public testing::TestWithParam<Refusal_Case> {};

// Runs once for each case in the table below. The file name is only handed to the parser for its
// messages; no such file is opened.
TEST_P(Sound_Recipe_Refusal, Names_File_And_Field) {
  const Refusal_Case& fault = GetParam();
  const auto result = Parse_Sound_Recipe(fault.Text, "content/sounds/Bad.json", "Bad");
  EXPECT_FALSE(result.Recipe);
  // For a field the opening reads like "content/sounds/Bad.json: Layers[1].Wave: ". For a fault of
  // the whole file the field part drops out, so only the file name is required there.
  const std::string opening = "content/sounds/Bad.json: " + (fault.Field.empty() ? "" : fault.Field + ": ");
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // message begins with the opening.
  EXPECT_EQ(result.Error.rfind(opening, 0), 0u) << result.Error;
  // The fault may stand anywhere in the message, so a case needs to give only the telling part of
  // the wording.
  EXPECT_NE(result.Error.find(fault.Problem), std::string::npos) << result.Error;
}

// Limits are passed narrowly where a sum or product decides. Too_Long has parts that are each
// allowed, but 2 + 0.1 + 9 = 11.1 s exceeds the 10 s of an effect. Effect_Note_Too_Late reaches
// 9.95 + 0.1 = 10.05 s, and Loop_Too_Long 40.1 s against 40. In Note_Above_Nyquist a pitch of 24
// semitones is two octaves, so 6001 * 4 = 24004 Hz lies above 24000. With two faults the first is
// named and the other only counted.
INSTANTIATE_TEST_SUITE_P(
    Faults, Sound_Recipe_Refusal,
    testing::Values(
        Refusal_Case{"Unknown_Wave", Recipe_With_Layer(R"({"Wave": "sinus", "Start_Frequency": 440,
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Wave", "unknown wave \"sinus\""},
        Refusal_Case{"Negative_Duration", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440,
                                           "Envelope": {"Attack": 0, "Decay": -0.1, "Release": 0}})"),
                     "Layers[1].Envelope.Decay", "between 0 and 40, got -0.1"},
        Refusal_Case{"Text_For_Number", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": "440",
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Start_Frequency", "expected a number"},
        Refusal_Case{"Bool_For_Number", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440, "Gain": true,
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Gain", "expected a number"},
        Refusal_Case{"Number_For_Wave", Recipe_With_Layer(R"({"Wave": 2, "Start_Frequency": 440,
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Wave", "expected a wave name: sine, square, triangle, saw or noise"},
        Refusal_Case{"Frequency_Above_Nyquist",
                     Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440, "End_Frequency": 30000,
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].End_Frequency", "between 1 and 24000"},
        Refusal_Case{"Misspelt_Field", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440,
                                           "Envelope": {"Atack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Envelope", "unknown field \"Atack\""},
        Refusal_Case{"Missing_Envelope", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440})"),
                     "Layers[1].Envelope", "missing"},
        Refusal_Case{"Silent_Envelope", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440,
                                           "Envelope": {"Attack": 0, "Decay": 0, "Release": 0}})"),
                     "Layers[1].Envelope", "lasts no time"},
        Refusal_Case{"Too_Long", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440, "Start": 2,
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Hold": 9, "Release": 0}})"),
                     "Layers[1]", "ends at 11.1 s"},
        Refusal_Case{"Vibrato_Not_Object", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440, "Vibrato": 5,
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Vibrato", "expected an object"},
        Refusal_Case{"Notes_Not_A_List", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440, "Notes": {},
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Notes", "expected an array"},
        Refusal_Case{"Empty_Notes", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440, "Notes": [],
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Notes", "must be a list of at least one note"},
        Refusal_Case{"Note_Without_Time", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440,
                                           "Notes": [{"At": 0}, {"Pitch": 3}],
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Notes[1].At", "missing"},
        Refusal_Case{"Note_Above_Nyquist", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 6001,
                                           "Notes": [{"At": 0, "Pitch": 24}],
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Notes[0].Pitch", "takes the layer to 24004 Hz"},
        Refusal_Case{"Too_Many_Notes",
                     Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440, "Notes": [)" +
                                       [] {
                                         // The first note stands outside the loop because it takes
                                         // no comma before it.
                                         std::string notes = R"({"At": 0})";
                                         // Adds 512 notes to the first, which makes 513, just one
                                         // over the limit. All of them start at 0, so the layer
                                         // does not grow longer and only the number of notes is at
                                         // fault.
                                         for (int i = 0; i < 512; ++i) notes += R"(, {"At": 0})";
                                         return notes;
                                       }() +
                                       R"(],
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Notes", "holds 513 notes, more than the 512"},
        Refusal_Case{"Effect_Note_Too_Late", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440,
                                           "Notes": [{"At": 9.95}],
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1]", "ends at 10.05 s, after the longest allowed sound of 10 s"},
        Refusal_Case{"Loop_Too_Long", R"({"Loop_Length": 40, "Layers": [{"Wave": "sine", "Start_Frequency": 440,
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Hold": 40, "Release": 0}}]})",
                     "Layers[0]", "after the longest allowed loop of 40 s"},
        Refusal_Case{"Loop_Length_Zero", R"({"Loop_Length": 0, "Layers": []})", "Loop_Length", "between 0.1 and 40"},
        Refusal_Case{"Swell_Too_Deep", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440,
                                           "Swell": {"Rate": 1, "Depth": 1.5},
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Swell.Depth", "between 0 and 1, got 1.5"},
        Refusal_Case{"Two_Faults_First_Named_Then_Counted",
                     Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 440, "Gain": 2, "Start": -1,
                                           "Envelope": {"Attack": 0, "Decay": 0.1, "Release": 0}})"),
                     "Layers[1].Gain", "between 0 and 1, got 2 (and 1 more)"},
        Refusal_Case{"No_Layers", R"({"Gain": 0.5, "Layers": []})", "Layers", "at least one layer"},
        Refusal_Case{"Missing_Layers", R"({"Gain": 0.5})", "Layers", "missing"},
        Refusal_Case{"Unknown_Top_Field", R"({"Gian": 0.5, "Layers": []})", "", "unknown field \"Gian\""},
        Refusal_Case{"Not_An_Object", R"([1, 2])", "", "a sound recipe is one JSON object"},
        Refusal_Case{"Trailing_Garbage", R"({"Layers": []} x)", "", "syntax error"},
        Refusal_Case{"Number_Overflow", R"({"Gain": 1e999, "Layers": []})", "", "overflow"},
        Refusal_Case{"Nested_Too_Deep", std::string(5000, '[') + std::string(5000, ']'), "", "nesting deeper than"}),
    [](const testing::TestParamInfo<Refusal_Case>& info) { return info.param.Label; });

// Gives each test its own temporary folder, so files written by one test are not seen by another.
class Sound_Recipe_Files : public testing::Test {
 protected:
  void Write(const std::string& file_name, const std::string& text) { Content.Write(file_name, text); }

  Kelvar_Test::Temp_Content Content;
  // Content must stay declared above Folder, because members are initialised in that order and
  // Folder is taken from it.
  const std::filesystem::path& Folder = Content.Root();
};

TEST_F(Sound_Recipe_Files, Folder_Reads_Json_Files_In_Name_Order_Named_After_Them) {
  // Pop is written before Broken although it comes later by name, so the order of the results
  // cannot simply follow the order of writing.
  Write("Pop.json", Recipe_With_Layer(R"({"Wave": "sine", "Start_Frequency": 300,
                                             "Envelope": {"Attack": 0, "Decay": 0.05, "Release": 0}})"));
  // The text breaks off after the colon, so it fails as JSON before any field can be looked at.
  Write("Broken.json", R"({"Layers": )");
  Write("Notes.txt", "not a recipe");

  const auto results = Engine::Read_Sound_Recipe_Folder(Folder);
  // Three files give two results: the text file is skipped, while the broken recipe keeps its
  // place as a result with an error and does not stop Pop from being read.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[0].Recipe);
  // The message opens with the full path of the file, so a fault found while reading a folder
  // still tells which file to mend.
  EXPECT_EQ(results[0].Error.rfind((Folder / "Broken.json").string() + ": parse error", 0), 0u) << results[0].Error;
  ASSERT_TRUE(results[1].Recipe) << results[1].Error;
  // The name comes from the file name without its ending; the recipe text holds no name.
  EXPECT_EQ(results[1].Recipe->Name, "Pop");
}

TEST_F(Sound_Recipe_Files, Missing_File_And_Folder_Are_Reported_Not_Thrown) {
  // The folder exists but the file does not, so this tests opening a file, apart from the missing
  // folder below.
  const auto file = Engine::Read_Sound_Recipe_File(Folder / "Absent.json");
  EXPECT_FALSE(file.Recipe);
  EXPECT_EQ(file.Error.rfind((Folder / "Absent.json").string() + ": cannot open", 0), 0u) << file.Error;

  const auto folder = Engine::Read_Sound_Recipe_Folder(Folder / "absent");
  // A folder that cannot be listed gives one result with an error, not an empty list. A caller
  // that walks the results for errors meets this fault in the same way as a broken recipe.
  ASSERT_EQ(folder.size(), 1u);
  EXPECT_FALSE(folder[0].Recipe);
  // The exact wording of the system's reason may differ between platforms, so only the fixed part
  // is searched for.
  EXPECT_NE(folder[0].Error.find("cannot be listed"), std::string::npos) << folder[0].Error;
}

}  // namespace
