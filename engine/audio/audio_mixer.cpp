#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

// Above this level the sum bends smoothly towards 1 instead of being cut off; below it the mix
// is untouched, so one sound authored to peak at 0.5..0.8 plays exactly as rendered.
constexpr float Soft_Clip_Knee = 0.75f;

// How far to one side a positional sound may pan: a real listener hears a sound on the right
// with the left ear too, and a fully one-sided sound feels like a fault in the headphones.
constexpr float Spatial_Pan_Width = 0.75f;

float Soft_Clip(float sample) {
  const float size = std::abs(sample);
  if (size <= Soft_Clip_Knee) return sample;
  const float bent = Soft_Clip_Knee + (1 - Soft_Clip_Knee) * std::tanh((size - Soft_Clip_Knee) / (1 - Soft_Clip_Knee));
  return std::copysign(bent, sample);
}

float Length(Audio_Point point) { return std::sqrt(point.X * point.X + point.Y * point.Y + point.Z * point.Z); }

}  // namespace

Spatial_Mix Spatial_Gain_Pan(Audio_Point listener, Audio_Point listener_right, Audio_Point source, float min_distance,
                             float max_distance) {
  const Audio_Point offset{source.X - listener.X, source.Y - listener.Y, source.Z - listener.Z};
  const float distance = Length(offset);
  Spatial_Mix mix;
  if (distance <= min_distance) {
    mix.Gain = 1;
  } else if (distance >= max_distance) {
    mix.Gain = 0;
  } else {
    mix.Gain = 1 - (distance - min_distance) / (max_distance - min_distance);
  }
  const float right_length = Length(listener_right);
  if (distance > 0 && right_length > 0) {
    const float side = (offset.X * listener_right.X + offset.Y * listener_right.Y + offset.Z * listener_right.Z) /
                       (distance * right_length);
    const float nearness = min_distance > 0 ? std::min(1.0f, distance / min_distance) : 1.0f;
    mix.Pan = side * nearness * Spatial_Pan_Width;
  }
  return mix;
}

Voice_Id Audio_Mixer::Play(const std::shared_ptr<const Audio_Clip>& clip, float pitch, float volume, bool loop) {
  if (!clip || clip->Samples.empty() || !(pitch > 0) || !std::isfinite(pitch)) return No_Voice;
  std::shared_ptr<const Audio_Clip> released;  // freed after the lock, off the audio thread's path
  Voice_Id id = No_Voice;
  {
    const std::lock_guard lock(Voices_Mutex_);
    // A slot whose voice has faded out, then one still fading, then the oldest voice.
    auto slot = std::find_if(Voices_.begin(), Voices_.end(),
                             [](const Voice& voice) { return !voice.Playing && voice.Fade_Left == 0; });
    if (slot == Voices_.end()) {
      slot = std::find_if(Voices_.begin(), Voices_.end(), [](const Voice& voice) { return !voice.Playing; });
    }
    if (slot == Voices_.end()) {
      slot =
          std::min_element(Voices_.begin(), Voices_.end(), [](const Voice& a, const Voice& b) { return a.Id < b.Id; });
    }
    released = std::exchange(slot->Clip, clip);
    id = ++Last_Id_;
    slot->Id = id;
    slot->Position = 0;
    slot->Step = pitch;
    slot->Volume = std::max(0.0f, volume);
    slot->Gain = 1;
    slot->Pan = 0;
    slot->Loop = loop;
    slot->Playing = true;
    slot->Fade_Left = 0;
    slot->Fade_In_Left = loop ? Fade_Frames : 0;
  }
  return id;
}

void Audio_Mixer::Stop(Voice_Id voice) {
  const std::lock_guard lock(Voices_Mutex_);
  // The clip stays with the slot for the fade; the main thread frees it when it reuses the slot.
  if (Voice* playing = Find_Playing(voice)) {
    playing->Playing = false;
    // From the level it has reached, when it was still fading in.
    playing->Fade_Left = Fade_Frames - playing->Fade_In_Left;
    playing->Fade_In_Left = 0;
  }
}

bool Audio_Mixer::Is_Playing(Voice_Id voice) const {
  const std::lock_guard lock(Voices_Mutex_);
  return voice != No_Voice &&
         std::any_of(Voices_.begin(), Voices_.end(), [voice](const Voice& v) { return v.Playing && v.Id == voice; });
}

void Audio_Mixer::Set_Voice_Gain(Voice_Id voice, float gain) {
  const std::lock_guard lock(Voices_Mutex_);
  if (Voice* playing = Find_Playing(voice)) playing->Gain = std::max(0.0f, gain);
}

void Audio_Mixer::Set_Voice_Pan(Voice_Id voice, float pan) {
  const std::lock_guard lock(Voices_Mutex_);
  if (Voice* playing = Find_Playing(voice)) playing->Pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
}

void Audio_Mixer::Set_Muted(bool muted) {
  const std::lock_guard lock(Voices_Mutex_);
  Muted_ = muted;
}

void Audio_Mixer::Mix(float* stereo_out, int frames) {
  if (frames <= 0) return;
  std::fill(stereo_out, stereo_out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
  // Muted, the voices advance only through the rest of the output's fade, then wait.
  int audible = frames;
  int level = 0;
  int level_step = 0;
  {
    const std::lock_guard lock(Voices_Mutex_);
    level = Output_Level_;
    level_step = Muted_ ? -1 : 1;
    if (Muted_) audible = std::min(frames, Output_Level_);
    for (Voice& voice : Voices_) {
      if (audible > 0 && (voice.Playing || voice.Fade_Left > 0)) Mix_Voice(voice, stereo_out, audible);
    }
    Output_Level_ = std::clamp(Output_Level_ + level_step * frames, 0, Fade_Frames);
  }
  for (int frame = 0; frame < audible; ++frame) {
    const float gain = static_cast<float>(level) / Fade_Frames;
    stereo_out[2 * frame] = Soft_Clip(stereo_out[2 * frame]) * gain;
    stereo_out[2 * frame + 1] = Soft_Clip(stereo_out[2 * frame + 1]) * gain;
    level = std::clamp(level + level_step, 0, Fade_Frames);
  }
}

Audio_Mixer::Voice* Audio_Mixer::Find_Playing(Voice_Id voice) {
  const auto found =
      std::find_if(Voices_.begin(), Voices_.end(), [voice](const Voice& v) { return v.Playing && v.Id == voice; });
  return found == Voices_.end() ? nullptr : &*found;
}

// Balance pan: the near side keeps the clip's level, the far side fades, so a centred voice is
// heard exactly as authored.
void Audio_Mixer::Mix_Voice(Voice& voice, float* stereo_out, int frames) {
  // Locals, not the voice's fields, in the loop: the compiler cannot tell that the output
  // floats do not alias them, and would store the position back on every frame.
  const float* samples = voice.Clip->Samples.data();
  const std::size_t count = voice.Clip->Samples.size();
  const double end = static_cast<double>(count);
  const double step = voice.Step;
  const bool loop = voice.Loop;
  const float level = voice.Volume * voice.Gain;
  const float full_left = level * std::min(1.0f, 1 - voice.Pan);
  const float full_right = level * std::min(1.0f, 1 + voice.Pan);
  double position = voice.Position;
  // A stopped voice sounds only for the rest of its fade, a step quieter each frame; a loop
  // that is starting rises a step each frame up to its level; any other steps by nothing.
  float left = full_left;
  float right = full_right;
  float left_step = 0;
  float right_step = 0;
  if (!voice.Playing || voice.Fade_In_Left > 0) {
    const int reached = voice.Playing ? Fade_Frames - voice.Fade_In_Left : voice.Fade_Left;
    left = full_left * static_cast<float>(reached) / Fade_Frames;
    right = full_right * static_cast<float>(reached) / Fade_Frames;
    left_step = (voice.Playing ? full_left : -full_left) / Fade_Frames;
    right_step = (voice.Playing ? full_right : -full_right) / Fade_Frames;
  }
  if (voice.Playing) {
    voice.Fade_In_Left -= std::min(frames, voice.Fade_In_Left);
  } else {
    frames = std::min(frames, voice.Fade_Left);
    voice.Fade_Left -= frames;
  }
  for (int frame = 0; frame < frames; ++frame) {
    // Linear interpolation between the two clip samples around the position; past the last
    // sample a one-shot glides to silence and a loop to its first sample.
    const auto index = static_cast<std::size_t>(position);
    const float fraction = static_cast<float>(position - static_cast<double>(index));
    const float from = samples[index];
    const float to = index + 1 < count ? samples[index + 1] : (loop ? samples[0] : 0.0f);
    const float sample = from + (to - from) * fraction;
    stereo_out[2 * frame] += sample * left;
    stereo_out[2 * frame + 1] += sample * right;
    left = std::clamp(left + left_step, 0.0f, full_left);
    right = std::clamp(right + right_step, 0.0f, full_right);
    position += step;
    if (position >= end) {
      if (!loop) {
        voice.Playing = false;
        voice.Fade_Left = 0;
        return;
      }
      position = std::fmod(position, end);
    }
  }
  voice.Position = position;
}

}  // namespace Engine
