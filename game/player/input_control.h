// Touch input dispatch: the touch surface's pointer events fan out to three ordered
// listener lists, and one switch silences all of them.
#pragma once

#include <cstdint>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "game/player/input_listeners.h"

class Joystick_Control;

class Input_Control : public Engine::Component {
 public:
  bool Input_Enabled = true;  // while false, all pointer events are dropped
  Engine::Listener_List<Engine::Vector2> Pointer_Down_Listeners;
  Engine::Listener_List<Engine::Vector2> Pointer_Up_Listeners;
  Engine::Listener_List<Engine::Vector2> Drag_Listeners;
  Engine::Vector2 Pointer_Position;                  // last pointer-down position plus the drags since
  Engine::Ref<::Joystick_Control> Joystick_Control;  // the joystick on the same object

  void On_Create() override;

  void Enable_Input() {
    Input_Enabled = true;
    ++Input_Switches_;
  }
  // Releases the pointer at its last position, then switches input off.
  void Disable_Input();
  // How often Enable_Input and Disable_Input were called: a temporary lock that finds
  // the number it took still standing knows nobody switched input since.
  uint64_t Input_Switches() const { return Input_Switches_; }

  // Appends (a listener added twice is called twice).
  void Add_Pointer_Down_Listener(Pointer_Down_Listener* listener);
  void Add_Pointer_Up_Listener(Pointer_Up_Listener* listener);
  void Add_Drag_Listener(Drag_Listener* listener);
  // Removes the first occurrence.
  void Remove_Pointer_Down_Listener(Pointer_Down_Listener* listener);
  void Remove_Pointer_Up_Listener(Pointer_Up_Listener* listener);
  void Remove_Drag_Listener(Drag_Listener* listener);

  // Positions are held to the screen, and a drag to what is left of it on the screen,
  // so input from outside can never carry a number the game cannot save.
  void On_Pointer_Down(Engine::Vector2 pos);
  void On_Pointer_Up(Engine::Vector2 pos);
  void On_Drag(Engine::Vector2 delta);

  static void Describe(Engine::Class_Builder<Input_Control>& c) {
    c.Field("Input_Enabled", &Input_Control::Input_Enabled).Creation_Order(-90);
  }

 private:
  // `pos` held within the screen (a NaN goes to the lower edge).
  Engine::Vector2 On_Screen(Engine::Vector2 pos) const;
  uint64_t Input_Switches_ = 0;
};
