// Pose sets: how the limbs of a model move in each state of its animator, read from
// content/poses/<Name>.json. An animator controller names the set its states are posed
// from ("Poses"); several controllers may share one set.
//
//   {
//     "Comment": "why the poses are shaped as they are",         optional, ignored
//     "Limbs": ["Body", "Arm_L", "Arm_R", "Hand"],                 names of the child
//                                                                  objects that are posed
//     "Carried": [ { "Limb": "Hand", "By": "Arm_R" } ],            optional: a limb beside
//                                                                  another that turns with it
//     "States": [ {
//       "State": "Walk",                                           a state of the controller
//       "Time": "Cycle",                                           "Cycle": the fraction of
//                                                                  the current cycle (loops);
//                                                                  "Once": 0..1, held after
//       "Moves": [ {
//         "Limb": "Arm_R",                                         optional: none moves the
//                                                                  whole figure (offsets only)
//         "Channel": "Turn_X",                                     Turn_X/Y/Z (Euler degrees
//                                                                  about the limb's joint) or
//                                                                  Offset_X/Y/Z (metres)
//         "Scale": 30,                                             optional (1)
//         "Keys": [[0, 0], [0.35, -155], [1, 0]],                  optional: [time, value],
//                                                                  times rising, eased between
//                                                                  and held past the ends (1)
//         "Wave": "Sine", "Frequency": 1,                          optional: "None" (1), "Sine"
//                                                                  or "Abs_Sine" of 2π × time ×
//                                                                  frequency (1)
//         "Parameter": "Walk_Speed", "Parameter_Range": [0.6, 1.5] optional: a Float parameter
//                                                                  of the animator, clamped
//                                                                  (1 where it has none)
//       } ]
//     } ]
//   }
//
// A move's value is Scale × Keys × Wave × Parameter; the moves of one limb and channel
// add up. A limb turns about its own origin, which the model places at its joint, in its
// own space; arms and legs that hang down their joint's -y swing forwards with a
// negative Turn_X. A state without a pose, and a limb without moves, stand still.
// Anything unknown or out of order refuses the whole file, with a message naming the
// file and the field.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace Engine {

enum class e_Pose_Channel { Turn_X, Turn_Y, Turn_Z, Offset_X, Offset_Y, Offset_Z };
enum class e_Pose_Time { Cycle, Once };
enum class e_Pose_Wave { None, Sine, Abs_Sine };

template <>
struct Enum_Names<e_Pose_Channel> {
  static constexpr std::string_view Names[] = {"Turn_X", "Turn_Y", "Turn_Z", "Offset_X", "Offset_Y", "Offset_Z"};
};
template <>
struct Enum_Names<e_Pose_Time> {
  static constexpr std::string_view Names[] = {"Cycle", "Once"};
};
template <>
struct Enum_Names<e_Pose_Wave> {
  static constexpr std::string_view Names[] = {"None", "Sine", "Abs_Sine"};
};

// The limb index of moves of the whole figure.
inline constexpr int Whole_Figure = -1;

// A turn about a limb's joint and a shift, both in the limb's own space.
struct Limb_Pose {
  Vector3 Angles;  // Euler degrees
  Vector3 Offset;  // metres
};

// One channel of one limb over a state's time.
struct Pose_Move {
  std::string Limb;  // empty: the whole figure
  e_Pose_Channel Channel = e_Pose_Channel::Turn_X;
  float Scale = 1;
  std::vector<Vector2> Keys;  // (time, value), times rising
  e_Pose_Wave Wave = e_Pose_Wave::None;
  float Frequency = 1;
  std::string Parameter;
  Vector2 Parameter_Range{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  int Limb_Index = Whole_Figure;  // resolved from Limb

  static void Describe(Record_Builder<Pose_Move>& r) {
    r.Field("Limb", &Pose_Move::Limb)
        .Field("Channel", &Pose_Move::Channel)
        .Field("Scale", &Pose_Move::Scale)
        .Field("Keys", &Pose_Move::Keys)
        .Field("Wave", &Pose_Move::Wave)
        .Field("Frequency", &Pose_Move::Frequency)
        .Field("Parameter", &Pose_Move::Parameter)
        .Field("Parameter_Range", &Pose_Move::Parameter_Range);
  }

  // The value at `time` (the state's time as its pose reads it), with the parameter's
  // value before clamping.
  float Value(float time, float parameter) const;
};

// The moves of one state.
struct State_Pose {
  std::string State;
  e_Pose_Time Time = e_Pose_Time::Once;
  std::vector<Pose_Move> Moves;

  static void Describe(Record_Builder<State_Pose>& r) {
    r.Field("State", &State_Pose::State).Field("Time", &State_Pose::Time).Field("Moves", &State_Pose::Moves);
  }

  // The time the moves read from the state's normalised time (cycles elapsed).
  float Pose_Time(float normalized_time) const;
  // The sum of the moves of `limb` (or Whole_Figure) at the state's normalised time;
  // `parameter` gives the value of a parameter by name.
  Limb_Pose Pose_Of(int limb, float normalized_time, const std::function<float(std::string_view)>& parameter) const;
};

// A limb beside another (not its child) that turns about the other's joint with it.
struct Pose_Carry {
  std::string Limb;
  std::string By;
  int Limb_Index = -1;  // resolved
  int By_Index = -1;    // resolved

  static void Describe(Record_Builder<Pose_Carry>& r) {
    r.Field("Limb", &Pose_Carry::Limb).Field("By", &Pose_Carry::By);
  }
};

struct Pose_Set {
  std::string Name;  // the file name without ".json"
  std::string Comment;
  std::vector<std::string> Limbs;
  std::vector<Pose_Carry> Carried;
  std::vector<State_Pose> States;

  static void Describe(Record_Builder<Pose_Set>& r) {
    r.Field("Comment", &Pose_Set::Comment)
        .Field("Limbs", &Pose_Set::Limbs)
        .Field("Carried", &Pose_Set::Carried)
        .Field("States", &Pose_Set::States);
  }

  // The index of the limb of this name, or -1.
  int Find_Limb(std::string_view name) const;
  // The pose of the state of this name, or null.
  const State_Pose* Find_State(std::string_view name) const;
  // The carry of this limb, or null.
  const Pose_Carry* Carry_Of(int limb) const;
};

// Reads and checks a pose set's JSON; `file` names the source in messages and `name`
// becomes the set's name. Returns nothing and sets `error` (the first problem, and how
// many more there are) when the set is refused.
std::optional<Pose_Set> Read_Pose_Set(const Json& json, std::string_view file, std::string_view name,
                                      std::string& error);

}  // namespace Engine
