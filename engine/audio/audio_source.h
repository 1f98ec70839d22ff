// Audio source: a component that plays sounds by name through the world's mixer.
//
// A source has its own voice, which Play restarts from the start, and any number of
// overlapping one-shot voices. Clips come from the world's Audio_Clip_Library. Voices go
// to the world's Audio_Mixer service; with no mixer the source keeps its settings and
// makes no voices. A source plays only while it is live (enabled, on an active object),
// and stops every voice when it stops being live.
//
// Positional sound: Spatial_Blend 0 is flat 2D sound, 1 is fully positioned by where the
// world hears from (Audio_Listener::Ears: gain falls from Min_Distance to Max_Distance,
// pan follows the side). While a positioned voice sounds, the source follows itself and
// the ears once a frame; with no ears, positional sounds play as 2D.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace Engine {

class Audio_Source : public Component {
 public:
  std::string Clip;            // the sound's name (content/sounds/<Clip>.json)
  float Pitch = 1;             // playback speed of new voices, above 0
  float Volume = 1;            // 0..
  bool Loop = false;           // whether the own voice repeats
  bool Play_On_Awake = false;  // plays each time the source becomes live
  float Spatial_Blend = 0;     // 0 = 2D, 1 = 3D
  float Min_Distance = 1;      // world units within which a 3D sound is at full gain
  float Max_Distance = 30;     // world units at and beyond which a 3D sound is silent

  void On_Create() override;
  void On_Enable() override;
  void On_Disable() override;
  void On_Destroy() override;

  // Restarts the own voice from the start with Clip, cutting its previous play.
  void Play();
  // Starts an extra voice of the sound `clip` that overlaps everything else.
  void Play_One_Shot(const std::string& clip);
  // Silences every voice of this source.
  void Stop();
  // Whether any voice of this source sounds.
  bool Is_Playing() const;
  // How many voices of this source sound now.
  int Playing_Voice_Count() const;

  // Sets the sound the own voice plays next.
  void Set_Clip(std::string clip) { Clip = std::move(clip); }
  const std::string& Get_Clip() const { return Clip; }

  static void Describe(Class_Builder<Audio_Source>& c);

 private:
  Audio_Mixer* Mixer() const;
  // Starts a voice of `clip` with this source's settings; No_Voice when nothing plays.
  Voice_Id Start_Voice(const std::shared_ptr<const Audio_Clip>& clip, bool loop);
  // Sets the positional gain and pan of `voice` from where the world hears.
  void Place_Voice(Audio_Mixer& mixer, Voice_Id voice) const;
  // Forgets one-shot voices that have finished.
  void Forget_Finished_Voices();
  Routine Follow_Listener();

  std::shared_ptr<const Audio_Clip> Clip_Data_;  // Clip's rendered sound, fetched at creation
  Voice_Id Own_Voice_ = No_Voice;
  std::vector<Voice_Id> One_Shot_Voices_;
  bool Following_ = false;  // the Follow_Listener routine runs
};

}  // namespace Engine
