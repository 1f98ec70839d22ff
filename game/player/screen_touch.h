// The full-screen touch surface behind the UI: hands the pointer's events, unscaled, to
// the input control.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

class Screen_Touch : public Engine::Component,
                     public Engine::Pointer_Down_Handler,
                     public Engine::Pointer_Up_Handler,
                     public Engine::Drag_Handler {
 public:
  void On_Pointer_Down(const Engine::Pointer_Event& event) override;
  void On_Pointer_Up(const Engine::Pointer_Event& event) override;
  void On_Drag(const Engine::Pointer_Event& event) override;

  static void Describe(Engine::Class_Builder<Screen_Touch>&) {}
};
