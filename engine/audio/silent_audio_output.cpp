/*
 * Meets the output interface without a device: starting succeeds and the mixer goes unused.
 */
#include "engine/audio/silent_audio_output.h"

#include "engine/audio/audio_clip.h"

namespace Engine {

bool Silent_Audio_Output::Start(Audio_Mixer&) { return true; }

void Silent_Audio_Output::Stop() {}

int Silent_Audio_Output::Sample_Rate() const { return Audio_Sample_Rate; }

}  // namespace Engine
