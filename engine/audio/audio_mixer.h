// Audio mixer: plays clips as voices and mixes them into interleaved stereo for an output.
//
// Contents: Voice_Id; Spatial_Gain_Pan, the helper for positional sound; Audio_Mixer with
// Play, Stop, Is_Playing, Set_Voice_Gain, Set_Voice_Pan, Set_Muted and Mix.
//
// A voice plays one clip from its start at a pitch (2 = an octave up and twice as fast), once or
// looping, at volume x gain, panned left or right. A one-shot voice retires by itself at the
// clip's end; restarting a sound is Stop of its old voice and Play of a new one. A stopped voice
// is done at once for every caller, but the output lets it fade over Fade_Frames, so that
// cutting a sound off (a loop switched off, a sound restarted) does not click; a loop fades in
// over as long, since its first sample is the middle of its sound. The pool holds
// Voice_Capacity voices; a Play into a full pool takes over the oldest voice.
//
// Muting (the window while the player is away) silences the whole output: it fades out over
// Fade_Frames, then every voice waits where it is, looping or not, and unmuting fades the same
// voices back in from there. Which voices there are stays the game's business: a sound that
// the player's settings keep off has no voice, muted or not.
//
// Threads: Play, Stop, Is_Playing and the setters run on the main thread, Mix on the audio
// output's thread. One std::mutex guards the voice table. Each main-thread call holds it for a
// scan of the 64 slots, and Mix for one buffer (microseconds), so neither side waits long.
// A lock-free command queue would spare the audio thread even that wait, but it would make
// Is_Playing answer from stale state and double the bookkeeping; the short lock keeps one truth.
//
// Mix allocates and frees nothing: the pool is fixed, and a voice that retires in Mix keeps its
// clip reference until the main thread reuses the slot, so a clip's last release
// (and its memory's release) never happens on the audio thread.
//
// No output device is needed: a headless run may call Mix itself to let voices run their time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/audio/audio_clip.h"

namespace Engine {

// Names one play of a clip; never reused. No_Voice names nothing.
using Voice_Id = std::uint64_t;

// The Voice_Id that no voice has.
inline constexpr Voice_Id No_Voice = 0;

// A position or direction in world units, for positional sound.
struct Audio_Point {
  float X = 0;
  float Y = 0;
  float Z = 0;
};

// How loud and where a positional sound is heard.
struct Spatial_Mix {
  float Gain = 1;  // 0..1, for Set_Voice_Gain
  float Pan = 0;   // -1 left .. 1 right, for Set_Voice_Pan
};

// Gain and pan of a sound at `source` for a listener at `listener` whose right-hand side points
// along `listener_right`. The gain is 1 up to `min_distance`, falls linearly and reaches 0 at
// `max_distance`. Pan never goes fully to one side (both ears hear a sound), and narrows to
// centre for a source within `min_distance`, so a sound at the listener does not flip sides.
Spatial_Mix Spatial_Gain_Pan(Audio_Point listener, Audio_Point listener_right, Audio_Point source, float min_distance,
                             float max_distance);

// Mixes up to Voice_Capacity clips into stereo; see the note at the top of this file.
class Audio_Mixer {
 public:
  // Voices that can sound at once.
  static constexpr int Voice_Capacity = 64;
  // Frames over which a stopped voice fades to silence, and a loop in from it: 2 ms.
  static constexpr int Fade_Frames = 96;

  // Starts `clip` at `pitch` (playback speed, above 0) and `volume` (0..), once or looping.
  // Returns No_Voice, playing nothing, for an empty clip or a pitch that is not above 0.
  Voice_Id Play(const std::shared_ptr<const Audio_Clip>& clip, float pitch, float volume, bool loop);

  // Ends a voice at once (it no longer plays, and fades out of the output within
  // Fade_Frames); a finished or unknown voice is ignored.
  void Stop(Voice_Id voice);

  // True while the voice sounds: not stopped, not taken over and, unless looping, not finished.
  bool Is_Playing(Voice_Id voice) const;

  // Sets the positional gain (0..) of a voice, multiplied with its volume; starts at 1.
  void Set_Voice_Gain(Voice_Id voice, float gain);

  // Sets the pan of a voice, -1 left .. 1 right; starts at 0, which plays the clip as
  // authored in both channels.
  void Set_Voice_Pan(Voice_Id voice, float pan);

  // Silences the output, holding every voice where it is, or lets it sound again; see the
  // note at the top of this file. Unmuted at the start.
  void Set_Muted(bool muted);

  // Writes `frames` interleaved stereo frames (left, right) into `stereo_out`, advancing every
  // voice. The sum is soft-clipped: it stays within -1..1 and quiet material passes unchanged.
  void Mix(float* stereo_out, int frames);

 private:
  struct Voice {
    std::shared_ptr<const Audio_Clip> Clip;  // kept after the voice finishes; see top note
    Voice_Id Id = No_Voice;
    double Position = 0;  // in clip samples
    double Step = 1;      // clip samples per output frame: the pitch
    float Volume = 1;
    float Gain = 1;
    float Pan = 0;
    bool Loop = false;
    bool Playing = false;
    int Fade_Left = 0;     // frames still to sound after a Stop, each quieter
    int Fade_In_Left = 0;  // frames still to rise at the start of a loop
  };

  Voice* Find_Playing(Voice_Id voice);
  // Mixes a playing voice, or the rest of the fade of a stopped one.
  static void Mix_Voice(Voice& voice, float* stereo_out, int frames);

  mutable std::mutex Voices_Mutex_;
  std::array<Voice, Voice_Capacity> Voices_;
  Voice_Id Last_Id_ = No_Voice;
  bool Muted_ = false;
  int Output_Level_ = Fade_Frames;  // in fade steps: Fade_Frames is full, 0 silent
};

}  // namespace Engine
