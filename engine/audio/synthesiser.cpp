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
    const double pole = 1 - std::exp(-Two_Pi * step);
    First_ += pole * (Generator_.Next() - First_);
    Second_ += pole * (First_ - Second_);
    // Two equal one-poles pass noise like a brick wall at pi/4 of their cutoff.
    return Second_ * 0.5 * std::sqrt(2 / (std::numbers::pi * step));
  }

 private:
  Noise_Generator Generator_;
  double First_ = 0;
  double Second_ = 0;
};

// One layer's oscillator: the running phase of a periodic wave, or the noise source.
class Oscillator {
 public:
  Oscillator(e_Sound_Wave wave, std::uint32_t seed) : Wave_(wave), Noise_(seed) {}

  // The next sample at `step` cycles per sample.
  double Next(double step) {
    const double value = Value(step);
    Phase_ += step;
    Phase_ -= std::floor(Phase_);
    return value;
  }

 private:
  double Value(double step) {
    switch (Wave_) {
      case e_Sound_Wave::Sine: return std::sin(Two_Pi * Phase_);
      case e_Sound_Wave::Square: {
        const double half = std::fmod(Phase_ + 0.5, 1.0);
        return (Phase_ < 0.5 ? 1.0 : -1.0) + Poly_Blep(Phase_, step) - Poly_Blep(half, step);
      }
      case e_Sound_Wave::Triangle:
        // Shifted a quarter cycle so it starts at zero like the sine.
        return 1 - 4 * std::abs(std::fmod(Phase_ + 0.25, 1.0) - 0.5);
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

std::size_t To_Samples(float seconds) { return static_cast<std::size_t>(std::lround(seconds * Audio_Sample_Rate)); }

std::size_t First_Sample(const Sound_Layer& layer) { return To_Samples(layer.Start); }

std::size_t Sample_Count(const Sound_Layer& layer) { return To_Samples(layer.Envelope.Length()); }

// Adds one layer, scaled by `gain`, into `out`, which is long enough for it.
void Render_Layer(const Sound_Layer& layer, std::uint32_t seed, float gain, std::vector<float>& out) {
  const std::size_t first = First_Sample(layer);
  const std::size_t count = Sample_Count(layer);
  if (count == 0) return;
  // The sweep is exponential, even in pitch: each sample multiplies the frequency alike.
  const double sweep =
      std::pow(static_cast<double>(layer.End_Frequency) / layer.Start_Frequency, 1.0 / static_cast<double>(count));
  const double low_pass =
      layer.Low_Pass_Cutoff ? 1 - std::exp(-Two_Pi * *layer.Low_Pass_Cutoff / Audio_Sample_Rate) : 1;
  Oscillator oscillator(layer.Wave, seed);
  double frequency = layer.Start_Frequency;
  double filtered = 0;
  for (std::size_t index = 0; index < count; ++index) {
    const double time = static_cast<double>(index) / Audio_Sample_Rate;
    double pitch = frequency;
    if (layer.Vibrato) {
      pitch *= std::exp2(layer.Vibrato->Depth / 12.0 * std::sin(Two_Pi * layer.Vibrato->Rate * time));
    }
    filtered += low_pass * (oscillator.Next(pitch / Audio_Sample_Rate) - filtered);
    out[first + index] += static_cast<float>(filtered * Envelope_Level(layer.Envelope, time) * gain);
    frequency *= sweep;
  }
}

}  // namespace

Audio_Clip Synthesise(const Sound_Recipe& recipe) {
  Audio_Clip clip;
  clip.Name = recipe.Name;
  std::size_t length = 0;
  for (const Sound_Layer& layer : recipe.Layers) length = std::max(length, First_Sample(layer) + Sample_Count(layer));
  clip.Samples.assign(length, 0.0f);
  std::uint32_t seed = 0x2545F491u;
  for (const Sound_Layer& layer : recipe.Layers) {
    Render_Layer(layer, seed, layer.Gain * recipe.Gain, clip.Samples);
    seed = seed * 747796405u + 2891336453u;  // each layer its own noise, unchanged by the others
  }
  return clip;
}

}  // namespace Engine
