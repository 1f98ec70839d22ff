// The sun: light from one direction (its object's forward), optionally casting shadows.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/math.h"
#include "engine/render/render_component.h"

namespace Engine {

class Directional_Light : public Render_Component<Directional_Light, &Render_Registry::Lights> {
 public:
  static void Describe(Class_Builder<Directional_Light>& c) {
    c.Field("Color", &Directional_Light::Color)
        .Field("Intensity", &Directional_Light::Intensity)
        .Field("Shadows", &Directional_Light::Shadows);
  }

  Engine::Color Color{1.0f, 0.96f, 0.88f, 1};
  float Intensity = 1;
  bool Shadows = true;
};

}  // namespace Engine
