#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/json_read.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr float Highest_Frequency = Audio_Sample_Rate / 2.0f;

constexpr std::array<std::pair<std::string_view, e_Sound_Wave>, 5> Wave_Names{{
    {"sine", e_Sound_Wave::Sine},
    {"square", e_Sound_Wave::Square},
    {"triangle", e_Sound_Wave::Triangle},
    {"saw", e_Sound_Wave::Saw},
    {"noise", e_Sound_Wave::Noise},
}};

// The allowed range and default of one numeric field.
struct Number_Rule {
  std::string_view Key;
  float Min;
  float Max;
  std::optional<float> Default;  // empty: the field must be present
};

constexpr Number_Rule Recipe_Gain{"Gain", 0, 1, 1.0f};
constexpr Number_Rule Recipe_Loop_Length{"Loop_Length", 0.1f, Longest_Loop_Seconds, {}};
constexpr Number_Rule Layer_Start_Frequency{"Start_Frequency", 1, Highest_Frequency, {}};
constexpr Number_Rule Layer_End_Frequency{"End_Frequency", 1, Highest_Frequency, {}};
constexpr Number_Rule Layer_Gain{"Gain", 0, 1, 1.0f};
constexpr Number_Rule Layer_Start{"Start", 0, Longest_Loop_Seconds, 0.0f};
constexpr Number_Rule Layer_Low_Pass_Cutoff{"Low_Pass_Cutoff", 1, Highest_Frequency, {}};
constexpr Number_Rule Envelope_Attack{"Attack", 0, Longest_Loop_Seconds, {}};
constexpr Number_Rule Envelope_Decay{"Decay", 0, Longest_Loop_Seconds, {}};
constexpr Number_Rule Envelope_Sustain_Level{"Sustain_Level", 0, 1, 0.0f};
constexpr Number_Rule Envelope_Hold{"Hold", 0, Longest_Loop_Seconds, 0.0f};
constexpr Number_Rule Envelope_Release{"Release", 0, Longest_Loop_Seconds, {}};
constexpr Number_Rule Vibrato_Rate{"Rate", 0.01f, 50, {}};
constexpr Number_Rule Vibrato_Depth{"Depth", 0, 12, {}};
constexpr Number_Rule Swell_Rate{"Rate", 0.01f, 50, {}};
constexpr Number_Rule Swell_Depth{"Depth", 0, 1, {}};
constexpr Number_Rule Swell_Phase{"Phase", 0, 1, 0.0f};
constexpr Number_Rule Note_At{"At", 0, Longest_Loop_Seconds, {}};
constexpr Number_Rule Note_Pitch{"Pitch", -48, 48, 0.0f};
constexpr Number_Rule Note_Gain{"Gain", 0, 1, 1.0f};

std::string Format_Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string Join(std::string_view parent, std::string_view key) {
  std::string field(parent);
  if (!field.empty()) field += '.';
  field += key;
  return field;
}

// Walks a parsed recipe, stopping at the first fault and remembering it with file and field.
class Recipe_Reader {
 public:
  explicit Recipe_Reader(std::string_view file) : File_(file) {}

  bool Read_Recipe(const Json& root, Sound_Recipe& recipe) {
    if (!Check_Object(root, "", {"Gain", "Loop_Length", "Layers"})) return false;
    if (!Read_Number(root, Recipe_Gain, "", recipe.Gain)) return false;
    if (!Read_Optional_Number(root, Recipe_Loop_Length, "", recipe.Loop_Length)) return false;
    Longest_ = recipe.Loop_Length ? Longest_Loop_Seconds : Longest_Sound_Seconds;
    const auto layers = root.find("Layers");
    if (layers == root.end()) return Fail("Layers", "is required");
    if (!layers->is_array() || layers->empty()) {
      return Fail("Layers", "must be a list of at least one layer");
    }
    for (std::size_t index = 0; index < layers->size(); ++index) {
      Sound_Layer& layer = recipe.Layers.emplace_back();
      if (!Read_Layer((*layers)[index], "Layers[" + std::to_string(index) + "]", layer)) {
        return false;
      }
    }
    return true;
  }

  // Records a fault; returns false so callers can `return Fail(...)`.
  bool Fail(std::string_view field, std::string_view problem) {
    Error_ = File_ + ": " + std::string(field.empty() ? "(top level)" : field) + ": " + std::string(problem);
    return false;
  }

  // The first fault met, "<file>: <field>: <problem>"; empty while none.
  const std::string& Error() const { return Error_; }

 private:
  bool Read_Layer(const Json& value, const std::string& field, Sound_Layer& layer) {
    if (!Check_Object(value, field,
                      {"Wave", "Start_Frequency", "End_Frequency", "Envelope", "Gain", "Start", "Low_Pass_Cutoff",
                       "Vibrato", "Swell", "Notes"})) {
      return false;
    }
    if (!Read_Wave(value, field, layer.Wave)) return false;
    if (!Read_Number(value, Layer_Start_Frequency, field, layer.Start_Frequency)) return false;
    std::optional<float> end_frequency;
    if (!Read_Optional_Number(value, Layer_End_Frequency, field, end_frequency)) return false;
    layer.End_Frequency = end_frequency.value_or(layer.Start_Frequency);
    if (!Read_Number(value, Layer_Gain, field, layer.Gain)) return false;
    if (!Read_Number(value, Layer_Start, field, layer.Start)) return false;
    if (!Read_Optional_Number(value, Layer_Low_Pass_Cutoff, field, layer.Low_Pass_Cutoff)) {
      return false;
    }

    const auto envelope = value.find("Envelope");
    if (envelope == value.end()) return Fail(Join(field, "Envelope"), "is required");
    if (!Read_Envelope(*envelope, Join(field, "Envelope"), layer.Envelope)) return false;

    const auto vibrato = value.find("Vibrato");
    if (vibrato != value.end()) {
      if (!Read_Vibrato(*vibrato, Join(field, "Vibrato"), layer.Vibrato.emplace())) {
        return false;
      }
    }

    const auto swell = value.find("Swell");
    if (swell != value.end()) {
      if (!Read_Swell(*swell, Join(field, "Swell"), layer.Swell.emplace())) return false;
    }

    const auto notes = value.find("Notes");
    if (notes != value.end() && !Read_Notes(*notes, Join(field, "Notes"), layer)) return false;

    const float end = layer.End();
    if (end > Longest_) {
      return Fail(field, "ends at " + Format_Number(end) + " s, after the longest allowed " +
                             (Longest_ == Longest_Loop_Seconds ? "loop" : "sound") + " of " + Format_Number(Longest_) +
                             " s");
    }
    return true;
  }

  bool Read_Swell(const Json& value, const std::string& field, Sound_Swell& swell) {
    if (!Check_Object(value, field, {"Rate", "Depth", "Phase"})) return false;
    return Read_Number(value, Swell_Rate, field, swell.Rate) && Read_Number(value, Swell_Depth, field, swell.Depth) &&
           Read_Number(value, Swell_Phase, field, swell.Phase);
  }

  bool Read_Notes(const Json& value, const std::string& field, Sound_Layer& layer) {
    if (!value.is_array() || value.empty()) return Fail(field, "must be a list of at least one note");
    if (value.size() > Most_Notes_A_Layer) {
      return Fail(field, "holds " + std::to_string(value.size()) + " notes, more than the " +
                             std::to_string(Most_Notes_A_Layer) + " a layer may hold");
    }
    for (std::size_t index = 0; index < value.size(); ++index) {
      const std::string note_field = field + "[" + std::to_string(index) + "]";
      Sound_Note& note = layer.Notes.emplace_back();
      if (!Check_Object(value[index], note_field, {"At", "Pitch", "Gain"}) ||
          !Read_Number(value[index], Note_At, note_field, note.At) ||
          !Read_Number(value[index], Note_Pitch, note_field, note.Pitch) ||
          !Read_Number(value[index], Note_Gain, note_field, note.Gain)) {
        return false;
      }
      const float highest = std::max(layer.Start_Frequency, layer.End_Frequency) * std::exp2(note.Pitch / 12);
      if (highest > Highest_Frequency) {
        return Fail(Join(note_field, "Pitch"), "takes the layer to " + Format_Number(highest) +
                                                   " Hz, above the highest of " + Format_Number(Highest_Frequency));
      }
    }
    return true;
  }

  bool Read_Envelope(const Json& value, const std::string& field, Sound_Envelope& envelope) {
    if (!Check_Object(value, field, {"Attack", "Decay", "Sustain_Level", "Hold", "Release"})) {
      return false;
    }
    if (!Read_Number(value, Envelope_Attack, field, envelope.Attack) ||
        !Read_Number(value, Envelope_Decay, field, envelope.Decay) ||
        !Read_Number(value, Envelope_Sustain_Level, field, envelope.Sustain_Level) ||
        !Read_Number(value, Envelope_Hold, field, envelope.Hold) ||
        !Read_Number(value, Envelope_Release, field, envelope.Release)) {
      return false;
    }
    if (envelope.Length() <= 0) return Fail(field, "lasts no time: give it an attack, decay, hold or release");
    return true;
  }

  bool Read_Vibrato(const Json& value, const std::string& field, Sound_Vibrato& vibrato) {
    if (!Check_Object(value, field, {"Rate", "Depth"})) return false;
    return Read_Number(value, Vibrato_Rate, field, vibrato.Rate) &&
           Read_Number(value, Vibrato_Depth, field, vibrato.Depth);
  }

  bool Read_Wave(const Json& layer, const std::string& parent, e_Sound_Wave& wave) {
    const std::string field = Join(parent, "Wave");
    const auto value = layer.find("Wave");
    if (value == layer.end()) return Fail(field, "is required");
    if (!value->is_string()) return Fail(field, "must be a text, got " + value->dump());
    const std::string& name = value->get_ref<const std::string&>();
    for (const auto& [known_name, known_wave] : Wave_Names) {
      if (name == known_name) {
        wave = known_wave;
        return true;
      }
    }
    std::string known(Wave_Names.front().first);
    for (std::size_t index = 1; index < Wave_Names.size(); ++index) {
      known += (index + 1 == Wave_Names.size() ? " or " : ", ");
      known += Wave_Names[index].first;
    }
    return Fail(field, "unknown wave \"" + name + "\"; expected " + known);
  }

  bool Check_Object(const Json& value, const std::string& field, std::initializer_list<std::string_view> known_keys) {
    if (!value.is_object()) return Fail(field, "must be an object, got " + std::string(value.type_name()));
    for (const auto& [key, unused] : value.items()) {
      if (std::find(known_keys.begin(), known_keys.end(), key) == known_keys.end()) {
        return Fail(Join(field, key), "unknown field");
      }
    }
    return true;
  }

  // An absent field leaves `out` empty; a present one must be a number within the rule.
  bool Read_Optional_Number(const Json& object, const Number_Rule& rule, std::string_view parent,
                            std::optional<float>& out) {
    const auto value = object.find(rule.Key);
    if (value == object.end()) {
      out.reset();
      return true;
    }
    const std::string field = Join(parent, rule.Key);
    if (!value->is_number()) return Fail(field, "must be a number, got " + value->dump());
    const double number = value->get<double>();
    if (!(number >= rule.Min && number <= rule.Max)) {
      return Fail(field, "must be between " + Format_Number(rule.Min) + " and " + Format_Number(rule.Max) + ", got " +
                             Format_Number(number));
    }
    out = static_cast<float>(number);
    return true;
  }

  // An absent field takes the rule's default, or is refused when the rule has none.
  bool Read_Number(const Json& object, const Number_Rule& rule, std::string_view parent, float& out) {
    std::optional<float> value;
    if (!Read_Optional_Number(object, rule, parent, value)) return false;
    if (!value) value = rule.Default;
    if (!value) return Fail(Join(parent, rule.Key), "is required");
    out = *value;
    return true;
  }

  std::string File_;
  std::string Error_;
  float Longest_ = Longest_Sound_Seconds;  // how long this recipe may sound: an effect's or a loop's
};

Sound_Recipe_Result Recipe_From_Json(const Json& root, std::string_view file, std::string_view name) {
  Recipe_Reader reader(file);
  Sound_Recipe recipe;
  recipe.Name = name;
  try {
    if (reader.Read_Recipe(root, recipe)) return {std::move(recipe), {}};
  } catch (const Json::exception& failure) {
    reader.Fail("", failure.what());
  }
  return {std::nullopt, reader.Error()};
}

}  // namespace

float Sound_Layer::End() const {
  float last_note = 0;
  for (const Sound_Note& note : Notes) last_note = std::max(last_note, note.At);
  return Start + last_note + Envelope.Length();
}

float Sound_Recipe::Length() const {
  float length = 0;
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
  return Recipe_From_Json(*root, path.string(), path.stem().string());
}

std::vector<Sound_Recipe_Result> Read_Sound_Recipe_Folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> paths;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->path().extension() == ".json" && entry->is_regular_file(error)) paths.push_back(entry->path());
  }
  if (error) return {{std::nullopt, folder.string() + ": cannot be listed: " + error.message()}};
  std::sort(paths.begin(), paths.end());
  std::vector<Sound_Recipe_Result> results;
  results.reserve(paths.size());
  for (const auto& path : paths) results.push_back(Read_Sound_Recipe_File(path));
  return results;
}

}  // namespace Engine
