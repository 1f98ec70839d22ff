// One pointer event as the platform reports it: screen pixels, x right, y up.
#pragma once

#include "engine/core/math.h"

namespace Engine {

enum class e_Pointer_Phase { Down, Drag, Up };

struct Pointer_Event {
  e_Pointer_Phase Phase = e_Pointer_Phase::Down;
  Vector2 Position;  // screen pixels: where the pointer is (down, up) or is now (drag)
  Vector2 Delta;     // screen pixels moved since the previous event (drag only)
};

}  // namespace Engine
