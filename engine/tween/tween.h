// Handles to tweens and sequences.
//
// A handle is a small value (the manager and an id), cheap to copy and keep. Once its
// tween has completed, been killed or lost its target, the id names nothing and every
// operation on the handle does nothing, so a stored handle is always safe to call. The
// settings return the handle for chaining:
//
//   Tween_Manager::Of(World()).Scale(icon, {1, 1, 1}, 0.3f).Ease(e_Ease::Out_Back).Delay(0.1f);
//
// Handles must not outlive the world whose manager made them.
#pragma once

#include <cstdint>

#include "engine/core/callback.h"
#include "engine/tween/ease.h"

namespace Engine {

class Tween_Manager;

// How a tween that plays several rounds begins each new round.
enum class e_Loop_Type {
  Restart,  // from the start value again
  Yoyo,     // back the other way, alternating
};

// Names one record of a manager; a recycled record gets a new generation.
struct Tween_Id {
  uint32_t Slot = 0;
  uint32_t Generation = 0;  // 0 never names a record
  bool operator==(const Tween_Id&) const = default;
};

// What every handle offers.
class Tween_Handle {
 public:
  // An empty handle names nothing; the manager makes the others.
  Tween_Handle() = default;
  Tween_Handle(Tween_Manager* manager, Tween_Id id) : Manager_(manager), Id_(id) {}

  // Whether it is waiting or playing: not completed, killed or stopped by a lost target.
  bool Active() const;
  // Stops it. With `complete`, it first jumps to its end, setting the end values and
  // firing the sequence callbacks still ahead and the on-complete callback. A tween that
  // loops forever completes its current round. Inside an update, the jump is made as
  // soon as the tween being updated has taken its step.
  void Kill(bool complete = false) const;
  // Stops advancing a tween that plays on its own (not one inside a sequence).
  void Pause() const;
  // Resumes a paused tween. Tweens play from creation, so only a paused one needs it.
  void Play() const;
  // Seconds of one round (for a sequence: of its content so far), 0 once ended.
  float Duration() const;

  // The record it names (the same slot may later name another, with a new generation).
  Tween_Id Id() const { return Id_; }

 protected:
  friend class Tween_Manager;

  void Set_Delay(float seconds) const;
  void Set_Loops(int count, e_Loop_Type type) const;
  void Set_On_Complete(Callback<> callback) const;

  Tween_Manager* Manager_ = nullptr;
  Tween_Id Id_;
};

// The settings shared by tweens and sequences; `Self` is the handle type they return.
template <class Self>
class Tween_Settings : public Tween_Handle {
 public:
  using Tween_Handle::Tween_Handle;

  // Waits this many seconds before the first round.
  Self& Delay(float seconds) {
    Set_Delay(seconds);
    return static_cast<Self&>(*this);
  }
  // Plays `count` rounds in all (-1: forever; 0 counts as 1).
  Self& Loops(int count, e_Loop_Type type = e_Loop_Type::Restart) {
    Set_Loops(count, type);
    return static_cast<Self&>(*this);
  }
  // Called when the last round ends, or on Kill(true); never on a plain kill or a lost
  // target. Inside a sequence, called each time the sequence plays it to its end.
  Self& On_Complete(Callback<> callback) {
    Set_On_Complete(std::move(callback));
    return static_cast<Self&>(*this);
  }
};

// A tween of one value.
class Tween : public Tween_Settings<Tween> {
 public:
  using Tween_Settings::Tween_Settings;

  // The easing of a tween towards a value (punches and shakes have their own decay).
  Tween& Ease(e_Ease ease);
};

// A timeline of tweens and callbacks placed at given times. It plays from creation like
// a tween, so it is built in the code that makes it, before the next tween stage:
// once it has started it refuses new content (and logs why). Its inserted tweens read
// their start values when the sequence reaches them, so appended moves chain.
class Sequence : public Tween_Settings<Sequence> {
 public:
  using Tween_Settings::Tween_Settings;

  // Places a tween or sequence that has not started yet at `seconds` from the start; it
  // then plays only as part of this sequence. Tweens that loop forever are refused.
  Sequence& Insert(float seconds, const Tween_Handle& tween);
  // Calls `callback` when the sequence passes `seconds`.
  Sequence& Insert_Callback(float seconds, Callback<> callback);
  // Places a tween at the current end of the sequence.
  Sequence& Append(const Tween_Handle& tween);
  // Lengthens the sequence by `seconds` of nothing.
  Sequence& Append_Interval(float seconds);
};

}  // namespace Engine
