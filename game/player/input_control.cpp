/*
 * Pointer events enter through On_Pointer_Down, On_Drag and On_Pointer_Up, are held to the screen
 * and then go to the matching list in the order of adding. Pointer_Position ties them together: a
 * press sets it, a drag moves it, and Disable_Input releases at it.
 */
#include "game/player/input_control.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_dispatch.h"
#include "game/player/joystick_control.h"

namespace {
// Adding and removing both build their callback through these helpers, so the one to remove is
// made exactly like the one added.
auto Down_Callback(Pointer_Down_Listener* l) { return Engine::Bind<&Pointer_Down_Listener::On_Pointer_Down>(l); }
auto Up_Callback(Pointer_Up_Listener* l) { return Engine::Bind<&Pointer_Up_Listener::On_Pointer_Up>(l); }
auto Drag_Callback(Drag_Listener* l) { return Engine::Bind<&Drag_Listener::On_Drag>(l); }
}  // namespace

void Input_Control::On_Create() {
  // Listeners added before this hook are dropped, and the joystick comes first in each list.
  Pointer_Down_Listeners.clear();
  Pointer_Up_Listeners.clear();
  Drag_Listeners.clear();
  Joystick_Control = Object().Get_Component<::Joystick_Control>();
  if (::Joystick_Control* joystick = Joystick_Control.Get()) {
    Add_Pointer_Down_Listener(joystick);
    Add_Pointer_Up_Listener(joystick);
    Add_Drag_Listener(joystick);
  }
}

void Input_Control::Disable_Input() {
  // The release must precede the switch, since On_Pointer_Up ignores everything once input is off.
  // It lets the joystick send its zero vector; without it the player would keep walking. If input
  // is off already, only the switch count changes.
  On_Pointer_Up(Pointer_Position);
  Input_Enabled = false;
  ++Input_Switches_;
}

void Input_Control::Add_Pointer_Down_Listener(Pointer_Down_Listener* l) {
  Pointer_Down_Listeners.push_back(Down_Callback(l));
}
void Input_Control::Add_Pointer_Up_Listener(Pointer_Up_Listener* l) { Pointer_Up_Listeners.push_back(Up_Callback(l)); }
void Input_Control::Add_Drag_Listener(Drag_Listener* l) { Drag_Listeners.push_back(Drag_Callback(l)); }
void Input_Control::Remove_Pointer_Down_Listener(Pointer_Down_Listener* l) {
  Engine::Remove_Listener(Pointer_Down_Listeners, Down_Callback(l));
}
void Input_Control::Remove_Pointer_Up_Listener(Pointer_Up_Listener* l) {
  Engine::Remove_Listener(Pointer_Up_Listeners, Up_Callback(l));
}
void Input_Control::Remove_Drag_Listener(Drag_Listener* l) {
  Engine::Remove_Listener(Drag_Listeners, Drag_Callback(l));
}

Engine::Vector2 Input_Control::On_Screen(Engine::Vector2 pos) const {
  Engine::Vector2 screen = Engine::Pointer_Dispatch::Of(World()).Screen_Size();
  // fmax takes a NaN to the edge too.
  auto clamp = [](float v, float size) { return std::fmin(std::fmax(v, 0.0f), size); };
  return {clamp(pos.x, screen.x), clamp(pos.y, screen.y)};
}

void Input_Control::On_Pointer_Down(Engine::Vector2 pos) {
  if (!Input_Enabled) return;
  Pointer_Position = On_Screen(pos);
  Engine::Invoke_Listeners(Pointer_Down_Listeners, Pointer_Position);
}

void Input_Control::On_Pointer_Up(Engine::Vector2 pos) {
  if (!Input_Enabled) return;
  Engine::Invoke_Listeners(Pointer_Up_Listeners, On_Screen(pos));
}

void Input_Control::On_Drag(Engine::Vector2 delta) {
  if (!Input_Enabled) return;
  // The drag is what is left of it on the screen, so no sum of drags leaves it.
  Engine::Vector2 from = Pointer_Position;
  // On a screen 1080 wide, a drag of +200 from x = 1000 stops at 1080 and the listeners get +80,
  // so their own sums stay in step with Pointer_Position.
  Pointer_Position = On_Screen(from + delta);
  Engine::Invoke_Listeners(Drag_Listeners, Pointer_Position - from);
}
