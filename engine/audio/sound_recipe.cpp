/*
 * Reads sound recipes from JSON text, a file or a folder, giving for each either a whole recipe or
 * an error text. Parse_Sound_Recipe and Read_Sound_Recipe_File hand the parsed root to
 * Recipe_From_Json, which fills the records from the fields named in the Describe methods and then
 * runs Recipe_Checker over records and JSON together. One Read_Context gathers the problems of
 * both passes, and the second pass runs only when the first found none. The checker relies on
 * Sound_Layer::End to limit how long a layer may sound.
 */
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/fields.h"
#include "engine/core/json_read.h"

namespace Engine {
namespace {

// Half the sample rate is the highest frequency that sampled audio can carry; a rate of 48000
// would give 24000 Hz.
constexpr float Highest_Frequency = Audio_Sample_Rate / 2.0f;

// Reading, writing and the error text all use this table, so a new wave needs an entry here; Write
// leaves its output untouched for a wave that has none.
constexpr std::array<std::pair<std::string_view, e_Sound_Wave>, 5> Wave_Names{{
    {"sine", e_Sound_Wave::Sine},
    {"square", e_Sound_Wave::Square},
    {"triangle", e_Sound_Wave::Triangle},
    {"saw", e_Sound_Wave::Saw},
    {"noise", e_Sound_Wave::Noise},
}};

// "sine, square, triangle, saw or noise".
std::string Known_Waves() {
  std::string known(Wave_Names.front().first);
  for (std::size_t index = 1; index < Wave_Names.size(); ++index) {
    // Only the last name is joined with "or": with five names, index 4 gives "saw or noise".
    known += (index + 1 == Wave_Names.size() ? " or " : ", ");
    known += Wave_Names[index].first;
  }
  return known;
}

}  // namespace

// Waves are authored by their lower-case names only, never by number.
template <>
struct Field_Codec<e_Sound_Wave> {
  // A refused value leaves v as it was, and the recorded error makes Recipe_From_Json refuse the
  // whole recipe.
  static void Read(const Json& j, e_Sound_Wave& v, Read_Context& c) {
    if (!j.is_string()) {
      c.Error("expected a wave name: " + Known_Waves());
      return;
    }
    const std::string& name = j.get_ref<const std::string&>();
    for (const auto& [known_name, known_wave] : Wave_Names) {
      if (name == known_name) {
        v = known_wave;
        return;
      }
    }
    c.Error("unknown wave \"" + name + "\"; expected " + Known_Waves());
  }
  static void Write(e_Sound_Wave v, Json& out) {
    for (const auto& [known_name, known_wave] : Wave_Names) {
      if (v == known_wave) out = std::string(known_name);
    }
  }
};

// The strings here and in the Describe methods below are the keys authors write, so renaming one
// breaks the recipes that use it.
void Sound_Envelope::Describe(Record_Builder<Sound_Envelope>& r) {
  r.Field("Attack", &Sound_Envelope::Attack)
      .Field("Decay", &Sound_Envelope::Decay)
      .Field("Sustain_Level", &Sound_Envelope::Sustain_Level)
      .Field("Hold", &Sound_Envelope::Hold)
      .Field("Release", &Sound_Envelope::Release);
}

void Sound_Vibrato::Describe(Record_Builder<Sound_Vibrato>& r) {
  r.Field("Rate", &Sound_Vibrato::Rate).Field("Depth", &Sound_Vibrato::Depth);
}

void Sound_Swell::Describe(Record_Builder<Sound_Swell>& r) {
  r.Field("Rate", &Sound_Swell::Rate).Field("Depth", &Sound_Swell::Depth).Field("Phase", &Sound_Swell::Phase);
}

void Sound_Note::Describe(Record_Builder<Sound_Note>& r) {
  r.Field("At", &Sound_Note::At).Field("Pitch", &Sound_Note::Pitch).Field("Gain", &Sound_Note::Gain);
}

void Sound_Layer::Describe(Record_Builder<Sound_Layer>& r) {
  r.Field("Wave", &Sound_Layer::Wave)
      .Field("Start_Frequency", &Sound_Layer::Start_Frequency)
      .Field("End_Frequency", &Sound_Layer::End_Frequency)
      .Field("Envelope", &Sound_Layer::Envelope)
      .Field("Gain", &Sound_Layer::Gain)
      .Field("Start", &Sound_Layer::Start)
      .Field("Low_Pass_Cutoff", &Sound_Layer::Low_Pass_Cutoff)
      .Field("Vibrato", &Sound_Layer::Vibrato)
      .Field("Swell", &Sound_Layer::Swell)
      .Field("Notes", &Sound_Layer::Notes);
}

void Sound_Recipe::Describe(Record_Builder<Sound_Recipe>& r) {
  r.Field("Gain", &Sound_Recipe::Gain)
      .Field("Loop_Length", &Sound_Recipe::Loop_Length)
      .Field("Layers", &Sound_Recipe::Layers);
}

namespace {

// A stream prints six significant digits by default, which hides float rounding: 0.1f widened to
// double prints as 0.1.
std::string Format_Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// Records a problem under `field` unless min <= value <= max.
void Check_Range(Read_Context& context, std::string_view field, float value, float min, float max) {
  context.Check(
      value >= min && value <= max, field,
      "must be between " + Format_Number(min) + " and " + Format_Number(max) + ", got " + Format_Number(value));
}

void Check_Range(Read_Context& context, std::string_view field, const std::optional<float>& value, float min,
                 float max) {
  // An empty value passes, since the author left an optional field out.
  if (value) Check_Range(context, field, *value, min, max);
}

// Checks what the records alone cannot say: required keys, ranges, and how long a sound may
// be. Walks the JSON alongside the records, so it needs their shape read without a problem.
class Recipe_Checker {
 public:
  // Both references must outlive the checker. The recipe is not const because Check_Layer fills in
  // a missing End_Frequency.
  Recipe_Checker(Sound_Recipe& recipe, Read_Context& context) : Recipe_(recipe), Context_(context) {}

  void Check(const Json& json) {
    Check_Range(Context_, "Gain", Recipe_.Gain, 0, 1);
    Check_Range(Context_, "Loop_Length", Recipe_.Loop_Length, 0.1f, Longest_Loop_Seconds);
    // Set before any layer is checked, because Check_Layer compares each layer's end with it: 40
    // seconds for a loop, 10 for an effect.
    Longest_ = Recipe_.Loop_Length ? Longest_Loop_Seconds : Longest_Sound_Seconds;
    Context_.Require_Keys(json, {"Layers"});
    if (!json.contains("Layers")) return;
    Field_Scope field(Context_, "Layers");
    Context_.Check(!Recipe_.Layers.empty(), "must be a list of at least one layer");
    for (std::size_t i = 0; i < Recipe_.Layers.size(); ++i) {
      Field_Scope index(Context_, i);
      Check_Layer(json["Layers"][i], Recipe_.Layers[i]);
    }
  }

 private:
  void Check_Layer(const Json& json, Sound_Layer& layer) {
    // Comparing counts, rather than asking whether anything failed, lets a good layer have its
    // length checked even after an earlier layer had problems.
    const std::size_t problems_before = Context_.Errors().size();
    Context_.Require_Keys(json, {"Wave", "Start_Frequency", "Envelope"});
    // The record's default of 440 cannot show that the key is absent, so the JSON is asked. With
    // only a Start_Frequency of 988 the layer ends at 988 and does not sweep. This comes before
    // the range checks and Check_Notes, which read the value.
    if (!json.contains("End_Frequency")) layer.End_Frequency = layer.Start_Frequency;
    Check_Range(Context_, "Start_Frequency", layer.Start_Frequency, 1, Highest_Frequency);
    Check_Range(Context_, "End_Frequency", layer.End_Frequency, 1, Highest_Frequency);
    Check_Range(Context_, "Gain", layer.Gain, 0, 1);
    Check_Range(Context_, "Start", layer.Start, 0, Longest_Loop_Seconds);
    Check_Range(Context_, "Low_Pass_Cutoff", layer.Low_Pass_Cutoff, 1, Highest_Frequency);
    if (json.contains("Envelope")) {
      Field_Scope field(Context_, "Envelope");
      Check_Envelope(json["Envelope"], layer.Envelope);
    }
    if (layer.Vibrato) {
      Field_Scope field(Context_, "Vibrato");
      Context_.Require_Keys(json["Vibrato"], {"Rate", "Depth"});
      Check_Range(Context_, "Rate", layer.Vibrato->Rate, 0.01f, 50);
      Check_Range(Context_, "Depth", layer.Vibrato->Depth, 0, 12);
    }
    if (layer.Swell) {
      Field_Scope field(Context_, "Swell");
      Context_.Require_Keys(json["Swell"], {"Rate", "Depth"});
      Check_Range(Context_, "Rate", layer.Swell->Rate, 0.01f, 50);
      Check_Range(Context_, "Depth", layer.Swell->Depth, 0, 1);
      Check_Range(Context_, "Phase", layer.Swell->Phase, 0, 1);
    }
    // Asking for the key, not for a filled list, tells an empty list, which is refused, from no
    // Notes at all, which means one sounding.
    if (json.contains("Notes")) {
      Field_Scope field(Context_, "Notes");
      Check_Notes(json["Notes"], layer);
    }
    // How long the layer sounds means something only once each of its parts is right.
    if (Context_.Errors().size() != problems_before) return;
    const float end = layer.End();
    // A loop is held to the general limit, not to its own Loop_Length, because tails may run past
    // its end: with Loop_Length 24, a layer ending at 26 passes.
    Context_.Check(end <= Longest_, "ends at " + Format_Number(end) + " s, after the longest allowed " +
                                        (Recipe_.Loop_Length ? "loop" : "sound") + " of " + Format_Number(Longest_) +
                                        " s");
  }

  void Check_Envelope(const Json& json, const Sound_Envelope& envelope) {
    Context_.Require_Keys(json, {"Attack", "Decay", "Release"});
    Check_Range(Context_, "Attack", envelope.Attack, 0, Longest_Loop_Seconds);
    Check_Range(Context_, "Decay", envelope.Decay, 0, Longest_Loop_Seconds);
    Check_Range(Context_, "Sustain_Level", envelope.Sustain_Level, 0, 1);
    Check_Range(Context_, "Hold", envelope.Hold, 0, Longest_Loop_Seconds);
    Check_Range(Context_, "Release", envelope.Release, 0, Longest_Loop_Seconds);
    // Sustain_Level adds no time, so an envelope with only a level set is refused here.
    Context_.Check(envelope.Length() > 0, "lasts no time: give it an attack, decay, hold or release");
  }

  void Check_Notes(const Json& json, const Sound_Layer& layer) {
    Context_.Check(!layer.Notes.empty(), "must be a list of at least one note");
    // Leaving here keeps an oversized list from being checked, and reported on, note by note.
    if (!Context_.Check(layer.Notes.size() <= Most_Notes_A_Layer,
                        "holds " + std::to_string(layer.Notes.size()) + " notes, more than the " +
                            std::to_string(Most_Notes_A_Layer) + " a layer may hold")) {
      return;
    }
    const float highest_frequency = std::max(layer.Start_Frequency, layer.End_Frequency);
    for (std::size_t i = 0; i < layer.Notes.size(); ++i) {
      Field_Scope index(Context_, i);
      const Sound_Note& note = layer.Notes[i];
      Context_.Require_Keys(json[i], {"At"});
      Check_Range(Context_, "At", note.At, 0, Longest_Loop_Seconds);
      Check_Range(Context_, "Pitch", note.Pitch, -48, 48);
      Check_Range(Context_, "Gain", note.Gain, 0, 1);
      // Twelve semitones double a frequency, so a sweep from 988 to 1319 Hz with a note at Pitch
      // 12 reaches 2638 Hz.
      const float highest = highest_frequency * std::exp2(note.Pitch / 12);
      Context_.Check(highest <= Highest_Frequency, "Pitch",
                     "takes the layer to " + Format_Number(highest) + " Hz, above the highest of " +
                         Format_Number(Highest_Frequency));
    }
  }

  Sound_Recipe& Recipe_;
  Read_Context& Context_;
  float Longest_ = Longest_Sound_Seconds;  // how long this recipe may sound: an effect's or a loop's
};

Sound_Recipe_Result Recipe_From_Json(const Json& json, std::string_view file, std::string_view name) {
  Read_Context context;
  context.File = std::string(file);
  Sound_Recipe recipe;
  // The name comes from the caller and is not among the described fields, so reading the JSON does
  // not set it.
  recipe.Name = name;
  if (context.Check(json.is_object(), "a sound recipe is one JSON object")) {
    Read_Fields(Record_Fields<Sound_Recipe>(), &recipe, json, context);
    if (!context.Failed()) Recipe_Checker(recipe, context).Check(json);
  }
  if (context.Failed()) return {std::nullopt, context.Errors_Text()};
  return {std::move(recipe), {}};
}

}  // namespace

float Sound_Layer::End() const {
  float last_note = 0;
  // Notes may be listed in any order, so the latest At is searched for. All notes share one
  // envelope, so the latest to start is the last to end. Start 0.08, latest At 0.5 and an envelope
  // of 0.332 give 0.912 seconds.
  for (const Sound_Note& note : Notes) last_note = std::max(last_note, note.At);
  return Start + last_note + Envelope.Length();
}

float Sound_Recipe::Length() const {
  float length = 0;
  // Layers sound together, so the latest end counts, not the sum; a recipe without layers gives 0.
  for (const Sound_Layer& layer : Layers) length = std::max(length, layer.End());
  return length;
}

Sound_Recipe_Result Parse_Sound_Recipe(std::string_view text, std::string_view file, std::string_view name) {
  std::string error;
  const std::optional<Json> root = Parse_Json(text, error);
  if (!root) return {std::nullopt, std::string(file) + ": " + error};
  return Recipe_From_Json(*root, file, name);
}

Sound_Recipe_Result Read_Sound_Recipe_File(const std::filesystem::path& path) {
  std::string error;
  const std::optional<Json> root = Read_Json_File(path, error);
  if (!root) return {std::nullopt, error};
  // The stem drops folder and extension: "content/sounds/Pop.json" is named "Pop".
  return Recipe_From_Json(*root, path.string(), path.stem().string());
}

std::vector<Sound_Recipe_Result> Read_Sound_Recipe_Folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> paths;
  // The error_code overloads report a failed open or step through `error` instead of throwing, and
  // the loop then ends.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->path().extension() == ".json" && entry->is_regular_file(error)) paths.push_back(entry->path());
  }
  // A failure partway also drops the paths already found, so the caller gets this single error and
  // no partial list.
  if (error) return {{std::nullopt, folder.string() + ": cannot be listed: " + error.message()}};
  // Directory iteration has no specified order; sorting makes the results come out the same way on
  // each run.
  std::sort(paths.begin(), paths.end());
  std::vector<Sound_Recipe_Result> results;
  results.reserve(paths.size());
  // A refused file adds its own error result, and the files after it are still read.
  for (const auto& path : paths) results.push_back(Read_Sound_Recipe_File(path));
  return results;
}

}  // namespace Engine
