// Audio clip: one finished mono sound held in memory, the unit the mixer plays. Clips are
// made by the synthesiser from sound recipes and shared between voices read-only.
#pragma once

#include <string>
#include <vector>

namespace Engine {

// Samples per second of every clip and of the mixer's stereo output.
inline constexpr int Audio_Sample_Rate = 48000;

// A mono float PCM sound at Audio_Sample_Rate.
struct Audio_Clip {
  std::string Name;            // the sound's name, e.g. "Coin_Earn"
  std::vector<float> Samples;  // mono, -1..1

  // Length in seconds.
  float Length_Seconds() const { return static_cast<float>(Samples.size()) / Audio_Sample_Rate; }
};

}  // namespace Engine
