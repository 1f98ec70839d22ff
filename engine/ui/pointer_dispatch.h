// Sends pointer events to the top-most touch-catching UI element under the pointer.
#pragma once

#include "engine/ui/pointer_event.h"

namespace Engine {

class World;

class Pointer_Dispatch {
 public:
  explicit Pointer_Dispatch(World& world) : World_(world) {}
  // Delivers one event.
  void Dispatch(const Pointer_Event& event);

 private:
  World& World_;
};

}  // namespace Engine
