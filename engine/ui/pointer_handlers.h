// Interfaces a component also derives from to receive the pointer from the UI dispatch.
// See pointer_dispatch.h for who receives which event.
#pragma once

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

}  // namespace Engine
