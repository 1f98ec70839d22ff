/*
 * Plays named sounds and haptic pulses, subject to the player's settings. A play request passes
 * Admit, which checks the sound switch, then the throttle, then looks the name up among the
 * sources gathered in On_Create; the source found is started, or lends its clip to a source in the
 * world. The two loops bypass Admit: Apply_Settings switches them directly. Haptics read their
 * setting at each pulse, and one flag keeps the continuous pulsing alive.
 */
#include "game/services/audio_control.h"

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/services/haptics.h"
#include "game/services/user_settings.h"

void Audio_Control::Describe(Engine::Class_Builder<Audio_Control>& c) {
  c.Field("Haptic_Continuous_Active", &Audio_Control::Haptic_Continuous_Active)
      .Operation<&Audio_Control::Play_Haptic_Light>("Play_Haptic_Light")
      .Operation<&Audio_Control::Play_Haptic_Success>("Play_Haptic_Success")
      .Operation<&Audio_Control::Play_Haptic_Continuous>("Play_Haptic_Continuous")
      .Operation<&Audio_Control::Stop_Haptic_Continuous>("Stop_Haptic_Continuous")
      .Operation<&Audio_Control::Apply_Settings>("Apply_Settings");
}

void Audio_Control::On_Create() {
  // Before the sources fetch their clips: the loops are the long part of starting the game.
  if (World().Service<Engine::Audio_Mixer>()) Engine::Audio_Clip_Library::Of(World()).Prepare_All();
  std::vector<Engine::Audio_Source*> sources;
  Object().Get_Components_In_Children(sources);
  Audio_Sources.assign(sources.begin(), sources.end());
  Engine::Add_Listener(Engine::Button_Clicks::Of(World()).Listeners,
                       Engine::Bind<&Audio_Control::Play_Button_Click>(this));
}

void Audio_Control::On_Start() { Apply_Settings(); }

// The listener list is not the control's own, so the entry bound to `this` must go when the
// control does. The Bind has to match the one in On_Create.
void Audio_Control::On_Destroy() {
  Engine::Remove_Listener(Engine::Button_Clicks::Of(World()).Listeners,
                          Engine::Bind<&Audio_Control::Play_Button_Click>(this));
}

void Audio_Control::Apply_Settings() {
  const bool sound = User_Settings::Sound_On(World());
  if (!sound) {
    // The music is passed over because its own switch decides about it below.
    for (const auto& ref : Audio_Sources)
      if (Engine::Audio_Source* source = ref.Get(); source && source->Name() != Music_Sound) source->Stop();
  }
  Switch_Loop(Ambience_Sound, sound);
  Switch_Loop(Music_Sound, User_Settings::Music_On(World()));
}

void Audio_Control::Play_Button_Click() { Play(Button_Click_Sound, false, false); }

// A loop already playing is left alone, so applying the settings again does not start the music
// over. A name without a source is skipped.
void Audio_Control::Switch_Loop(const std::string& name, bool on) {
  Engine::Audio_Source* loop = Find_Sound(name);
  if (!loop) return;
  if (!on) loop->Stop();
  else if (!loop->Is_Playing()) loop->Play();
}

// A name that passed at 10.00 s is refused at 10.02 and passes at 10.04. A refusal does not move
// the recorded time, so a steady stream of requests still sounds at intervals.
bool Audio_Control::Check_SFX_Play_Time(const std::string& name) {
  const double now = World().Time();
  auto it = SFX_Play_Time.find(name);
  if (it != SFX_Play_Time.end() && now <= it->second + SFX_Throttle_Seconds) return false;
  SFX_Play_Time[name] = now;
  return true;
}

void Audio_Control::Play(const std::string& name, bool one_shot, bool force) {
  if (Engine::Audio_Source* sound = Admit(name, force)) Start(*sound, one_shot);
}

void Audio_Control::Play(const std::string& name, float randomize_pitch, bool one_shot, bool force) {
  if (Engine::Audio_Source* sound = Admit(name, force)) {
    Randomize_Pitch(*sound, randomize_pitch);
    Start(*sound, one_shot);
  }
}

// The throttle goes by name, not by source: when two objects ask for the same sound in one frame,
// unforced, only the first is heard.
void Audio_Control::Play_3D(Engine::Audio_Source* audio_source, const std::string& name, float randomize_pitch,
                            bool one_shot, bool force) {
  // Tested before Admit, so a call without a source does not use up the throttle for that name.
  if (!audio_source) return;
  if (Engine::Audio_Source* sound = Admit(name, force)) {
    audio_source->Set_Clip(sound->Get_Clip());
    Randomize_Pitch(*audio_source, randomize_pitch);
    Start(*audio_source, one_shot);
  }
}

void Audio_Control::Play_3D(Engine::Audio_Source* audio_source, const std::string& name, bool one_shot, bool force) {
  if (!audio_source) return;
  if (Engine::Audio_Source* sound = Admit(name, force)) {
    audio_source->Set_Clip(sound->Get_Clip());
    Start(*audio_source, one_shot);
  }
}

// The order matters: with sound off, nothing is recorded in the throttle. A name that passes the
// throttle is recorded even when no source carries it.
Engine::Audio_Source* Audio_Control::Admit(const std::string& name, bool force) {
  if (!User_Settings::Sound_On(World())) return nullptr;
  if (!force && !Check_SFX_Play_Time(name)) return nullptr;
  return Find_Sound(name);
}

// A spread of 0.1 gives a pitch between 0.9 and 1.1, which stays on the source until it is set
// again.
void Audio_Control::Randomize_Pitch(Engine::Audio_Source& source, float randomize_pitch) {
  source.Pitch = World().Random().Range(1 - randomize_pitch, 1 + randomize_pitch);
}

void Audio_Control::Start(Engine::Audio_Source& source, bool one_shot) {
  if (one_shot) source.Play_One_Shot(source.Get_Clip());
  else source.Play();
}

Engine::Audio_Source* Audio_Control::Find_Sound(const std::string& name) const {
  for (const auto& ref : Audio_Sources)
    if (Engine::Audio_Source* source = ref.Get(); source && source->Name() == name) return source;
  return nullptr;
}

// --- Haptics ----------------------------------------------------------------------

namespace {

// Null both when the player has haptics off and when the world has no such service, so callers
// need one test.
Haptics* Haptics_Of(Engine::World& world) {
  return User_Settings::Haptics_On(world) ? world.Service<Haptics>() : nullptr;
}

}  // namespace

Haptic_Options Audio_Control::Pulse_Options() {
  Haptic_Options options;
  options.Fallback_Vibration = false;
  options.Rumble_Game_Controllers = true;
  options.Host = this;
  options.Controller_Id = -1;
  return options;
}

void Audio_Control::Play_Haptic_Light() {
  if (Haptics* haptics = Haptics_Of(World())) haptics->Light_Impact(Pulse_Options());
}

void Audio_Control::Play_Haptic_Success() {
  if (Haptics* haptics = Haptics_Of(World())) haptics->Success(Pulse_Options());
}

void Audio_Control::Play_Haptic_Heavy() {}

void Audio_Control::Play_Haptic_Failure() {}

void Audio_Control::Play_Haptic_Continuous() {
  // Raised before the routine starts, since its loop tests the flag first.
  Haptic_Continuous_Active = true;
  Start_Routine(Haptic_Continuous());
}

// A routine notices when its wait ends, about 0.12 s later at most, and finishes without another
// pulse.
void Audio_Control::Stop_Haptic_Continuous() { Haptic_Continuous_Active = false; }

Engine::Routine Audio_Control::Haptic_Continuous() {
  while (Haptic_Continuous_Active) {
    Play_Haptic_Light();
    co_await Engine::Wait_Seconds(Haptic_Continuous_Interval_Seconds);
  }
}
