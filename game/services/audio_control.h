// The audio control: the game's one door to sound effects and haptics.
//
// Sounds are Audio_Source components on objects below the control, each object named
// after its sound ("Coin_Earn", "Foot_Step", ...); the control collects them once, in its
// creation hook. A play of a name is throttled: the same name passes at most once in any
// 0.03 s of game time unless forced, so a burst of hits in one frame makes one sound.
// Haptic pulses go to the world's Haptics service. The player's settings can switch
// either off (game/services/user_settings.h).
//
// Two of the sounds are loops that play from the first frame for as long as their switch is
// on: "Ambience" (sea, wind and birds) follows the sound switch, "Music" the music switch.
// Every button the player clicks plays "Button_Click", through the engine's Button_Clicks.
// At creation the control has every sound rendered (behind the loading screen), so that no
// frame of play reads a recipe or synthesises; only in a world with a mixer, so the
// headless game and the tests render nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class Audio_Source;
}
struct Haptic_Options;

class Audio_Control : public Engine::Component {
 public:
  // Seconds within which a second unforced play of the same name is refused.
  static constexpr double SFX_Throttle_Seconds = 0.03;
  // Seconds between the pulses of the continuous haptic.
  static constexpr float Haptic_Continuous_Interval_Seconds = 0.12f;
  // The looping sounds, and the sound of every button.
  static constexpr const char* Ambience_Sound = "Ambience";
  static constexpr const char* Music_Sound = "Music";
  static constexpr const char* Button_Click_Sound = "Button_Click";

  // The sound sources, collected at creation from the active part of the subtree.
  std::vector<Engine::Ref<Engine::Audio_Source>> Audio_Sources;
  // While true, the continuous haptic routines keep pulsing.
  bool Haptic_Continuous_Active = false;
  // Game time at which each name last passed the throttle.
  std::map<std::string, double> SFX_Play_Time;

  void On_Create() override;
  // Starts the loops that are switched on.
  void On_Start() override;
  void On_Destroy() override;

  // Brings the sound to the player's switches at once: the ambience plays while sound is
  // on and the music while music is on; switching sound off also silences the effects
  // that still ring.
  void Apply_Settings();
  // The click of a button.
  void Play_Button_Click();

  // Whether `name` may play now; records the time when it may.
  bool Check_SFX_Play_Time(const std::string& name);

  // Plays the sound `name`: a one-shot overlaps earlier plays, otherwise the sound
  // restarts. `force` skips the throttle (and leaves its record alone).
  void Play(const std::string& name, bool one_shot, bool force);
  // The same, first setting the sound's pitch at random within 1 +- randomize_pitch.
  void Play(const std::string& name, float randomize_pitch, bool one_shot, bool force);
  // Plays the clip of the sound `name` on `audio_source` (a source placed in the world),
  // with a random pitch within 1 +- randomize_pitch on that source.
  void Play_3D(Engine::Audio_Source* audio_source, const std::string& name, float randomize_pitch, bool one_shot,
               bool force);
  // Plays the clip of the sound `name` on `audio_source` at its own pitch.
  void Play_3D(Engine::Audio_Source* audio_source, const std::string& name, bool one_shot, bool force);

  // One light-impact pulse.
  void Play_Haptic_Light();
  // The success pattern.
  void Play_Haptic_Success();
  // Heavy impacts are not felt in this game: does nothing.
  void Play_Haptic_Heavy();
  // Failures are not felt in this game: does nothing.
  void Play_Haptic_Failure();
  // Starts pulsing lightly every Haptic_Continuous_Interval_Seconds until stopped.
  void Play_Haptic_Continuous();
  // Ends every continuous pulsing at its next step.
  void Stop_Haptic_Continuous();

  static void Describe(Engine::Class_Builder<Audio_Control>& c);

 private:
  // Starts the loop `name` when `on` and it is silent; silences it when not.
  void Switch_Loop(const std::string& name, bool on);
  // Throttle (unless forced) and find; null when the play must not happen.
  Engine::Audio_Source* Admit(const std::string& name, bool force);
  // The first collected source whose object is named `name`, or null.
  Engine::Audio_Source* Find_Sound(const std::string& name) const;
  // Sets the pitch of `source` uniformly within 1 +- randomize_pitch.
  void Randomize_Pitch(Engine::Audio_Source& source, float randomize_pitch);
  // A one-shot of the source's clip, or a restart of its own voice.
  static void Start(Engine::Audio_Source& source, bool one_shot);
  // How every pulse of this control is played.
  Haptic_Options Pulse_Options();
  Engine::Routine Haptic_Continuous();
};
