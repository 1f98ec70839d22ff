// The base of UI elements that are drawn (Image, Text): a colour, and whether the
// element catches the pointer.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class Graphic : public Component {
 public:
  Engine::Color Color = Engine::Color::White();  // multiplied with the sprite or glyphs; its alpha fades

  // Whether hit-testing considers the element (its Raycast_Target field).
  virtual bool Is_Raycast_Target() const = 0;

  template <class T>
  static void Describe(Class_Builder<T>& c) {
    c.Field("Color", &Graphic::Color);
  }
};

}  // namespace Engine
