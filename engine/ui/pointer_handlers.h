// Interfaces a component also derives from to receive the pointer from the UI dispatch.
// See pointer_dispatch.h for who receives which event.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_event.h"

namespace Engine {

// Receives the pointer going down on its element.
class Pointer_Down_Handler {
 public:
  virtual ~Pointer_Down_Handler() = default;
  virtual void On_Pointer_Down(const Pointer_Event& event) = 0;
};

// Receives the pointer going up after it went down on its element, wherever it is then.
class Pointer_Up_Handler {
 public:
  virtual ~Pointer_Up_Handler() = default;
  virtual void On_Pointer_Up(const Pointer_Event& event) = 0;
};

// Receives the moves of a pointer that went down on its element.
class Drag_Handler {
 public:
  virtual ~Drag_Handler() = default;
  virtual void On_Drag(const Pointer_Event& event) = 0;
};

// Receives the pointer going up over the same element it went down on.
class Click_Handler {
 public:
  virtual ~Click_Handler() = default;
  virtual void On_Pointer_Click(const Pointer_Event& event) = 0;
};

// A control that a tap presses: a button of any kind. The keyboard's and gamepad's focus
// (ui_focus.h) moves between those that take taps now.
class Tap_Control {
 public:
  virtual ~Tap_Control() = default;
  // Whether a tap would press it now (false while it is disabled).
  virtual bool Takes_Taps() const = 0;
};

// The first live component implementing H on `object`, or null.
template <class H>
H* Handler_On(const Scene_Object& object) {
  for (size_t i = 0; i < object.Component_Count(); ++i) {
    Component* c = object.Component_At(i);
    if (auto* handler = dynamic_cast<H*>(c); handler && c->Is_Live()) return handler;
  }
  return nullptr;
}

// `from` or its first ancestor with a live H, or null.
template <class H>
Scene_Object* Handler_Owner(Scene_Object* from) {
  for (Scene_Object* o = from; o; o = o->Parent())
    if (Handler_On<H>(*o)) return o;
  return nullptr;
}

}  // namespace Engine
