#include "app/audio/sdl_audio_output.h"

#include <SDL.h>

#include <type_traits>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace {

static_assert(std::is_same_v<SDL_AudioDeviceID, std::uint32_t>);

// Frames a callback fills: about 11 ms at 48 kHz, short enough that a tap's sound feels
// immediate, long enough that the audio thread is not woken too often.
constexpr Uint16 Device_Buffer_Frames = 512;

void SDLCALL Fill_From_Mixer(void* mixer, Uint8* stream, int bytes) {
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  static_cast<Engine::Audio_Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

Sdl_Audio_Output::~Sdl_Audio_Output() { Stop(); }

bool Sdl_Audio_Output::Start(Engine::Audio_Mixer& mixer) {
  Stop();
  // The subsystem is counted by SDL, so this works whether or not the app initialised audio.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = Engine::Audio_Sample_Rate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = Device_Buffer_Frames;
  wanted.callback = Fill_From_Mixer;
  wanted.userdata = &mixer;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the device wants, so Mix always sees our format.
  Device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (Device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(Device_, 0);
  return true;
}

void Sdl_Audio_Output::Stop() {
  if (Device_ == 0) return;
  SDL_CloseAudioDevice(Device_);
  Device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int Sdl_Audio_Output::Sample_Rate() const { return Engine::Audio_Sample_Rate; }
