/*
 * Renders sound recipes to samples through Engine::Synthesise and judges the result by measurement
 * instead of against stored audio. Small helpers build one-layer recipes, and others reduce the
 * samples to one number: a cycle count, a peak, a mean step or an RMS level. The first tests vary
 * one feature at a time, often comparing a render with a second recipe that should give the same
 * or a clearly different result. The last test reads the recipes in content/sounds and holds
 * effects and loops to separate limits. Times are in seconds and become sample indices in one
 * helper, so sizes and windows round alike.
 */
#include "engine/audio/synthesiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

using Engine::Audio_Sample_Rate;
using Engine::e_Sound_Wave;
using Engine::Sound_Layer;
using Engine::Sound_Recipe;

// The layer is copied into the recipe, so a test can go on changing its own layer, or the
// recipe's, without touching the other.
Sound_Recipe One_Layer(const Sound_Layer& layer) {
  Sound_Recipe recipe;
  recipe.Name = "Test";
  recipe.Layers.push_back(layer);
  return recipe;
}

// A layer that holds full level for `seconds`.
Sound_Layer Steady(e_Sound_Wave wave, float start_frequency, float end_frequency, float seconds) {
  // The other envelope stages stay at their defaults and the tests count on those adding no time:
  // a layer held for 0.1 s from 0.2 s must end the clip at 0.3 s.
  Sound_Layer layer;
  layer.Wave = wave;
  layer.Start_Frequency = start_frequency;
  layer.End_Frequency = end_frequency;
  layer.Envelope.Sustain_Level = 1;
  layer.Envelope.Hold = seconds;
  return layer;
}

// Rounds to the nearest sample, because a product such as 0.3 times the rate can fall just under a
// whole number and truncation would then give the sample before.
std::size_t Sample_At(double seconds) { return static_cast<std::size_t>(std::lround(seconds * Audio_Sample_Rate)); }

// Rising zero crossings between two times: the number of cycles played there.
int Cycles_Between(const std::vector<float>& samples, double from, double to) {
  int cycles = 0;
  // Starts one past the window's first sample because each step looks back at index - 1. The end
  // is exclusive and must not pass the end of the samples.
  for (std::size_t index = Sample_At(from) + 1; index < Sample_At(to); ++index) {
    // Zero counts as the risen side, so -0.1, 0, 0.1 gives one crossing, not two or none. A wave
    // that starts at zero and rises has no negative sample before it, so its first cycle is not
    // counted.
    if (samples[index - 1] < 0 && samples[index] >= 0) ++cycles;
  }
  return cycles;
}

float Peak(const std::vector<float>& samples) {
  // Starting from 0 means an empty range also reports 0, the same as silence.
  float peak = 0;
  for (float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

// Mean size of the step from one sample to the next: a rough measure of brightness.
double Roughness(const std::vector<float>& samples) {
  double total = 0;
  for (std::size_t index = 1; index < samples.size(); ++index) total += std::abs(samples[index] - samples[index - 1]);
  // Divides by the number of steps, one fewer than the samples, so at least two samples are
  // needed. The result grows with loudness as well as brightness, so only sounds of similar level
  // compare fairly.
  return total / static_cast<double>(samples.size() - 1);
}

TEST(Synthesiser, Envelope_Shapes_Level_And_Gains_Multiply) {
  // A 1 Hz square sits at +1 for its first half second, so the samples trace the envelope.
  Sound_Layer layer = Steady(e_Sound_Wave::Square, 1, 1, 0.1f);
  // Replaces the whole envelope set by Steady. Four stages of 0.1 s follow one another, which
  // gives the 0.4 s length expected below.
  layer.Envelope = {.Attack = 0.1f, .Decay = 0.1f, .Sustain_Level = 0.5f, .Hold = 0.1f, .Release = 0.1f};
  layer.Gain = 0.8f;
  Sound_Recipe recipe = One_Layer(layer);
  recipe.Gain = 0.5f;
  const Engine::Audio_Clip clip = Engine::Synthesise(recipe);

  EXPECT_EQ(clip.Name, "Test");
  EXPECT_EQ(clip.Samples.size(), Sample_At(0.4));
  EXPECT_NEAR(clip.Length_Seconds(), 0.4f, 1e-6f);
  // Layer gain and recipe gain multiply to 0.4, so the checkpoint at 0.15 s expects 0.625 * 0.4 =
  // 0.25.
  const float gain = 0.8f * 0.5f;
  const struct {
    double Time;
    float Level;
  } checkpoints[] = {{0.05, 0.5f},     // half-way up the attack
                     {0.1, 1.0f},      // top of the attack
                     {0.15, 0.625f},   // half-way down the decay: 0.5 + 0.5 * 0.5^2
                     {0.25, 0.5f},     // holding the sustain level
                     {0.35, 0.125f},   // half-way through the release: 0.5 * 0.5^2
                     {0.3999, 0.0f}};  // faded out
  for (const auto& checkpoint : checkpoints) {
    // The last checkpoint is 0.3999 s because the index for 0.4 s equals the clip's size, one past
    // its final sample.
    EXPECT_NEAR(clip.Samples[Sample_At(checkpoint.Time)], checkpoint.Level * gain, 0.002f) << checkpoint.Time;
  }
}

TEST(Synthesiser, Starts_A_Layer_At_Its_Offset_And_Sums_Layers) {
  Sound_Recipe recipe = One_Layer(Steady(e_Sound_Wave::Sine, 1000, 1000, 0.1f));
  Sound_Layer late = recipe.Layers[0];
  late.Start = 0.2f;
  recipe.Layers.push_back(late);
  // The same late layer goes in twice, so two identical sines run in phase and their peaks add to
  // 2. That also shows the sum is not limited to 1.
  recipe.Layers.push_back(late);
  const auto samples = Engine::Synthesise(recipe).Samples;

  ASSERT_EQ(samples.size(), Sample_At(0.3));
  // Compared with exactly zero: no layer covers 0.1 s to 0.2 s, so nothing may be written there.
  EXPECT_EQ(Peak({samples.begin() + Sample_At(0.1), samples.begin() + Sample_At(0.2)}), 0.0f) << "gap is silent";
  EXPECT_NEAR(Peak({samples.begin(), samples.begin() + Sample_At(0.1)}), 1.0f, 0.01f);
  EXPECT_NEAR(Peak({samples.begin() + Sample_At(0.2), samples.end()}), 2.0f, 0.02f) << "two layers add up";
}

// One sound and the window in which its cycles are counted. The label becomes part of the test's
// name, so it must be unique in the suite and hold only letters, digits and underscores.
struct Pitch_Case {
  std::string Label;
  Sound_Layer Layer;
  double From;  // seconds
  double To;
  double Hz;  // expected mean frequency in the window
};

class Synthesiser_Pitch : public testing::TestWithParam<Pitch_Case> {};

TEST_P(Synthesiser_Pitch, Plays_The_Frequency_Asked_For) {
  const Pitch_Case& pitch = GetParam();
  const auto samples = Engine::Synthesise(One_Layer(pitch.Layer)).Samples;
  const double expected_cycles = pitch.Hz * (pitch.To - pitch.From);
  // The spare cycle covers a crossing lost at a window edge, which matters in short windows. For
  // 440 Hz over 0.5 s, 220 cycles are expected with a tolerance of 7.6; for 502 Hz over 0.04 s it
  // is about 20 with 1.6.
  EXPECT_NEAR(Cycles_Between(samples, pitch.From, pitch.To), expected_cycles, expected_cycles * 0.03 + 1);
}

// Rate is in cycles per second and depth in semitones, so a depth of 12 swings an octave each way.
// The layer comes by value and the changed copy is returned.
Sound_Layer With_Vibrato(Sound_Layer layer, float rate, float depth) {
  layer.Vibrato = Engine::Sound_Vibrato{.Rate = rate, .Depth = depth};
  return layer;
}

// The sweep is exponential: 500 Hz to 2000 Hz over a second is 1000 Hz half-way, and the mean
// over a window is the integral of 500 * 4^t.
double Mean_Sweep_Hz(double from, double to) {
  // The integral of 4^t is 4^t / ln 4, divided here by the window's length, which must not be
  // zero. From 0 to 0.1 s this gives about 536 Hz, well above the 500 Hz the sweep starts from.
  return 500 * (std::pow(4.0, to) - std::pow(4.0, from)) / ((to - from) * std::log(4.0));
}

// The vibrato windows reach 0.02 s either side of the crest at 0.25 s and the trough at 0.75 s.
// The pitch is at its extreme only for an instant, so the expected means lie a little inside 2000
// Hz and 500 Hz.
INSTANTIATE_TEST_SUITE_P(
    Waves, Synthesiser_Pitch,
    testing::Values(
        Pitch_Case{"Sine", Steady(e_Sound_Wave::Sine, 440, 440, 0.5f), 0, 0.5, 440},
        Pitch_Case{"Square", Steady(e_Sound_Wave::Square, 1000, 1000, 0.5f), 0, 0.5, 1000},
        Pitch_Case{"Triangle", Steady(e_Sound_Wave::Triangle, 300, 300, 0.5f), 0, 0.5, 300},
        Pitch_Case{"Saw", Steady(e_Sound_Wave::Saw, 250, 250, 0.5f), 0, 0.5, 250},
        Pitch_Case{"Sweep_Start", Steady(e_Sound_Wave::Sine, 500, 2000, 1), 0, 0.1, Mean_Sweep_Hz(0, 0.1)},
        Pitch_Case{"Sweep_Middle", Steady(e_Sound_Wave::Sine, 500, 2000, 1), 0.45, 0.55, Mean_Sweep_Hz(0.45, 0.55)},
        Pitch_Case{"Sweep_End", Steady(e_Sound_Wave::Sine, 500, 2000, 1), 0.9, 1, Mean_Sweep_Hz(0.9, 1)},
        // An octave of vibrato at 1 Hz: double pitch around its crest, half around its trough.
        Pitch_Case{"Vibrato_Crest", With_Vibrato(Steady(e_Sound_Wave::Sine, 1000, 1000, 1), 1, 12), 0.23, 0.27, 1990},
        Pitch_Case{"Vibrato_Trough", With_Vibrato(Steady(e_Sound_Wave::Sine, 1000, 1000, 1), 1, 12), 0.73, 0.77, 502}),
    [](const testing::TestParamInfo<Pitch_Case>& info) { return info.param.Label; });

TEST(Synthesiser, Noise_Is_Repeatable_And_Its_Brightness_Follows_Frequency_And_Filter) {
  const Sound_Recipe hiss = One_Layer(Steady(e_Sound_Wave::Noise, 12000, 12000, 0.2f));
  const auto first = Engine::Synthesise(hiss).Samples;
  // The comparison is exact, sample by sample, so noise must not depend on anything left over from
  // an earlier render.
  EXPECT_EQ(first, Engine::Synthesise(hiss).Samples) << "same recipe, same samples";

  Sound_Recipe two_layers = hiss;
  two_layers.Layers.push_back(hiss.Layers[0]);
  const auto doubled = Engine::Synthesise(two_layers).Samples;
  float most_apart = 0;
  for (std::size_t index = 0; index < first.size(); ++index) {
    // If both layers drew the same noise, the sum would be twice the first render and this
    // difference would be close to zero.
    most_apart = std::max(most_apart, std::abs(doubled[index] - 2 * first[index]));
  }
  EXPECT_GT(most_apart, 0.1f) << "each layer has noise of its own, not a copy of the first";

  const auto rumble = Engine::Synthesise(One_Layer(Steady(e_Sound_Wave::Noise, 300, 300, 0.2f))).Samples;
  Sound_Recipe filtered = hiss;
  filtered.Layers[0].Low_Pass_Cutoff = 300;
  const auto muffled = Engine::Synthesise(filtered).Samples;
  // Noise can be dulled in two ways, by a lower frequency or by a low-pass cutoff, and either must
  // cut the mean step to under a fifth. The peak check below shows that the rumble is not smoother
  // merely by being quieter.
  EXPECT_LT(Roughness(rumble), Roughness(first) * 0.2);
  EXPECT_LT(Roughness(muffled), Roughness(first) * 0.2);

  // The level is evened out across frequencies, and peaks stay near those of the other waves.
  for (const auto* samples : {&first, &rumble}) {
    EXPECT_GT(Peak(*samples), 0.5f);
    EXPECT_LT(Peak(*samples), 1.6f);
  }
}

TEST(Synthesiser, Each_Note_Sounds_The_Layer_Shifted_In_Time_Pitch_And_Gain) {
  // One layer with two notes against two plain layers that each play one of them.
  Sound_Layer base = Steady(e_Sound_Wave::Sine, 440, 660, 0.2f);
  base.Start = 0.05f;
  Sound_Layer noted = base;
  // A note's time adds to the layer's start and its pitch is in semitones. The second note
  // therefore begins at 0.05 + 0.3 = 0.35 s, doubles both ends of the sweep to 880 and 1320 Hz,
  // and plays at half gain, as the plain layer below spells out.
  noted.Notes = {{.At = 0, .Pitch = 0, .Gain = 1}, {.At = 0.3f, .Pitch = 12, .Gain = 0.5f}};
  Sound_Layer octave_up = base;
  octave_up.Start = 0.35f;
  octave_up.Start_Frequency = 880;
  octave_up.End_Frequency = 1320;
  octave_up.Gain = 0.5f;
  Sound_Recipe apart = One_Layer(base);
  apart.Layers.push_back(octave_up);
  const auto expected = Engine::Synthesise(apart).Samples;
  const auto samples = Engine::Synthesise(One_Layer(noted)).Samples;
  // Sizes must match before the loop, which indexes both renders by the length of one.
  ASSERT_EQ(samples.size(), expected.size());
  for (std::size_t index = 0; index < samples.size(); ++index) {
    ASSERT_NEAR(samples[index], expected[index], 1e-5f) << index;
  }
}

TEST(Synthesiser, A_Loop_Is_Its_Length_And_Adds_What_Sounds_Past_Its_End_Onto_Its_Start) {
  // A note that starts near the end of a one-second loop and rings on for 0.3 s.
  Sound_Recipe open = One_Layer(Steady(e_Sound_Wave::Triangle, 300, 300, 0.3f));
  open.Layers[0].Start = 0.8f;
  // This sine covers the loop's start, where the triangle's tail from 1.0 s to 1.1 s lands, so the
  // test can tell adding the tail from overwriting with it.
  open.Layers.push_back(Steady(e_Sound_Wave::Sine, 500, 500, 0.4f));
  const auto unlooped = Engine::Synthesise(open).Samples;
  Sound_Recipe looped = open;
  looped.Loop_Length = 1.0f;
  const auto samples = Engine::Synthesise(looped).Samples;

  const std::size_t loop = Sample_At(1.0);
  ASSERT_EQ(samples.size(), loop);
  ASSERT_EQ(unlooped.size(), Sample_At(1.1));
  for (std::size_t index = 0; index < loop; ++index) {
    // Only the first 0.1 s of the loop has a sample one loop length later; beyond that there is
    // nothing to add.
    const float wrapped = index + loop < unlooped.size() ? unlooped[index + loop] : 0.0f;
    ASSERT_NEAR(samples[index], unlooped[index] + wrapped, 1e-6f) << index;
  }

  Sound_Recipe short_one = One_Layer(Steady(e_Sound_Wave::Sine, 500, 500, 0.2f));
  short_one.Loop_Length = 0.5f;
  const auto padded = Engine::Synthesise(short_one).Samples;
  ASSERT_EQ(padded.size(), Sample_At(0.5)) << "a loop longer than its sounds keeps its length";
  // Begins one sample after 0.2 s, leaving the boundary sample itself unchecked.
  EXPECT_EQ(Peak({padded.begin() + Sample_At(0.2) + 1, padded.end()}), 0.0f);
}

// Root mean square over [from, to) seconds.
double Rms_Between(const std::vector<float>& samples, double from, double to) {
  double total = 0;
  for (std::size_t index = Sample_At(from); index < Sample_At(to); ++index) total += samples[index] * samples[index];
  // The window must span at least one sample, since the count is the divisor.
  return std::sqrt(total / static_cast<double>(Sample_At(to) - Sample_At(from)));
}

TEST(Synthesiser, A_Swell_Starts_Low_And_Rises_To_Full_Level_Each_Cycle) {
  Sound_Layer layer = Steady(e_Sound_Wave::Sine, 1000, 1000, 2);
  // With a depth of 0.8 the level runs from 1 - 0.8 = 0.2 at the start of a cycle, through 0.6 a
  // quarter of the way in, to 1.0 half-way.
  layer.Swell = Engine::Sound_Swell{.Rate = 1, .Depth = 0.8f, .Phase = 0};
  const auto swelling = Engine::Synthesise(One_Layer(layer)).Samples;
  const double full = std::sqrt(0.5);  // a steady sine's
  const struct {
    double At;     // seconds
    double Level;  // of full
  } checkpoints[] = {{0, 0.2}, {0.25, 0.6}, {0.5, 1.0}, {1.0, 0.2}, {1.5, 1.0}};
  for (const auto& checkpoint : checkpoints) {
    // The 0.02 s window holds 20 cycles of the 1000 Hz sine, enough to average out the wave yet
    // short beside the one-second swell. It is centred on the checkpoint except at 0, where it
    // cannot start earlier.
    const double from = std::max(0.0, checkpoint.At - 0.01);
    EXPECT_NEAR(Rms_Between(swelling, from, from + 0.02) / full, checkpoint.Level, 0.03) << checkpoint.At;
  }
  // Phase is in cycles, not radians or seconds.
  layer.Swell->Phase = 0.5f;
  const auto shifted = Engine::Synthesise(One_Layer(layer)).Samples;
  EXPECT_NEAR(Rms_Between(shifted, 0, 0.02) / full, 1.0, 0.03) << "half a cycle on, it starts at its crest";
}

// Every sound the game plays by name, each a recipe in content/sounds/.
const std::set<std::string> Game_Sound_Names{"Cheers",
                                             "Fail",
                                             "Sprinkle",
                                             "Collect_Item",
                                             "Foot_Step",
                                             "Shore_Splash",
                                             "Coin_Earn",
                                             "Button_Click",
                                             "Requirement_Complete",
                                             "Pop",
                                             "Quest_Complete",
                                             "Build",
                                             "Add_Item",
                                             "Craft_Station_Out_Item",
                                             "Item_Box_Open",
                                             "Item_Box_Collect",
                                             "Axe_Attack",
                                             "Pickaxe_Attack",
                                             "Sickle_Attack",
                                             "Spear_Attack",
                                             "Water_Attack",
                                             "Hand_Attack",
                                             "Tree_Hit",
                                             "Tree_Die",
                                             "Rock_Hit",
                                             "Rock_Die",
                                             "Animal_Hit",
                                             "Animal_Die",
                                             "Water_Hit",
                                             "Plant_Hit",
                                             "Plant_Die",
                                             "Water_Sprinkle"};

// Sounds that play as loops for as long as their switch is on, each a looped recipe.
const std::set<std::string> Game_Loop_Names{"Ambience", "Music"};

// The step across the seam of a loop, against the steps inside it: a click is a step far
// larger than the sound otherwise makes.
void Expect_Seamless(const std::vector<float>& samples) {
  std::vector<float> steps;
  for (std::size_t index = 1; index < samples.size(); ++index) {
    steps.push_back(std::abs(samples[index] - samples[index - 1]));
  }
  std::sort(steps.begin(), steps.end());
  // Takes the step that 99 in 100 do not exceed, not the largest, so a few sharp steps inside the
  // loop cannot excuse a click at the seam. With 1000 steps it is the one at index 990. At least
  // two samples are needed.
  const float typical = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::abs(samples.front() - samples.back()), typical) << "clicks where it repeats";
}

TEST(Sound_Content, Every_Recipe_Renders_Unclipped_Effects_Short_And_Even_Loops_Quiet_And_Seamless) {
  const auto results = Engine::Read_Sound_Recipe_Folder(std::filesystem::path(KELVAR_SOURCE_DIR) / "content/sounds");
  ASSERT_FALSE(results.empty());
  std::set<std::string> effects;
  std::set<std::string> loops;
  for (const auto& result : results) {
    // Stops the test on a recipe that failed to read, since the next line dereferences it.
    ASSERT_TRUE(result.Recipe) << result.Error;
    const Engine::Audio_Clip clip = Engine::Synthesise(*result.Recipe);
    SCOPED_TRACE(clip.Name);
    const float peak = Peak(clip.Samples);
    EXPECT_LT(peak, 1.0f) << "clips";
    // A loop length is what marks a recipe as a loop. Loops get the seam and loudness checks and
    // then skip the effect limits, as they may run longer and need not end near zero.
    if (result.Recipe->Loop_Length) {
      loops.insert(clip.Name);
      Expect_Seamless(clip.Samples);
      // A bed under the effects: heard, never in the way of them.
      const double rms = Rms_Between(clip.Samples, 0, clip.Length_Seconds());
      EXPECT_GT(rms, 0.01) << "too quiet to be heard";
      EXPECT_LT(rms, 0.1) << "too loud to sit under the effects";
      EXPECT_LE(peak, 0.4f) << "too loud to sit under the effects";
      continue;
    }
    effects.insert(clip.Name);
    EXPECT_LT(clip.Length_Seconds(), 2.0f);
    // Levels stay alike across sounds, so none drowns the others or goes unheard.
    EXPECT_GE(peak, 0.4f) << "too quiet beside the other sounds";
    EXPECT_LE(peak, 0.85f) << "too loud beside the other sounds";
    // An effect stops at its last sample, so a value far from zero there would be heard as a jump
    // to silence.
    EXPECT_LT(std::abs(clip.Samples.back()), 0.01f) << "ends with a click";
  }
  // Effects only have to include the listed names, so an extra effect recipe passes. Loops must
  // match their list exactly, and a new one has to be added there.
  for (const std::string& name : Game_Sound_Names) EXPECT_TRUE(effects.count(name)) << name << " has no recipe";
  EXPECT_EQ(loops, Game_Loop_Names);
}

}  // namespace
