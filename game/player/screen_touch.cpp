/*
 * Passes pointer events to the input control when there is one and drops them otherwise; a press
 * and a release carry the pointer's position, a drag its movement since the last event.
 */
#include "game/player/screen_touch.h"

#include "game/player/input_control.h"
#include "game/services/kelvar.h"

void Screen_Touch::On_Pointer_Down(const Engine::Pointer_Event& event) {
  if (::Input_Control* input = Kelvar::Input_Control.Get()) input->On_Pointer_Down(event.Position);
}

void Screen_Touch::On_Pointer_Up(const Engine::Pointer_Event& event) {
  if (::Input_Control* input = Kelvar::Input_Control.Get()) input->On_Pointer_Up(event.Position);
}

void Screen_Touch::On_Drag(const Engine::Pointer_Event& event) {
  if (::Input_Control* input = Kelvar::Input_Control.Get()) input->On_Drag(event.Delta);
}
