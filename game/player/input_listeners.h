// The listener interfaces of touch input and of the joystick. Positions and deltas are
// screen pixels, x right, y up.
#pragma once

#include "engine/core/math.h"

class Pointer_Down_Listener {
 public:
  virtual ~Pointer_Down_Listener() = default;
  virtual void On_Pointer_Down(Engine::Vector2 pos) = 0;
};

class Pointer_Up_Listener {
 public:
  virtual ~Pointer_Up_Listener() = default;
  virtual void On_Pointer_Up(Engine::Vector2 pos) = 0;
};

class Drag_Listener {
 public:
  virtual ~Drag_Listener() = default;
  // `delta`: the pointer's movement since the previous pointer event.
  virtual void On_Drag(Engine::Vector2 delta) = 0;
};

class Joystick_Listener {
 public:
  virtual ~Joystick_Listener() = default;
  // `vector`: length 0, or between the dead zone's share of the radius and 1.
  virtual void On_Joystick(Engine::Vector2 vector) = 0;
};
