/*
 * Plays the layers of a shared controller on one object, each layer as a small state machine with
 * an optional fade from the state before. Each update a layer may take a transition, then advances
 * its time, then calls the events that time has crossed on the object's components. Setters change
 * the parameter values that transition conditions and state speeds read in later updates, while
 * Play switches a layer directly. Event operations can call back into the animator, so the update
 * holds the controller alive and uses switch stamps to notice that a layer was changed under it.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "engine/animation/animation_library.h"
#include "engine/core/world.h"

namespace Engine {

namespace {
// The accessors below return references, so they need an object that outlives the call when there
// is no state or controller to refer to.
const std::string No_Name;
const std::vector<Animator_Parameter> No_Parameters;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
}  // namespace

void Animator::On_Create() {
  // Code may have chosen a controller while the object was still inactive.
  if (!Controller_ && !Controller_Name_.empty()) Set_Controller(Controller_Name_);
}

bool Animator::Set_Controller(std::string_view name) {
  // The name is kept even when the controller cannot be loaded, so On_Create can try it again.
  // Values and layers are then left empty, which makes updates do nothing and queries give their
  // defaults.
  Controller_Name_ = std::string(name);
  std::string error;
  Controller_ = Animation_Library::Of(World()).Controller(name, error);
  Values_.clear();
  Layers_.clear();
  if (!Controller_) {
    World().Log().Error(Who() + ": " + error);
    return false;
  }
  Layers_.resize(Controller_->Layers.size());
  for (size_t i = 0; i < Layers_.size(); ++i) {
    Layers_[i].State = Controller_->Layers[i].Default_State_Index;
    // The counter is not reset here, so even setting the same controller again gives each layer a
    // new stamp, and a Fire_Events loop still running sees the switch.
    Layers_[i].Switch_Stamp = ++Last_Switch_Stamp_;
  }
  Values_.resize(Controller_->Parameters.size());
  Reset_Parameters();
  return true;
}

// ---------------------------------------------------------------------------------
// The tick
// ---------------------------------------------------------------------------------
void Animator::On_Update(float delta_seconds) {
  // An event may switch the controller or switch the object off: re-read both.
  for (size_t i = 0; i < Layers_.size() && Is_Live(); ++i) Update_Layer(i, delta_seconds);
}

void Animator::Update_Layer(size_t index, float delta_seconds) {
  // Held here so that the states stay alive while events run, whatever they switch.
  const std::shared_ptr<const Animator_Controller> controller = Controller_;
  const Animation_Layer& layer = controller->Layers[index];
  Layer_Playback& playback = Layers_[index];
  // No transition is looked for while a fade runs, since a layer remembers only one previous
  // state.
  if (playback.Previous_State < 0)
    if (const Animation_Transition* transition = Find_Transition(layer, playback))
      Take_Transition(playback, *transition);

  const Animation_State& state = layer.States[playback.State];
  // After a transition taken just above, this is the new state at time 0: it gets the whole
  // frame's delta, and the state it left fires no events for this frame.
  const double from = playback.Time;
  playback.Time = Advanced_Time(state, playback.Time, delta_seconds);
  if (playback.Previous_State >= 0) {
    // The state fading out keeps moving, so its pose does not freeze, but only the current state
    // fires events.
    playback.Previous_Time =
        Advanced_Time(layer.States[playback.Previous_State], playback.Previous_Time, delta_seconds);
    playback.Fade_Elapsed += delta_seconds;
    if (playback.Fade_Elapsed >= playback.Fade_Duration) playback.Previous_State = -1;
  }
  // Events come last because an operation may set another controller and resize Layers_, which
  // would leave `playback` dangling.
  Fire_Events(index, state, from, playback.Time);
}

const Animation_Transition* Animator::Find_Transition(const Animation_Layer& layer,
                                                      const Layer_Playback& playback) const {
  // The first transition in the listed order that passes every test wins, so the order in the
  // controller is its priority.
  for (const Animation_Transition& transition : layer.Transitions) {
    // "Any" never restarts the state it would go to, or a bool held true would restart
    // it every frame.
    if (transition.From_State == Any_State ? transition.To_State == playback.State
                                           : transition.From_State != playback.State)
      continue;
    // A looping state's time counts whole passes, so an exit time of 0.75 holds from 0.75 onwards,
    // also at 1.2 in the second pass.
    if (transition.Has_Exit_Time && playback.Time < transition.Exit_Time) continue;
    // With no conditions this is true, so such a transition depends on its source state and exit
    // time alone.
    if (std::all_of(transition.Conditions.begin(), transition.Conditions.end(),
                    [this](const Transition_Condition& c) { return Holds(c); }))
      return &transition;
  }
  return nullptr;
}

bool Animator::Holds(const Transition_Condition& condition) const {
  // Bool holds the value of both bools and triggers; the numeric modes read Float or Int by the
  // parameter's declared type.
  const Animator_Value& value = Values_[condition.Parameter_Index];
  const bool is_float = Controller_->Parameters[condition.Parameter_Index].Type == e_Animator_Parameter_Type::Float;
  const double number = is_float ? value.Float : value.Int;
  switch (condition.Mode) {
    case e_Condition_Mode::If: return value.Bool;
    case e_Condition_Mode::If_Not: return !value.Bool;
    case e_Condition_Mode::Greater: return number > condition.Threshold;
    case e_Condition_Mode::Less: return number < condition.Threshold;
    case e_Condition_Mode::Equals: return number == condition.Threshold;
    case e_Condition_Mode::Not_Equal: return number != condition.Threshold;
  }
  return false;
}

void Animator::Take_Transition(Layer_Playback& playback, const Animation_Transition& transition) {
  // Only triggers named by the transition taken are used up; others stay set and can start a later
  // one.
  for (const Transition_Condition& c : transition.Conditions)
    if (Controller_->Parameters[c.Parameter_Index].Type == e_Animator_Parameter_Type::Trigger)
      Values_[c.Parameter_Index].Bool = false;
  // A zero duration cuts straight over. A fade therefore always has a positive duration, which
  // Transition_Progress divides by.
  if (transition.Duration > 0) {
    playback.Previous_State = playback.State;
    playback.Previous_Time = playback.Time;
    playback.Fade_Elapsed = 0;
    playback.Fade_Duration = transition.Duration;
  } else {
    playback.Previous_State = -1;
  }
  playback.State = transition.To_State;
  playback.Time = 0;
}

double Animator::Advanced_Time(const Animation_State& state, double time, float delta_seconds) const {
  // Time is a fraction of the state's length: 0.1 s of a 2 s state at speed 1 adds 0.05, and a
  // speed parameter of 2 makes that 0.1. A negative product adds nothing.
  double multiplier = state.Speed;
  if (state.Speed_Parameter_Index >= 0) multiplier *= Values_[state.Speed_Parameter_Index].Float;
  // Time never runs backwards: exit times and event crossings count on it.
  const double advanced = time + std::max(0.0, delta_seconds * multiplier / state.Length);
  // Looping time is not wrapped, so its whole part counts finished passes and Fire_Events can see
  // a crossing of the loop's end. Other states stop at 1.
  return state.Loop ? advanced : std::min(advanced, 1.0);
}

void Animator::Fire_Events(size_t layer, const Animation_State& state, double from, double to) {
  // A state that is paused, or already stopped at 1, crosses nothing, so an event at its end is
  // not called again every frame.
  if (!(to > from) || state.Events.empty()) return;
  // Each event is crossed at most once a frame; `At` is where, to call them in order.
  // A state has a few events: their list lies on the stack unless it has many.
  struct Crossing {
    double At;
    const Animation_Event* Event;
  };
  constexpr size_t In_Place = 8;
  std::array<Crossing, In_Place> in_place;
  std::vector<Crossing> on_heap;
  if (state.Events.size() > In_Place) on_heap.resize(state.Events.size());
  const std::span<Crossing> room = on_heap.empty() ? std::span<Crossing>(in_place) : std::span<Crossing>(on_heap);
  size_t count = 0;
  for (const Animation_Event& event : state.Events) {
    double at = event.Time;
    if (state.Loop) {
      // Places the event in the current pass, or in the next if it is already behind. The range
      // includes `from` but not `to`, so an event exactly on a frame's end fires once, in the next
      // frame. From 2.85 to 3.2, an event at 0.9 lies at 2.9 and one at 0.1 moves from 2.1 to 3.1;
      // both fire.
      at += std::floor(from);
      if (at < from) at += 1;
      if (at >= to) continue;
    } else if (at < from || (at >= to && to < 1)) {
      continue;  // a state that has stopped at its end has crossed an event at 1 too
    }
    // In order of `At`, events at the same place in the order listed.
    size_t i = count++;
    // An insertion sort: with the events at 0.1 and 0.9 listed in that order, the places 3.1 and
    // 2.9 are swapped here. The strict comparison keeps equal places in listed order.
    for (; i > 0 && room[i - 1].At > at; --i) room[i] = room[i - 1];
    room[i] = {at, &event};
  }
  const std::span<const Crossing> crossed = room.first(count);
  // Play and Set_Controller renew the stamp; comparing states instead would miss a restart of the
  // same state.
  const uint64_t stamp = Layers_[layer].Switch_Stamp;
  for (const Crossing& crossing : crossed) {
    Call_Operation(crossing.Event->Operation);
    // An operation that switched the layer leaves the rest to a state no longer playing.
    if (layer >= Layers_.size() || Layers_[layer].Switch_Stamp != stamp) return;
  }
}

void Animator::Call_Operation(const std::string& operation) {
  Scene_Object& object = Object();
  bool offered = false;
  // Each live component that offers the operation is called, not just the first. The count is read
  // again on every pass because an operation may change the component list.
  for (size_t i = 0; i < object.Component_Count(); ++i) {
    Component* component = object.Component_At(i);
    if (!component->Is_Live() || !component->Class()) continue;
    if (const Operation_Info* info = component->Class()->Find_Operation(operation)) {
      offered = true;
      info->Bind(component)();
    }
  }
  if (!offered)
    Warn_Once("operation " + operation,
              Who() + ": no live component of the object offers the event operation " + Quoted(operation));
}

// ---------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------
int Animator::Parameter_Of(std::string_view name, e_Animator_Parameter_Type type) const {
  // A wrong name and a wrong type both give -1, so callers index Values_ only with a parameter of
  // the type they asked for. Without a controller every name is unknown.
  const int index = Controller_ ? Controller_->Find_Parameter(name) : -1;
  if (index >= 0 && Controller_->Parameters[index].Type == type) return index;
  const std::string problem = index < 0 ? "no parameter " + Quoted(name)
                                        : Quoted(name) + " is a " +
                                              std::string(Animation_Enum_Name(Controller_->Parameters[index].Type)) +
                                              " parameter, not a " + std::string(Animation_Enum_Name(type));
  Warn_Once("parameter " + std::string(name), Who() + ": " + problem + "; ignored");
  return -1;
}

void Animator::Set_Trigger(std::string_view name) {
  // The trigger stays set until a transition that tests it is taken or it is reset, so it may be
  // set before the layer is ready to react.
  if (int i = Parameter_Of(name, e_Animator_Parameter_Type::Trigger); i >= 0) Values_[i].Bool = true;
}

void Animator::Reset_Trigger(std::string_view name) {
  if (int i = Parameter_Of(name, e_Animator_Parameter_Type::Trigger); i >= 0) Values_[i].Bool = false;
}

void Animator::Set_Bool(std::string_view name, bool value) {
  if (int i = Parameter_Of(name, e_Animator_Parameter_Type::Bool); i >= 0) Values_[i].Bool = value;
}

void Animator::Set_Float(std::string_view name, float value) {
  if (int i = Parameter_Of(name, e_Animator_Parameter_Type::Float); i >= 0) Values_[i].Float = value;
}

void Animator::Set_Integer(std::string_view name, int value) {
  if (int i = Parameter_Of(name, e_Animator_Parameter_Type::Int); i >= 0) Values_[i].Int = value;
}

bool Animator::Get_Bool(std::string_view name) const {
  int i = Parameter_Of(name, e_Animator_Parameter_Type::Bool);
  return i >= 0 && Values_[i].Bool;
}

float Animator::Get_Float(std::string_view name) const {
  int i = Parameter_Of(name, e_Animator_Parameter_Type::Float);
  return i >= 0 ? Values_[i].Float : 0;
}

int Animator::Get_Integer(std::string_view name) const {
  int i = Parameter_Of(name, e_Animator_Parameter_Type::Int);
  return i >= 0 ? Values_[i].Int : 0;
}

const std::vector<Animator_Parameter>& Animator::Parameters() const {
  return Controller_ ? Controller_->Parameters : No_Parameters;
}

void Animator::Reset_Parameters() {
  // Values_ is empty whenever there is no controller, so the loop then never touches the null
  // pointer. Pending triggers return to their defaults too; the layers keep playing.
  for (size_t i = 0; i < Values_.size(); ++i) Values_[i] = Controller_->Parameters[i].Default;
}

// ---------------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------------
bool Animator::Has_State(std::string_view state, int layer) const {
  for (int i = 0; i < Layer_Count(); ++i)
    if ((layer < 0 || layer == i) && Controller_->Layers[i].Find_State(state) >= 0) return true;
  return false;
}

bool Animator::Play(std::string_view state, int layer, float normalized_time) {
  // A negative layer means the first layer that has the state; it stays negative when none does,
  // and the lookup below then fails.
  if (layer < 0)
    for (int i = 0; i < Layer_Count() && layer < 0; ++i)
      if (Controller_->Layers[i].Find_State(state) >= 0) layer = i;
  const int index = layer >= 0 && layer < Layer_Count() ? Controller_->Layers[layer].Find_State(state) : -1;
  if (index < 0) {
    Warn_Once("state " + std::string(state) + " " + std::to_string(layer),
              Who() + ": no state " + Quoted(state) + (layer < 0 ? "" : " in layer " + std::to_string(layer)) +
                  " to play; ignored");
    return false;
  }
  const Animation_State& target = Controller_->Layers[layer].States[index];
  Layer_Playback& playback = Layers_[layer];
  // A time that is not finite means none was given: a state already playing keeps its place,
  // another starts at 0. Given times are clamped below at 0, and above at 1 unless the state
  // loops.
  if (std::isfinite(normalized_time))
    playback.Time = std::max(0.0f, target.Loop ? normalized_time : std::min(normalized_time, 1.0f));
  else if (playback.State != index) playback.Time = 0;
  playback.State = index;
  // Drops any running fade, so the new state shows at once and the layer may take transitions
  // again.
  playback.Previous_State = -1;
  playback.Switch_Stamp = ++Last_Switch_Stamp_;
  return true;
}

// ---------------------------------------------------------------------------------
// For the renderer
// ---------------------------------------------------------------------------------
const Animator::Layer_Playback* Animator::Playback(int layer) const {
  return layer >= 0 && layer < Layer_Count() ? &Layers_[layer] : nullptr;
}

int Animator::Layer_Count() const { return static_cast<int>(Layers_.size()); }

// Layers exist only while a controller is set, so a playback found here also proves Controller_ is
// not null.
float Animator::Layer_Weight(int layer) const { return Playback(layer) ? Controller_->Layers[layer].Weight : 0; }

const std::string& Animator::Current_State_Name(int layer) const {
  const Layer_Playback* p = Playback(layer);
  return p ? Controller_->Layers[layer].States[p->State].Name : No_Name;
}

float Animator::Normalized_Time(int layer) const {
  const Layer_Playback* p = Playback(layer);
  // Whole passes are included: 2.25 is a quarter into the third pass of a looping state.
  return p ? static_cast<float>(p->Time) : 0;
}

const std::string& Animator::Previous_State_Name(int layer) const {
  const Layer_Playback* p = Playback(layer);
  return p && p->Previous_State >= 0 ? Controller_->Layers[layer].States[p->Previous_State].Name : No_Name;
}

float Animator::Previous_Normalized_Time(int layer) const {
  const Layer_Playback* p = Playback(layer);
  return p && p->Previous_State >= 0 ? static_cast<float>(p->Previous_Time) : 0;
}

float Animator::Transition_Progress(int layer) const {
  const Layer_Playback* p = Playback(layer);
  // Without a fade the current state counts in full. During one, 0.05 s of a 0.2 s fade gives
  // 0.25.
  if (!p || p->Previous_State < 0) return 1;
  return std::min(1.0f, p->Fade_Elapsed / p->Fade_Duration);
}

// ---------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------
void Animator::Warn_Once(const std::string& key, const std::string& text) const {
  // The insertion succeeds only for a new key, so a bad name used every frame logs one line.
  if (Warned_.insert(key).second) World().Log().Warning(text);
}

std::string Animator::Who() const { return "Animator on " + Quoted(Object().Path()); }

}  // namespace Engine
