// The pooled record behind a tween or sequence handle, and how a tween's value is read,
// shaped and written. Private to the tween manager.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace Engine {

class Random;

// The value a tween drives.
enum class e_Tween_Property : uint8_t { Position, Local_Position, Local_Scale, Rotation, Local_Rotation, Float };

// How the value moves over a round.
enum class e_Tween_Shape : uint8_t {
  To,     // eased from the start value to Goal
  Punch,  // a decaying oscillation along Goal, back to the start value
  Shake,  // decaying random offsets within Goal per axis, back to the start value
};

// No record: the parent of a tween that plays on its own, the child of a callback item.
inline constexpr uint32_t No_Slot = UINT32_MAX;

// One entry of a sequence: a nested record or a callback.
struct Sequence_Item {
  double At = 0;             // seconds from the sequence's start
  uint32_t Child = No_Slot;  // slot of the nested record, or No_Slot for a callback
  Callback<> Call;
};

struct Tween_Record {
  // --- Life ---
  uint32_t Slot = 0;
  uint32_t Generation = 1;
  bool In_Use = false;
  bool Dead = false;  // completed, killed or its target lost; released when no step runs
  bool Paused = false;
  bool Begun = false;         // has taken a step; Position is meaningful
  bool Started = false;       // the start value has been read
  bool Stepping = false;      // a step of this root's tree is under way
  uint32_t Parent = No_Slot;  // slot of the sequence holding it, or No_Slot when it plays on its own
  double Position = 0;        // own time of the last step, in seconds from its start (delay included)

  // --- Timing ---
  float Delay = 0;
  float Duration = 0;  // one round
  int Loops = 1;       // rounds in all, -1 forever
  e_Loop_Type Loop_Type = e_Loop_Type::Restart;
  e_Ease Ease = e_Ease::Default;
  Callback<> On_Complete;

  // --- A tween's value ---
  e_Tween_Property Property = e_Tween_Property::Float;
  e_Tween_Shape Shape = e_Tween_Shape::To;
  Ref<Ref_Target> Target;
  Vector3 Goal;                   // To: the end value asked for; Punch: the punch; Shake: the strength
  Vector3 Start;                  // read when the tween starts
  Vector3 End;                    // the value at the end of a round
  std::function<float()> Getter;  // for Float
  std::function<void(float)> Setter;
  int Vibrato = 10;
  float Elasticity = 1;   // Punch
  float Randomness = 90;  // Shake, degrees
  int Shake_Leg = -1;     // the leg of the shake path the last value fell on
  Vector3 Shake_From, Shake_To, Shake_Direction;

  // --- A sequence's content ---
  bool Is_Sequence = false;
  std::vector<Sequence_Item> Items;
};

// Reads the start value and works out the end value.
void Start_Tween_Value(Tween_Record& record, Ref_Target& target);
// Writes the value at progress `t` (0..1) of a round.
void Write_Tween_Value(Tween_Record& record, Ref_Target& target, float t, Random& random);
// The punch offset (in units of the punch) at progress `t`, for `oscillations` in all.
float Punch_Curve(float t, float oscillations, float elasticity);

}  // namespace Engine
