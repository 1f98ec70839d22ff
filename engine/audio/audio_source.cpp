/*
 * Plays an object's sounds through the world's mixer and remembers them only by voice id: one for
 * its own clip, a list for one-shots. Both kinds begin in Start_Voice, which places a positional
 * voice at once and starts a single routine that places the recorded voices again each frame until
 * none plays. Disabling or destroying the source stops them all. In a world without a mixer
 * nothing is fetched or played.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/world.h"

namespace Engine {
namespace {

Audio_Point To_Point(Vector3 v) { return {v.x, v.y, v.z}; }

}  // namespace

void Audio_Source::Describe(Class_Builder<Audio_Source>& c) {
  c.Field("Clip", &Audio_Source::Clip, Names_File_In("sounds"))
      .Field("Pitch", &Audio_Source::Pitch)
      .Field("Volume", &Audio_Source::Volume)
      .Field("Loop", &Audio_Source::Loop)
      .Field("Play_On_Awake", &Audio_Source::Play_On_Awake)
      .Field("Spatial_Blend", &Audio_Source::Spatial_Blend)
      .Field("Min_Distance", &Audio_Source::Min_Distance)
      .Field("Max_Distance", &Audio_Source::Max_Distance)
      .Operation<&Audio_Source::Play>("Play")
      .Operation<&Audio_Source::Stop>("Stop");
}

// Fetching the clip here keeps the synthesiser's work out of the frame that first plays it. A
// world without a mixer hears nothing, so it renders nothing either.
void Audio_Source::On_Create() {
  if (Mixer()) Clip_Data_ = Audio_Clip_Library::Of(World()).Get(Clip);
}

void Audio_Source::On_Enable() {
  if (Play_On_Awake) Play();
}

void Audio_Source::On_Disable() {
  Stop();
  // Left true, it would keep Start_Voice from starting a new routine after the source is enabled
  // again.
  Following_ = false;  // the routine ends with the deactivation
}

void Audio_Source::On_Destroy() { Stop(); }

void Audio_Source::Play() {
  Audio_Mixer* mixer = Mixer();
  if (!mixer) return;  // nothing hears it, so nothing is rendered
  // The mixer ignores No_Voice and finished ids, so a first Play needs no special case.
  mixer->Stop(Own_Voice_);
  Own_Voice_ = No_Voice;
  // Fetches again when Clip was changed since the last fetch, or when that fetch found nothing.
  if (!Clip_Data_ || Clip_Data_->Name != Clip) Clip_Data_ = Audio_Clip_Library::Of(World()).Get(Clip);
  Own_Voice_ = Start_Voice(Clip_Data_, Loop);
}

void Audio_Source::Play_One_Shot(const std::string& clip) {
  if (!Mixer()) return;
  // Dropping finished ids before each new one keeps the list from growing over the life of a
  // source that fires often.
  Forget_Finished_Voices();
  Voice_Id voice = Start_Voice(Audio_Clip_Library::Of(World()).Get(clip), false);
  if (voice != No_Voice) One_Shot_Voices_.push_back(voice);
}

void Audio_Source::Stop() {
  if (Audio_Mixer* mixer = Mixer()) {
    mixer->Stop(Own_Voice_);
    for (Voice_Id voice : One_Shot_Voices_) mixer->Stop(voice);
  }
  Own_Voice_ = No_Voice;
  One_Shot_Voices_.clear();
}

bool Audio_Source::Is_Playing() const { return Playing_Voice_Count() > 0; }

int Audio_Source::Playing_Voice_Count() const {
  Audio_Mixer* mixer = Mixer();
  if (!mixer) return 0;
  int count = mixer->Is_Playing(Own_Voice_) ? 1 : 0;
  for (Voice_Id voice : One_Shot_Voices_) count += mixer->Is_Playing(voice) ? 1 : 0;
  return count;
}

Audio_Mixer* Audio_Source::Mixer() const { return World().Service<Audio_Mixer>(); }

// Returns the new voice without recording it; the caller does that. Pitch and Volume are handed
// over only here, so later changes to them reach only voices started afterwards.
Voice_Id Audio_Source::Start_Voice(const std::shared_ptr<const Audio_Clip>& clip, bool loop) {
  Audio_Mixer* mixer = Mixer();
  if (!mixer || !clip || !Is_Live()) return No_Voice;
  Voice_Id voice = mixer->Play(clip, Pitch, Volume, loop);
  // A flat voice needs no placing: the mixer starts it at gain 1 and pan 0.
  if (voice == No_Voice || Spatial_Blend <= 0) return voice;
  // Placed now because the routine first waits a frame, during which a distant sound would be
  // heard at full level.
  Place_Voice(*mixer, voice);
  if (!Following_) Start_Routine(Follow_Listener());
  return voice;
}

void Audio_Source::Place_Voice(Audio_Mixer& mixer, Voice_Id voice) const {
  const Engine::Transform* ears = Audio_Listener::Ears(World());
  float blend = std::clamp(Spatial_Blend, 0.0f, 1.0f);
  Spatial_Mix heard;
  if (ears) {
    Spatial_Mix positioned = Spatial_Gain_Pan(To_Point(ears->Position()), To_Point(ears->Right()),
                                              To_Point(Transform().Position()), Min_Distance, Max_Distance);
    // With Min_Distance 2, Max_Distance 10 and a source 6 away, the positioned gain is 0.5; a
    // blend of 0.5 makes it 0.75.
    heard.Gain = Lerp(1.0f, positioned.Gain, blend);
    heard.Pan = Lerp(0.0f, positioned.Pan, blend);
  }
  // Set even without ears, so that a voice placed earlier returns to full gain and centre when the
  // last listener and camera go.
  mixer.Set_Voice_Gain(voice, heard.Gain);
  mixer.Set_Voice_Pan(voice, heard.Pan);
}

void Audio_Source::Forget_Finished_Voices() {
  Audio_Mixer* mixer = Mixer();
  std::erase_if(One_Shot_Voices_, [mixer](Voice_Id voice) { return !mixer || !mixer->Is_Playing(voice); });
}

Routine Audio_Source::Follow_Listener() {
  // The voice that started this routine was placed already, and is not yet recorded.
  Following_ = true;
  for (;;) {
    co_await Next_Frame{};
    Audio_Mixer* mixer = Mixer();
    // Ends the routine once no voice is left; the next positional start begins a new one.
    if (!mixer || !Is_Playing()) break;
    Place_Voice(*mixer, Own_Voice_);
    for (Voice_Id voice : One_Shot_Voices_) Place_Voice(*mixer, voice);
  }
  Following_ = false;
}

}  // namespace Engine
