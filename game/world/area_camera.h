// A camera that frames an area of the island for the cinematic that reveals it: it
// stands at `Offset` from the area's centre (the area object's position, in world axes)
// and looks at that centre. A cinematic's `Set_Camera` switches to it; authored this way
// the framing follows the area when the area is moved, instead of a pose set by hand.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

class Area_Camera : public Engine::Component {
 public:
  Engine::Ref<Engine::Scene_Object> Area;  // what the camera frames; unset leaves it where it is
  Engine::Vector3 Offset{0, 9, -9};        // from the area's centre to the camera

  // Places the camera at the first frame, before any cinematic can switch to it.
  void On_Start() override { Frame_Area(); }
  void Frame_Area();

  static void Describe(Engine::Class_Builder<Area_Camera>& c) {
    c.Field("Area", &Area_Camera::Area).Field("Offset", &Area_Camera::Offset);
  }
};
