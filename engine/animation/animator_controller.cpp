/*
 * Turns a controller's parsed JSON into a checked Animator_Controller, or into an error text and
 * no controller. Read_Fields first fills the records from the JSON; if that recorded no problem,
 * Controller_Checker walks records and JSON side by side, applies the rules that span several
 * fields and replaces names with indices. Both passes record into one Read_Context, with nested
 * Field_Scopes giving each message its path, so one reading can collect several problems. Any
 * recorded problem refuses the whole controller, which is why the fallback indices stored after a
 * failed lookup do not reach a caller.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Engine {

// Null is refused because a null Value stands for "not authored" in Check_Parameter; letting it
// through would make an explicit null look like a missing default.
void Field_Codec<Authored_Value>::Read(const Json& j, Authored_Value& v, Read_Context& c) {
  if (j.is_null()) c.Error("expected a value");
  else v.Value = j;
}

// A linear scan where the first match wins. An accepted controller has no duplicates within a
// layer, since Check_Name refuses them.
int Animation_Layer::Find_State(std::string_view name) const {
  for (size_t i = 0; i < States.size(); ++i)
    if (States[i].Name == name) return static_cast<int>(i);
  return -1;
}

int Animator_Controller::Find_Parameter(std::string_view name) const {
  for (size_t i = 0; i < Parameters.size(); ++i)
    if (Parameters[i].Name == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Matched exactly, case included. Check_State refuses it as a state's name, so a "From" holding it
// cannot also mean a state.
constexpr std::string_view Any_State_Name = "Any";

std::string Number_Text(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Checks a name that others refer to, when authored: not empty and not taken by an
// earlier entry of the same list.
template <class T>
void Check_Name(const Json& json, const std::vector<T>& list, size_t index, std::string_view what, Read_Context& c) {
  // Callers have already run Require_Keys on "Name", so a missing name is reported there and not a
  // second time here.
  if (!json.contains("Name")) return;
  const std::string& name = list[index].Name;
  Field_Scope field(c, "Name");
  if (name.empty()) {
    c.Error("must not be empty");
    return;
  }
  // Only earlier entries are compared, so the error lands on the later duplicate and the first
  // holder of a name stays unmarked.
  for (size_t i = 0; i < index; ++i)
    if (list[i].Name == name) c.Error(std::string(what) + " " + Quoted(name) + " is already defined");
}

// Both ends are allowed, and a NaN is refused because it fails both comparisons.
void Check_Range(std::string_view field_name, float value, float low, float high, Read_Context& c) {
  c.Check(value >= low && value <= high, field_name,
          "must be from " + Number_Text(low) + " to " + Number_Text(high) + ", got " + Number_Text(value));
}

void Check_At_Least(std::string_view field_name, float value, float low, Read_Context& c) {
  c.Check(value >= low, field_name, "must be at least " + Number_Text(low) + ", got " + Number_Text(value));
}

// Whether a condition mode can test a parameter of this type.
bool Mode_Applies(e_Animator_Parameter_Type type, e_Condition_Mode mode) {
  // Int is defined by exclusion: a mode added to the enum would apply to it at once, while the
  // other types would refuse it until listed here. Float leaves out Equals and Not_Equal.
  switch (type) {
    case e_Animator_Parameter_Type::Trigger: return mode == e_Condition_Mode::If;
    case e_Animator_Parameter_Type::Bool: return mode == e_Condition_Mode::If || mode == e_Condition_Mode::If_Not;
    case e_Animator_Parameter_Type::Float: return mode == e_Condition_Mode::Greater || mode == e_Condition_Mode::Less;
    case e_Animator_Parameter_Type::Int: return mode != e_Condition_Mode::If && mode != e_Condition_Mode::If_Not;
  }
  return false;
}

// Walks the name table and casts each position to a mode, so the table must keep the enum's order.
// For a Bool the result is "If, If_Not".
std::string Modes_For(e_Animator_Parameter_Type type) {
  std::string text;
  for (size_t i = 0; i < std::size(Enum_Names<e_Condition_Mode>::Names); ++i) {
    auto mode = static_cast<e_Condition_Mode>(i);
    if (!Mode_Applies(type, mode)) continue;
    if (!text.empty()) text += ", ";
    text += Animation_Enum_Name(mode);
  }
  return text;
}

bool Compares_Threshold(e_Condition_Mode mode) {
  return mode != e_Condition_Mode::If && mode != e_Condition_Mode::If_Not;
}

// Checks what the structure alone cannot and resolves names to indices.
class Controller_Checker {
 public:
  // Keeps references only, so the controller and the context must outlive the checker; the
  // controller is changed in place.
  Controller_Checker(Animator_Controller& controller, Read_Context& context)
      : Controller_(controller), Context_(context) {}

  void Check(const Json& json) {
    Context_.Require_Keys(json, {"Layers"});
    // An absent "Poses" is fine and leaves the name empty; only an authored empty string is
    // refused. The pose set itself is not looked up here.
    Context_.Check(!json.contains("Poses") || !Controller_.Poses_Name.empty(), "Poses", "names no pose set");
    {
      // The enclosing block ends this scope before the layers are checked; otherwise their
      // messages would carry "Parameters" in their path.
      Field_Scope field(Context_, "Parameters");
      for (size_t i = 0; i < Controller_.Parameters.size(); ++i) {
        Field_Scope index(Context_, i);
        // Record i was read from array entry i, so the same index serves both. With the key absent
        // the list is empty and the JSON is not indexed; the loops below rely on the same pairing.
        Check_Parameter(json["Parameters"][i], i);
      }
    }
    if (!json.contains("Layers")) return;
    Field_Scope field(Context_, "Layers");
    if (Controller_.Layers.empty()) Context_.Error("a controller needs at least one layer");
    for (size_t i = 0; i < Controller_.Layers.size(); ++i) {
      Field_Scope index(Context_, i);
      Check_Layer(json["Layers"][i], i);
    }
  }

 private:
  void Check_Parameter(const Json& json, size_t index) {
    Context_.Require_Keys(json, {"Name", "Type"});
    Check_Name(json, Controller_.Parameters, index, "parameter", Context_);
    Animator_Parameter& parameter = Controller_.Parameters[index];
    const Json& authored = parameter.Authored_Default.Value;
    // Nothing authored: Default keeps its initial false or 0.
    if (authored.is_null()) return;
    Field_Scope field(Context_, "Default");
    // The default is decoded only now because its form depends on Type, which the first pass reads
    // as a separate field. With Type "Int" and Default 3, the raw value goes through the int codec
    // into Default.Int.
    switch (parameter.Type) {
      case e_Animator_Parameter_Type::Trigger: Context_.Error("a trigger has no default"); break;
      case e_Animator_Parameter_Type::Bool: Field_Codec<bool>::Read(authored, parameter.Default.Bool, Context_); break;
      case e_Animator_Parameter_Type::Float:
        Field_Codec<float>::Read(authored, parameter.Default.Float, Context_);
        break;
      case e_Animator_Parameter_Type::Int: Field_Codec<int>::Read(authored, parameter.Default.Int, Context_); break;
    }
  }

  void Check_Layer(const Json& json, size_t index) {
    Context_.Require_Keys(json, {"Name", "Default_State", "States"});
    Check_Name(json, Controller_.Layers, index, "layer", Context_);
    Animation_Layer& layer = Controller_.Layers[index];
    Check_Range("Weight", layer.Weight, 0, 1, Context_);
    {
      Field_Scope field(Context_, "States");
      if (layer.States.empty() && json.contains("States")) Context_.Error("a layer needs at least one state");
      for (size_t i = 0; i < layer.States.size(); ++i) {
        Field_Scope state_index(Context_, i);
        Check_State(json["States"][i], layer, i);
      }
    }
    if (json.contains("Default_State")) {
      Field_Scope field(Context_, "Default_State");
      layer.Default_State_Index = Resolve_State(layer, layer.Default_State);
    }
    {
      Field_Scope field(Context_, "Transitions");
      for (size_t i = 0; i < layer.Transitions.size(); ++i) {
        Field_Scope transition_index(Context_, i);
        Check_Transition(json["Transitions"][i], layer, layer.Transitions[i]);
      }
    }
    // Must follow the loop above, which pairs transitions with JSON entries by index and sets the
    // From_State tested here. Authored A to B, Any to C, B to A becomes Any to C, A to B, B to A;
    // a plain partition could lose the authored order that decides priority.
    std::stable_partition(layer.Transitions.begin(), layer.Transitions.end(),
                          [](const Animation_Transition& t) { return t.From_State == Any_State; });
  }

  void Check_State(const Json& json, Animation_Layer& layer, size_t index) {
    Context_.Require_Keys(json, {"Name", "Length"});
    Check_Name(json, layer.States, index, "state", Context_);
    Animation_State& state = layer.States[index];
    Context_.Check(state.Name != Any_State_Name, "Name", "\"Any\" is kept for transitions from any state");
    // Length starts at 0, so without the second test a missing key, already reported by
    // Require_Keys, would draw this message too.
    Context_.Check(state.Length > 0 || !json.contains("Length"), "Length",
                   "must be more than 0 seconds, got " + Number_Text(state.Length));
    // Zero is allowed and holds the state's time still; a negative speed, which would run time
    // backwards, is refused.
    Check_At_Least("Speed", state.Speed, 0, Context_);
    if (!state.Speed_Parameter.empty()) {
      Field_Scope field(Context_, "Speed_Parameter");
      const int parameter = Resolve_Parameter(state.Speed_Parameter);
      // The index is tested before it is used, as an unknown name gives -1. That case falls to the
      // else, which stores -1, the value for no speed parameter.
      if (parameter >= 0 && Controller_.Parameters[parameter].Type != e_Animator_Parameter_Type::Float)
        Context_.Error(Quoted(state.Speed_Parameter) + " is a " +
                       std::string(Animation_Enum_Name(Controller_.Parameters[parameter].Type)) +
                       " parameter; the speed takes a Float");
      else state.Speed_Parameter_Index = parameter;
    }
    Field_Scope field(Context_, "Events");
    for (size_t i = 0; i < state.Events.size(); ++i) {
      Field_Scope event_index(Context_, i);
      Context_.Require_Keys(json["Events"][i], {"Time", "Operation"});
      const Animation_Event& event = state.Events[i];
      Check_Range("Time", event.Time, 0, 1, Context_);
      Context_.Check(!event.Operation.empty() || !json["Events"][i].contains("Operation"), "Operation",
                     "must not be empty");
    }
    // Sorted only after the loop, whose messages and JSON lookups use authored positions. Stable,
    // so events at the same time keep their authored order: times 0.5, 0.25, 0.5 become 0.25, then
    // the first 0.5, then the second.
    std::stable_sort(state.Events.begin(), state.Events.end(),
                     [](const Animation_Event& a, const Animation_Event& b) { return a.Time < b.Time; });
  }

  void Check_Transition(const Json& json, const Animation_Layer& layer, Animation_Transition& transition) {
    Context_.Require_Keys(json, {"From", "To"});
    if (json.contains("From")) {
      Field_Scope field(Context_, "From");
      transition.From_State = transition.From == Any_State_Name ? Any_State : Resolve_State(layer, transition.From);
    }
    if (json.contains("To")) {
      Field_Scope field(Context_, "To");
      if (transition.To == Any_State_Name) Context_.Error("a transition goes to one state, not \"Any\"");
      else transition.To_State = Resolve_State(layer, transition.To);
    }
    // With no condition to fail and no exit time to wait for, such a transition would be taken as
    // soon as its source state was reached.
    if (transition.Conditions.empty() && !transition.Has_Exit_Time)
      Context_.Error("a transition needs conditions, an exit time or both");
    // There is no upper limit because the time counts cycles: 2.5 means halfway through a looping
    // state's third cycle.
    Check_At_Least("Exit_Time", transition.Exit_Time, 0, Context_);
    Check_At_Least("Duration", transition.Duration, 0, Context_);
    Field_Scope field(Context_, "Conditions");
    for (size_t i = 0; i < transition.Conditions.size(); ++i) {
      Field_Scope index(Context_, i);
      Check_Condition(json["Conditions"][i], transition.Conditions[i]);
    }
  }

  void Check_Condition(const Json& json, Transition_Condition& condition) {
    Context_.Require_Keys(json, {"Parameter", "Mode"});
    if (!json.contains("Parameter")) return;
    {
      Field_Scope field(Context_, "Parameter");
      condition.Parameter_Index = Resolve_Parameter(condition.Parameter);
    }
    // The mode can be judged only against a known type. A missing "Mode" also stops here, since
    // the record's initial If would otherwise be reported as a wrong mode for a Float or Int.
    if (condition.Parameter_Index < 0 || !json.contains("Mode")) return;
    const e_Animator_Parameter_Type type = Controller_.Parameters[condition.Parameter_Index].Type;
    if (!Mode_Applies(type, condition.Mode)) {
      Field_Scope field(Context_, "Mode");
      Context_.Error("mode " + std::string(Animation_Enum_Name(condition.Mode)) + " does not test the " +
                     std::string(Animation_Enum_Name(type)) + " parameter " + Quoted(condition.Parameter) + " (use " +
                     Modes_For(type) + ")");
      return;
    }
    // If and If_Not ignore the threshold, so it is neither required nor checked for them, though a
    // file may still give one.
    if (!Compares_Threshold(condition.Mode)) return;
    Context_.Require_Keys(json, {"Threshold"});
    const bool exact = condition.Mode == e_Condition_Mode::Equals || condition.Mode == e_Condition_Mode::Not_Equal;
    // Equals and Not_Equal get this far only for Int parameters. A threshold of 2.5 has floor 2
    // and is refused, while -3 equals its own floor and passes.
    Context_.Check(!exact || std::floor(condition.Threshold) == condition.Threshold, "Threshold",
                   "an int parameter equals whole numbers only, got " + Number_Text(condition.Threshold));
  }

  // The index of the state named `name` in `layer`, or 0 after recording the problem.
  int Resolve_State(const Animation_Layer& layer, const std::string& name) {
    // The fallback is 0 and not -1 because -1 is Any_State, which would turn a misspelt "From"
    // into a transition from any state.
    int index = layer.Find_State(name);
    if (index >= 0) return index;
    Context_.Error("no state " + Quoted(name) + " in layer " + Quoted(layer.Name));
    return 0;
  }

  // The index of the parameter named `name`, or -1 after recording the problem.
  int Resolve_Parameter(const std::string& name) {
    // Here -1 is passed on, so callers must test the result before indexing Parameters with it.
    int index = Controller_.Find_Parameter(name);
    if (index < 0) Context_.Error("no parameter " + Quoted(name));
    return index;
  }

  Animator_Controller& Controller_;
  Read_Context& Context_;
};

}  // namespace

std::optional<Animator_Controller> Read_Animator_Controller(const Json& json, std::string_view file,
                                                            std::string_view name, std::string& error) {
  error.clear();
  // Refused before any field is read, because the problem concerns the whole file and has no field
  // path to report.
  if (!json.is_object()) {
    error = std::string(file) + ": a controller file holds one JSON object";
    return std::nullopt;
  }
  Read_Context context;
  context.File = std::string(file);
  Animator_Controller controller;
  // Set by hand, since the name comes from the caller and is not among the fields that Describe
  // reads from JSON.
  controller.Name = std::string(name);
  Read_Fields(Record_Fields<Animator_Controller>(), &controller, json, context);
  // The checks below read the JSON alongside the records, so they need its shape right.
  if (!context.Failed()) Controller_Checker(controller, context).Check(json);
  // Tested again to cover both passes: a failure in the first skips the checker and arrives here
  // directly.
  if (context.Failed()) {
    error = context.Errors_Text();
    return std::nullopt;
  }
  return controller;
}

}  // namespace Engine
