// The base of UI elements that are drawn (Image, Text): a colour, and whether the
// element catches the pointer.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/fade_target.h"

namespace Engine {

class Graphic : public Component, public Fade_Target {
 public:
  Engine::Color Color = Engine::Color::White();  // multiplied with the sprite or glyphs; its alpha fades

  // Whether hit-testing considers the element (its Raycast_Target field).
  virtual bool Is_Raycast_Target() const = 0;

  float Fade_Alpha() const override { return Color.a; }
  void Set_Fade_Alpha(float alpha) override { Color.a = alpha; }

  template <class T>
  static void Describe(Class_Builder<T>& c) {
    c.Field("Color", &Graphic::Color);
  }
};

}  // namespace Engine
