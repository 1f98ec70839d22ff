// SDL audio output: plays the mixer through the default sound device using SDL2's callback API
// (float32 stereo at the mixer's rate, small buffers for low latency). The callback runs on
// SDL's audio thread and calls Audio_Mixer::Mix there.
#pragma once

#include <cstdint>

#include "engine/audio/audio_output.h"

// An Audio_Output on the default SDL sound device.
class Sdl_Audio_Output final : public Engine::Audio_Output {
 public:
  Sdl_Audio_Output() = default;
  Sdl_Audio_Output(const Sdl_Audio_Output&) = delete;
  Sdl_Audio_Output& operator=(const Sdl_Audio_Output&) = delete;

  // Stops the device if it is still open.
  ~Sdl_Audio_Output() override;

  // Opens and starts the device. Returns false, logging nothing, when no device opens (as in
  // CI); the caller falls back to a silent output. A started output is restarted.
  bool Start(Engine::Audio_Mixer& mixer) override;

  // Closes the device; SDL waits for a running callback, so the mixer is free afterwards.
  void Stop() override;

  // Audio_Sample_Rate: SDL converts to the device's own rate when it differs.
  int Sample_Rate() const override;

 private:
  std::uint32_t Device_ = 0;  // SDL_AudioDeviceID, 0 when closed
};
