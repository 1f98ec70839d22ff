// Audio output: where the mixer's stereo goes. The windowed game uses a sound device; headless
// runs and CI use the silent output. Game code sees only this interface.
#pragma once

namespace Engine {

class Audio_Mixer;

// A destination that pulls mixed stereo from an Audio_Mixer.
class Audio_Output {
 public:
  virtual ~Audio_Output() = default;

  // Begins feeding the output from `mixer`, which must outlive Stop. Returns false when the
  // output cannot play (no device); the caller then falls back to a silent output.
  virtual bool Start(Audio_Mixer& mixer) = 0;

  // Stops pulling from the mixer; after it returns, the mixer is no longer called. Stopping
  // an output that is not started does nothing.
  virtual void Stop() = 0;

  // Frames a second that the output plays.
  virtual int Sample_Rate() const = 0;
};

}  // namespace Engine
