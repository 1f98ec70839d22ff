// Silent audio output: accepts every start and plays nothing, for headless runs and CI, and as
// the fallback when no sound device opens. It never calls the mixer, so voices do not advance
// unless the runner calls Mix itself.
#pragma once

#include "engine/audio/audio_output.h"

namespace Engine {

// An Audio_Output that always starts and never sounds.
class Silent_Audio_Output final : public Audio_Output {
 public:
  // Always succeeds; the mixer is not kept.
  bool Start(Audio_Mixer& mixer) override;

  // Does nothing.
  void Stop() override;

  // Audio_Sample_Rate, the mixer's own rate.
  int Sample_Rate() const override;
};

}  // namespace Engine
