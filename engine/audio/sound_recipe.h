// Sound recipe: the authored description of one short sound, read from
// content/sounds/<Name>.json and turned into a clip by the synthesiser.
//
// A recipe is one or more layers mixed together. Each layer is a wave whose pitch sweeps from a
// start to an end frequency, shaped by an envelope, scaled by a gain and started at an offset:
//
//   {
//     "Gain": 0.8,                                   optional, 0..1, whole-sound gain (1)
//     "Layers": [
//       {
//         "Wave": "square",                          sine, square, triangle, saw or noise
//         "Start_Frequency": 988,                    Hz; for noise, where its brightness rolls off
//         "End_Frequency": 1319,                     optional, Hz (Start_Frequency)
//         "Envelope": { "Attack": 0.002, "Decay": 0.08, "Sustain_Level": 0.4,
//                       "Hold": 0.05, "Release": 0.2 },   seconds; level 0..1; level and Hold
//                                                    optional (0)
//         "Gain": 0.3,                               optional, 0..1 (1)
//         "Start": 0.08,                             optional, seconds from the sound's start (0)
//         "Low_Pass_Cutoff": 2000,                   optional, Hz, one-pole filter
//         "Vibrato": { "Rate": 6, "Depth": 0.3 }     optional, Hz and semitones
//       }
//     ]
//   }
//
// Reading never throws: a refused file yields one line naming the file and the field, e.g.
// "content/sounds/Pop.json: Layers[1].Envelope.Decay: must be between 0 and 10, got -0.1".
// Text that is not JSON is refused by Engine::Parse_Json, whose reason follows the file name.
// Unknown fields are refused too, so a misspelt one is not silently ignored.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The shape of one layer's oscillator.
enum class e_Sound_Wave { Sine, Square, Triangle, Saw, Noise };

// Loudness over a layer's life: rise, fall to a level, hold it, fade out. No note-off: the
// sound is as long as its stages.
struct Sound_Envelope {
  float Attack = 0;         // seconds from silence to full level
  float Decay = 0;          // seconds from full level down to Sustain_Level
  float Sustain_Level = 0;  // 0..1, the level held after the decay; 0 makes a pluck
  float Hold = 0;           // seconds spent at Sustain_Level
  float Release = 0;        // seconds from Sustain_Level to silence

  // Seconds from the start of the attack to the end of the release.
  float Length() const { return Attack + Decay + Hold + Release; }
};

// A periodic wobble of a layer's pitch.
struct Sound_Vibrato {
  float Rate = 0;   // wobbles a second, Hz
  float Depth = 0;  // semitones above and below the swept pitch
};

// One sounding part of a recipe, mixed with the others.
struct Sound_Layer {
  e_Sound_Wave Wave = e_Sound_Wave::Sine;
  float Start_Frequency = 440;  // Hz at the layer's start; for noise, where brightness rolls off
  float End_Frequency = 440;    // Hz at the layer's end, reached along an exponential sweep
  Sound_Envelope Envelope;
  float Gain = 1;                        // 0..1
  float Start = 0;                       // seconds from the start of the sound
  std::optional<float> Low_Pass_Cutoff;  // Hz of a one-pole low-pass, none when empty
  std::optional<Sound_Vibrato> Vibrato;
};

// A whole sound: its layers mixed and scaled by Gain.
struct Sound_Recipe {
  std::string Name;  // the sound's name, the file name without ".json"
  float Gain = 1;    // 0..1, applied to the sum of the layers
  std::vector<Sound_Layer> Layers;

  // Seconds until the last layer has faded out.
  float Length() const;
};

// The longest sound a recipe may describe, in seconds; bounds the work of a typo'd field.
inline constexpr float Longest_Sound_Seconds = 10;

// Outcome of reading a recipe: the recipe, or why it was refused.
struct Sound_Recipe_Result {
  std::optional<Sound_Recipe> Recipe;  // empty when refused
  std::string Error;                   // "<file>: <field>: <problem>" when refused, else empty
};

// Reads and validates recipe text; `file` names the source in errors, `name` becomes the
// recipe's name.
Sound_Recipe_Result Parse_Sound_Recipe(std::string_view text, std::string_view file, std::string_view name);

// Reads and validates one recipe file; the recipe is named after the file.
Sound_Recipe_Result Read_Sound_Recipe_File(const std::filesystem::path& path);

// Reads every "*.json" recipe of a folder, in name order; a missing folder yields one error.
std::vector<Sound_Recipe_Result> Read_Sound_Recipe_Folder(const std::filesystem::path& folder);

}  // namespace Engine
