// Sound recipe: the authored description of one sound, read from content/sounds/<Name>.json
// and turned into a clip by the synthesiser: a short effect, or a loop (ambience, music).
//
// A recipe is one or more layers mixed together. Each layer is a wave whose pitch sweeps from a
// start to an end frequency, shaped by an envelope, scaled by a gain and started at an offset:
//
//   {
//     "Gain": 0.8,                                   optional, 0..1, whole-sound gain (1)
//     "Loop_Length": 24,                             optional, seconds: the clip is a loop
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
//         "Vibrato": { "Rate": 6, "Depth": 0.3 },    optional, Hz and semitones; on noise it
//                                                    moves the brightness
//         "Swell": { "Rate": 0.125, "Depth": 0.7, "Phase": 0 },   optional: the level rises and
//                                                    falls Rate times a second by Depth (0..1),
//                                                    from its low point, Phase cycles on (0)
//         "Notes": [ { "At": 0, "Pitch": 0, "Gain": 1 }, { "At": 0.5, "Pitch": 7 } ]
//                                                    optional: the layer sounds once per note,
//                                                    At seconds after Start, Pitch semitones
//                                                    up (or down), at Gain (1); without Notes
//                                                    it sounds once, at Start
//       }
//     ]
//   }
//
// A loop is exactly Loop_Length long, and whatever sounds past its end (a note's tail, the
// fade-out of a bed of noise) is added onto its start, so the clip repeats without a seam as
// long as its slow wobbles (Vibrato, Swell) make whole cycles in it. A bed that lasts the whole
// loop should fade in at the start over the span its tail fades out past the end.
//
// Reading never throws. It goes through an Engine::Read_Context, so a refused file yields one
// line naming the file and the field of its first problem (and how many more there are), e.g.
// "content/sounds/Pop.json: Layers[1].Envelope.Decay: must be between 0 and 40, got -0.1".
// Text that is not JSON is refused by Engine::Parse_Json, whose reason follows the file name.
// Unknown fields are refused too, so a misspelt one is not silently ignored. An optional field
// given as null is left out.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

template <class R>
class Record_Builder;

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

  static void Describe(Record_Builder<Sound_Envelope>& r);  // its authored fields
};

// A periodic wobble of a layer's pitch.
struct Sound_Vibrato {
  float Rate = 0;   // wobbles a second, Hz
  float Depth = 0;  // semitones above and below the swept pitch

  static void Describe(Record_Builder<Sound_Vibrato>& r);  // its authored fields
};

// A slow rise and fall of a layer's level, like the swell of the sea. The level is
// 1 - Depth * (1 + cos(2 pi (Rate t + Phase))) / 2, t seconds into the layer: at Phase 0 the
// layer starts at its low point.
struct Sound_Swell {
  float Rate = 0;   // swells a second, Hz
  float Depth = 0;  // 0..1, how far the level dips between swells
  float Phase = 0;  // 0..1, cycles into the swell at the layer's start

  static void Describe(Record_Builder<Sound_Swell>& r);  // its authored fields
};

// One sounding of a layer: when, how much higher, how loud.
struct Sound_Note {
  float At = 0;     // seconds after the layer's Start
  float Pitch = 0;  // semitones above the layer's frequencies (negative: below)
  float Gain = 1;   // 0..1, times the layer's gain

  static void Describe(Record_Builder<Sound_Note>& r);  // its authored fields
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
  std::optional<Sound_Swell> Swell;
  std::vector<Sound_Note> Notes;  // empty: the layer sounds once, at Start, as authored

  // Seconds from the sound's start until the layer's last note has faded out.
  float End() const;

  static void Describe(Record_Builder<Sound_Layer>& r);  // its authored fields
};

// A whole sound: its layers mixed and scaled by Gain.
struct Sound_Recipe {
  std::string Name;                  // the sound's name, the file name without ".json"
  float Gain = 1;                    // 0..1, applied to the sum of the layers
  std::optional<float> Loop_Length;  // seconds; set for a loop, whose clip is this long
  std::vector<Sound_Layer> Layers;

  // Seconds until the last layer has faded out (for a loop, past its end too).
  float Length() const;

  static void Describe(Record_Builder<Sound_Recipe>& r);  // its authored fields
};

// The longest an effect's recipe may sound, and a loop's, in seconds; bounds the work (and
// memory) that a typo'd field can ask for.
inline constexpr float Longest_Sound_Seconds = 10;
inline constexpr float Longest_Loop_Seconds = 40;
// The most notes one layer may hold.
inline constexpr std::size_t Most_Notes_A_Layer = 512;

// Outcome of reading a recipe: the recipe, or why it was refused.
struct Sound_Recipe_Result {
  std::optional<Sound_Recipe> Recipe;  // empty when refused
  std::string Error;                   // "<file>: <field path>: <problem>" when refused, else empty
};

// Reads and validates recipe text; `file` names the source in errors, `name` becomes the
// recipe's name.
Sound_Recipe_Result Parse_Sound_Recipe(std::string_view text, std::string_view file, std::string_view name);

// Reads and validates one recipe file; the recipe is named after the file.
Sound_Recipe_Result Read_Sound_Recipe_File(const std::filesystem::path& path);

// Reads every "*.json" recipe of a folder, in name order; a missing folder yields one error.
std::vector<Sound_Recipe_Result> Read_Sound_Recipe_Folder(const std::filesystem::path& folder);

}  // namespace Engine
