#include "engine/audio/synthesiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Engine {
namespace {

constexpr double Two_Pi = 2 * std::numbers::pi;

// xorshift32: tiny, and the same sequence on every platform, which std:: distributions are not.
class Noise_Generator {
 public:
  explicit Noise_Generator(std::uint32_t seed) : State_(seed == 0 ? 1 : seed) {}

  // A uniform value in -1..1.
  float Next() {
    State_ ^= State_ << 13;
    State_ ^= State_ >> 17;
    State_ ^= State_ << 5;
    return static_cast<float>(State_ * (2.0 / 4294967295.0) - 1.0);
  }

 private:
  std::uint32_t State_;
};

// Smooths the jump of a square or saw wave over one sample each side, which removes the harsh
// aliasing a naive edge makes at high pitch. `phase` and `step` are in cycles.
double Poly_Blep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    const double t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

// Noise is white noise through two one-pole low-passes at the layer's frequency: a low
// frequency rumbles, a high one hisses, and a sweep makes a whoosh. The level is evened out
// across frequencies (narrower noise carries less power), to a root mean square near 0.3 so
// that peaks stay near 1 like the other waves.
class Noise_Source {
 public:
  explicit Noise_Source(std::uint32_t seed) : Generator_(seed) {}

  // The next sample with its brightness rolling off at `step` cycles per sample.
  double Next(double step) {
    // A steady brightness, the usual case for long beds of noise, needs no new coefficients.
    if (step != Step_) {
      Step_ = step;
      Pole_ = 1 - std::exp(-Two_Pi * step);
      // Two equal one-poles pass noise like a brick wall at pi/4 of their cutoff.
      Scale_ = 0.5 * std::sqrt(2 / (std::numbers::pi * step));
    }
    First_ += Pole_ * (Generator_.Next() - First_);
    Second_ += Pole_ * (First_ - Second_);
    return Second_ * Scale_;
  }

 private:
  Noise_Generator Generator_;
  double Step_ = -1;
  double Pole_ = 0;
  double Scale_ = 0;
  double First_ = 0;
  double Second_ = 0;
};

// A phase in 0..2 brought back into 0..1; cheaper than fmod, once a sample.
double Wrapped(double phase) { return phase >= 1 ? phase - 1 : phase; }

// One layer's oscillator: the running phase of a periodic wave, or the noise source.
class Oscillator {
 public:
  Oscillator(e_Sound_Wave wave, std::uint32_t seed) : Wave_(wave), Noise_(seed) {}

  // The next sample at `step` cycles per sample.
  double Next(double step) {
    const double value = Value(step);
    Phase_ += step;
    if (Phase_ >= 1) Phase_ -= std::floor(Phase_);
    return value;
  }

 private:
  double Value(double step) {
    switch (Wave_) {
      case e_Sound_Wave::Sine: return std::sin(Two_Pi * Phase_);
      case e_Sound_Wave::Square: {
        const double half = Wrapped(Phase_ + 0.5);
        return (Phase_ < 0.5 ? 1.0 : -1.0) + Poly_Blep(Phase_, step) - Poly_Blep(half, step);
      }
      case e_Sound_Wave::Triangle:
        // Shifted a quarter cycle so it starts at zero like the sine.
        return 1 - 4 * std::abs(Wrapped(Phase_ + 0.25) - 0.5);
      case e_Sound_Wave::Saw: return 2 * Phase_ - 1 - Poly_Blep(Phase_, step);
      case e_Sound_Wave::Noise: return Noise_.Next(step);
    }
    return 0;
  }

  e_Sound_Wave Wave_;
  Noise_Source Noise_;
  double Phase_ = 0;
};

// The envelope's level `time` seconds into the layer. Decay and release fall along a squared
// curve: the ear hears that as an even fade, where a straight line seems to stop abruptly.
double Envelope_Level(const Sound_Envelope& envelope, double time) {
  if (time < envelope.Attack) return time / envelope.Attack;
  time -= envelope.Attack;
  if (time < envelope.Decay) {
    const double rest = 1 - time / envelope.Decay;
    return envelope.Sustain_Level + (1 - envelope.Sustain_Level) * rest * rest;
  }
  time -= envelope.Decay;
  if (time < envelope.Hold) return envelope.Sustain_Level;
  time -= envelope.Hold;
  if (time < envelope.Release) {
    const double rest = 1 - time / envelope.Release;
    return envelope.Sustain_Level * rest * rest;
  }
  return 0;
}

// Samples between two workings-out of a layer's pitch and swell: 0.67 ms.
constexpr std::size_t Control_Block = 32;

std::size_t To_Samples(float seconds) { return static_cast<std::size_t>(std::lround(seconds * Audio_Sample_Rate)); }

std::size_t First_Sample(const Sound_Layer& layer, const Sound_Note& note) { return To_Samples(layer.Start + note.At); }

std::size_t Sample_Count(const Sound_Layer& layer) { return To_Samples(layer.Envelope.Length()); }

// The level of a layer's swell `time` seconds into the layer; 1 without one.
double Swell_Level(const std::optional<Sound_Swell>& swell, double time) {
  if (!swell) return 1;
  return 1 - swell->Depth * 0.5 * (1 + std::cos(Two_Pi * (swell->Rate * time + swell->Phase)));
}

// Once at Start when the layer has no notes.
const std::vector<Sound_Note>& Notes_Of(const Sound_Layer& layer) {
  static const std::vector<Sound_Note> Once{Sound_Note{}};
  return layer.Notes.empty() ? Once : layer.Notes;
}

// Adds one note of a layer, scaled by `gain`, into `out`, which is long enough for it.
void Render_Note(const Sound_Layer& layer, const Sound_Note& note, std::uint32_t seed, float gain,
                 std::vector<float>& out) {
  const std::size_t first = First_Sample(layer, note);
  const std::size_t count = Sample_Count(layer);
  if (count == 0) return;
  const double transpose = std::exp2(note.Pitch / 12.0);
  // The sweep is exponential, even in pitch: each sample multiplies the frequency alike.
  const double sweep =
      std::pow(static_cast<double>(layer.End_Frequency) / layer.Start_Frequency, 1.0 / static_cast<double>(count));
  const double low_pass =
      layer.Low_Pass_Cutoff ? 1 - std::exp(-Two_Pi * *layer.Low_Pass_Cutoff / Audio_Sample_Rate) : 1;
  const double level = static_cast<double>(gain) * note.Gain;
  Oscillator oscillator(layer.Wave, seed);
  const double start_frequency = layer.Start_Frequency * transpose;
  double filtered = 0;
  // Pitch and swell move slowly, so they are worked out once a block of samples (a sweep's
  // steps there are far below what the ear tells apart); the envelope, which may snap within
  // a millisecond, every sample.
  for (std::size_t block = 0; block < count; block += Control_Block) {
    const double block_time = static_cast<double>(block) / Audio_Sample_Rate;
    double pitch = start_frequency * std::pow(sweep, static_cast<double>(block));
    if (layer.Vibrato) {
      pitch *= std::exp2(layer.Vibrato->Depth / 12.0 * std::sin(Two_Pi * layer.Vibrato->Rate * block_time));
    }
    const double step = pitch / Audio_Sample_Rate;
    const double swell = Swell_Level(layer.Swell, block_time) * level;
    const std::size_t block_end = std::min(count, block + Control_Block);
    for (std::size_t index = block; index < block_end; ++index) {
      const double time = static_cast<double>(index) / Audio_Sample_Rate;
      filtered += low_pass * (oscillator.Next(step) - filtered);
      out[first + index] += static_cast<float>(filtered * Envelope_Level(layer.Envelope, time) * swell);
    }
  }
}

// Adds what sounds past a loop's end onto its start, as many times round as it reaches.
void Fold_Into_Loop(std::vector<float>& samples, std::size_t loop_length) {
  if (loop_length == 0) return;
  for (std::size_t index = loop_length; index < samples.size(); ++index) {
    samples[index % loop_length] += samples[index];
  }
  samples.resize(loop_length);
}

}  // namespace

Audio_Clip Synthesise(const Sound_Recipe& recipe) {
  Audio_Clip clip;
  clip.Name = recipe.Name;
  const std::size_t loop_length = recipe.Loop_Length ? To_Samples(*recipe.Loop_Length) : 0;
  std::size_t length = loop_length;
  for (const Sound_Layer& layer : recipe.Layers) {
    for (const Sound_Note& note : Notes_Of(layer)) {
      length = std::max(length, First_Sample(layer, note) + Sample_Count(layer));
    }
  }
  clip.Samples.assign(length, 0.0f);
  std::uint32_t seed = 0x2545F491u;
  for (const Sound_Layer& layer : recipe.Layers) {
    std::uint32_t note_seed = seed;
    for (const Sound_Note& note : Notes_Of(layer)) {
      Render_Note(layer, note, note_seed, layer.Gain * recipe.Gain, clip.Samples);
      note_seed = note_seed * 2654435761u + 1013904223u;  // each note of a noise layer its own noise
    }
    seed = seed * 747796405u + 2891336453u;  // each layer its own noise, unchanged by the others
  }
  if (recipe.Loop_Length) Fold_Into_Loop(clip.Samples, loop_length);
  return clip;
}

}  // namespace Engine
