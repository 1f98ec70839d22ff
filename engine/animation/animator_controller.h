// Animator controllers: the authored state machines that animators run, read from
// content/animators/<Name>.json.
//
//   {
//     "Comment": "why the controller is shaped as it is",        optional, ignored
//     "Poses": "Figure",                                           optional: the pose set of
//                                                                  content/poses/ the states
//                                                                  are posed from
//     "Parameters": [                                              optional
//       { "Name": "Walk", "Type": "Bool", "Default": false }      Trigger, Bool, Float or Int;
//     ],                                                           Default optional (false, 0),
//                                                                  never given for a trigger
//     "Layers": [ {
//       "Name": "Base", "Weight": 1,                               weight optional, 0..1 (1)
//       "Default_State": "Idle",
//       "States": [ {
//         "Name": "Walk",
//         "Length": 0.8,                                           seconds of one cycle, > 0
//         "Loop": true, "Speed": 1,                                optional (false, 1), speed >= 0
//         "Speed_Parameter": "Walk_Speed",                         optional float parameter
//                                                                  multiplying the speed
//         "Events": [ { "Time": 0.25, "Operation": "Foot_Step_SFX" } ]   optional; time 0..1
//       } ],                                                       within a cycle
//       "Transitions": [ {                                         optional
//         "From": "Idle",                                          a state, or "Any"
//         "To": "Walk",
//         "Conditions": [ { "Parameter": "Walk", "Mode": "If", "Threshold": 0 } ],
//         "Has_Exit_Time": false, "Exit_Time": 1,                  optional (false, 1), normalised
//         "Duration": 0.1                                          optional cross-fade seconds (0)
//       } ]
//     } ]
//   }
//
// Condition modes by parameter type: a trigger takes If; a bool If or If_Not; a float
// Greater or Less; an int Greater, Less, Equals or Not_Equal (Threshold is required for
// the comparisons, and a whole number for Equals and Not_Equal). A transition needs
// conditions, an exit time or both. Unknown keys, missing required keys, unknown
// parameter or state names and values of the wrong type refuse the whole file, with a
// message naming the file and the field, e.g.
// "content/animators/Character.json: Layers[0].Transitions[2].Conditions[0].Parameter: no parameter \"Wlak\"".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/pose_set.h"
#include "engine/core/fields.h"

namespace Engine {

// The kind of value an animator parameter holds.
enum class e_Animator_Parameter_Type { Trigger, Bool, Float, Int };

// How a transition condition tests its parameter.
enum class e_Condition_Mode { If, If_Not, Greater, Less, Equals, Not_Equal };

// The authored names of the parameter types and condition modes.
template <>
struct Enum_Names<e_Animator_Parameter_Type> {
  static constexpr std::string_view Names[] = {"Trigger", "Bool", "Float", "Int"};
};

template <>
struct Enum_Names<e_Condition_Mode> {
  static constexpr std::string_view Names[] = {"If", "If_Not", "Greater", "Less", "Equals", "Not_Equal"};
};

// The authored name of a parameter type or condition mode, for messages.
template <class E>
std::string_view Animation_Enum_Name(E value) {
  return Enum_Names<E>::Names[static_cast<int>(value)];
}

// The value of one parameter; only the member of the parameter's type is used (Bool for
// triggers too: whether the trigger is set).
struct Animator_Value {
  bool Bool = false;
  float Float = 0;
  int Int = 0;
};

// A value exactly as authored, checked once the type it must have is known.
struct Authored_Value {
  Json Value;  // null when not authored
};

template <>
struct Field_Codec<Authored_Value> {
  // Keeps any value but null.
  static void Read(const Json& j, Authored_Value& v, Read_Context& c);
  static void Write(const Authored_Value& v, Json& out) { out = v.Value; }
};

// The "From" of a transition that may start in any state.
inline constexpr int Any_State = -1;

// A named value that game code sets and transitions test.
struct Animator_Parameter {
  std::string Name;
  e_Animator_Parameter_Type Type = e_Animator_Parameter_Type::Trigger;
  Authored_Value Authored_Default;
  Animator_Value Default;  // resolved from Authored_Default

  static void Describe(Record_Builder<Animator_Parameter>& r) {
    r.Field("Name", &Animator_Parameter::Name)
        .Field("Type", &Animator_Parameter::Type)
        .Field("Default", &Animator_Parameter::Authored_Default);
  }
};

// An operation called on the animator's object when a state's time crosses Time.
struct Animation_Event {
  float Time = 0;  // normalised, 0..1 within a cycle
  std::string Operation;

  static void Describe(Record_Builder<Animation_Event>& r) {
    r.Field("Time", &Animation_Event::Time).Field("Operation", &Animation_Event::Operation);
  }
};

// One animation of a layer: how long a cycle is, how fast it plays, what it calls.
struct Animation_State {
  std::string Name;
  float Length = 0;  // seconds of one cycle at speed 1
  bool Loop = false;
  float Speed = 1;
  std::string Speed_Parameter;
  std::vector<Animation_Event> Events;  // sorted by time once read
  int Speed_Parameter_Index = -1;       // resolved from Speed_Parameter, -1 for none

  static void Describe(Record_Builder<Animation_State>& r) {
    r.Field("Name", &Animation_State::Name)
        .Field("Length", &Animation_State::Length)
        .Field("Loop", &Animation_State::Loop)
        .Field("Speed", &Animation_State::Speed)
        .Field("Speed_Parameter", &Animation_State::Speed_Parameter)
        .Field("Events", &Animation_State::Events);
  }
};

// One test of a parameter; a transition is taken when all of its conditions hold.
struct Transition_Condition {
  std::string Parameter;
  e_Condition_Mode Mode = e_Condition_Mode::If;
  float Threshold = 0;
  int Parameter_Index = -1;  // resolved from Parameter

  static void Describe(Record_Builder<Transition_Condition>& r) {
    r.Field("Parameter", &Transition_Condition::Parameter)
        .Field("Mode", &Transition_Condition::Mode)
        .Field("Threshold", &Transition_Condition::Threshold);
  }
};

// A way from one state (or any) to another, with an optional cross-fade.
struct Animation_Transition {
  std::string From;
  std::string To;
  std::vector<Transition_Condition> Conditions;
  bool Has_Exit_Time = false;
  float Exit_Time = 1;         // normalised time of the source state (cycles elapsed)
  float Duration = 0;          // cross-fade seconds
  int From_State = Any_State;  // resolved from From
  int To_State = 0;            // resolved from To

  static void Describe(Record_Builder<Animation_Transition>& r) {
    r.Field("From", &Animation_Transition::From)
        .Field("To", &Animation_Transition::To)
        .Field("Conditions", &Animation_Transition::Conditions)
        .Field("Has_Exit_Time", &Animation_Transition::Has_Exit_Time)
        .Field("Exit_Time", &Animation_Transition::Exit_Time)
        .Field("Duration", &Animation_Transition::Duration);
  }
};

// One state machine of a controller; the renderer blends layers by weight.
struct Animation_Layer {
  std::string Name;
  float Weight = 1;
  std::string Default_State;
  std::vector<Animation_State> States;
  // Transitions from "Any" come first (they take priority), then the rest, each group
  // in authored order.
  std::vector<Animation_Transition> Transitions;
  int Default_State_Index = 0;  // resolved from Default_State

  static void Describe(Record_Builder<Animation_Layer>& r) {
    r.Field("Name", &Animation_Layer::Name)
        .Field("Weight", &Animation_Layer::Weight)
        .Field("Default_State", &Animation_Layer::Default_State)
        .Field("States", &Animation_Layer::States)
        .Field("Transitions", &Animation_Layer::Transitions);
  }

  // The index of the state with this name, or -1.
  int Find_State(std::string_view name) const;
};

// A whole controller file: its parameters, shared by every layer, and its layers.
struct Animator_Controller {
  std::string Name;  // the file name without ".json"
  std::string Comment;
  std::string Poses_Name;
  std::vector<Animator_Parameter> Parameters;
  std::vector<Animation_Layer> Layers;
  std::shared_ptr<const Pose_Set> Poses;  // resolved from Poses_Name by the library; null for none

  static void Describe(Record_Builder<Animator_Controller>& r) {
    r.Field("Comment", &Animator_Controller::Comment)
        .Field("Poses", &Animator_Controller::Poses_Name)
        .Field("Parameters", &Animator_Controller::Parameters)
        .Field("Layers", &Animator_Controller::Layers);
  }

  // The index of the parameter with this name, or -1.
  int Find_Parameter(std::string_view name) const;
};

// Reads and checks a controller's JSON; `file` names the source in messages and `name`
// becomes the controller's name. Returns nothing and sets `error` (the first problem,
// and how many more there are) when the controller is refused.
std::optional<Animator_Controller> Read_Animator_Controller(const Json& json, std::string_view file,
                                                            std::string_view name, std::string& error);

}  // namespace Engine
