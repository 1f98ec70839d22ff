// The animator: runs one controller's state machine on an object, for the renderer to
// pose the model from and for game code to drive through parameters.
//
// Each frame tick, every layer (outside a cross-fade) takes the first transition whose
// conditions hold and whose exit time has passed — transitions from "Any" first, and
// never from "Any" into the state the layer is already in. Triggers that a taken
// transition tests are cleared; a trigger no transition takes stays set until one does
// or it is reset. The state's time then advances by dt × Speed × speed parameter /
// Length cycles (a looping state keeps counting cycles, any other stops at 1), and each
// event whose time was crossed calls its operation on the object's live components that
// offer it — at most once an event a frame, however many cycles the frame spans.
//
// Misuse in play never fails loudly: a parameter or state that does not exist, or a
// parameter of another type, is ignored with one warning a name in the log.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/class_registry.h"

namespace Engine {

class Animator : public Component {
 public:
  // Authored field: "Controller", the name of a file of content/animators/.
  static void Describe(Class_Builder<Animator>& c) {
    c.Field("Controller", &Animator::Controller_Name_, Names_File_In("animators"));
  }

  // Reads the authored controller.
  void On_Create() override;
  // Runs transitions, advances time and fires events.
  void On_Update(float delta_seconds) override;

  // Switches to the controller content/animators/<name>.json: every layer in its default
  // state at time 0, every parameter at its default. On failure logs the reason, keeps
  // no controller and returns false.
  bool Set_Controller(std::string_view name);
  // The controller in use, or null.
  const Animator_Controller* Controller() const { return Controller_.get(); }

  // --- Parameters ---
  // Sets a trigger; it stays set until a transition takes it or it is reset.
  void Set_Trigger(std::string_view name);
  // Clears a trigger that no transition has taken.
  void Reset_Trigger(std::string_view name);
  // Sets a bool parameter.
  void Set_Bool(std::string_view name, bool value);
  // Sets a float parameter.
  void Set_Float(std::string_view name, float value);
  // Sets an int parameter.
  void Set_Integer(std::string_view name, int value);
  // A bool's value; false for anything else.
  bool Get_Bool(std::string_view name) const;
  // A float's value; 0 for anything else.
  float Get_Float(std::string_view name) const;
  // An int's value; 0 for anything else.
  int Get_Integer(std::string_view name) const;
  // Every parameter's name and type (none without a controller).
  const std::vector<Animator_Parameter>& Parameters() const;
  // Puts every parameter back to its default and clears every trigger.
  void Reset_Parameters();

  // --- States ---
  // Whether layer `layer` (-1: any layer) has a state of this name.
  bool Has_State(std::string_view state, int layer = -1) const;
  // Switches `layer` (-1: the first layer that has the state) to `state` at once,
  // ending any cross-fade. The time starts at `normalized_time`; by default a state
  // already playing keeps its time and another starts at 0. False (and a warning) when
  // there is no such state.
  bool Play(std::string_view state, int layer = -1, float normalized_time = -std::numeric_limits<float>::infinity());

  // --- For the renderer, by layer index (out of range: empty name, zero) ---
  // How many layers the controller has (0 without one).
  int Layer_Count() const;
  // The layer's authored weight, 0..1.
  float Layer_Weight(int layer) const;
  // The state the layer is playing (or fading into).
  const std::string& Current_State_Name(int layer) const;
  // Cycles of the current state elapsed; the fractional part is the progress in a cycle.
  float Normalized_Time(int layer) const;
  // The state being faded out, or empty outside a cross-fade.
  const std::string& Previous_State_Name(int layer) const;
  // The faded-out state's normalised time; 0 outside a cross-fade.
  float Previous_Normalized_Time(int layer) const;
  // The weight of the current state in a cross-fade, 0..1; 1 outside one.
  float Transition_Progress(int layer) const;

 private:
  // Where one layer is.
  struct Layer_Playback {
    int State = 0;
    double Time = 0;          // normalised: cycles elapsed
    int Previous_State = -1;  // faded out during a cross-fade, else -1
    double Previous_Time = 0;
    float Fade_Elapsed = 0;
    float Fade_Duration = 0;
    uint64_t Switch_Stamp = 0;  // renewed whenever Play or a new controller switches the layer
  };

  void Update_Layer(size_t layer, float delta_seconds);
  const Animation_Transition* Find_Transition(const Animation_Layer& layer, const Layer_Playback& playback) const;
  bool Holds(const Transition_Condition& condition) const;
  void Take_Transition(Layer_Playback& playback, const Animation_Transition& transition);
  // The state's time after `delta_seconds`.
  double Advanced_Time(const Animation_State& state, double time, float delta_seconds) const;
  void Fire_Events(size_t layer, const Animation_State& state, double from, double to);
  void Call_Operation(const std::string& operation);

  // The index of the parameter `name` of type `type`, or -1 after a warning.
  int Parameter_Of(std::string_view name, e_Animator_Parameter_Type type) const;
  const Layer_Playback* Playback(int layer) const;
  // Writes `text` to the log the first time `key` comes up.
  void Warn_Once(const std::string& key, const std::string& text) const;
  // "Animator on \"<object path>\"", the start of its messages.
  std::string Who() const;

  std::string Controller_Name_;
  std::shared_ptr<const Animator_Controller> Controller_;
  std::vector<Animator_Value> Values_;
  std::vector<Layer_Playback> Layers_;
  uint64_t Last_Switch_Stamp_ = 0;
  mutable std::set<std::string, std::less<>> Warned_;
};

}  // namespace Engine
