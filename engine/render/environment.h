// The look of a scene's surroundings: sky, ambient light, fog and the sea around the
// land. One per scene; the first live one is used.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/math.h"
#include "engine/render/render_component.h"

namespace Engine {

class Environment : public Render_Component<Environment, &Render_Registry::Environments> {
 public:
  static void Describe(Class_Builder<Environment>& c) {
    c.Field("Sky_Top_Color", &Environment::Sky_Top_Color)
        .Field("Sky_Horizon_Color", &Environment::Sky_Horizon_Color)
        .Field("Ambient_Color", &Environment::Ambient_Color)
        .Field("Fog_Color", &Environment::Fog_Color)
        .Field("Fog_Start", &Environment::Fog_Start)
        .Field("Fog_End", &Environment::Fog_End)
        .Field("Water", &Environment::Water)
        .Field("Water_Level", &Environment::Water_Level)
        .Field("Water_Color", &Environment::Water_Color)
        .Field("Water_Deep_Color", &Environment::Water_Deep_Color)
        .Field("Shore_Center", &Environment::Shore_Center)
        .Field("Shore_Radius", &Environment::Shore_Radius)
        .Field("Foam_Color", &Environment::Foam_Color);
  }

  Color Sky_Top_Color{0.36f, 0.63f, 0.93f, 1};
  Color Sky_Horizon_Color{0.78f, 0.90f, 0.98f, 1};
  Color Ambient_Color{0.55f, 0.60f, 0.70f, 1};  // light from the sky on shaded sides
  Color Fog_Color{0.74f, 0.87f, 0.96f, 1};
  float Fog_Start = 40;  // metres from the camera where fog begins
  float Fog_End = 140;   // metres where only fog is seen
  bool Water = true;     // draw the sea
  float Water_Level = 0;
  Color Water_Color{0.25f, 0.72f, 0.80f, 0.80f};   // near the shore; alpha is the see-through
  Color Water_Deep_Color{0.10f, 0.42f, 0.66f, 1};  // seen at a low angle, far out
  // Where the land meets the sea, roughly a circle on the ground (y is ignored): the
  // sea breaks into foam along it. No foam while the radius is 0.
  Vector3 Shore_Center{0, 0, 0};
  float Shore_Radius = 0;
  Color Foam_Color{1, 1, 1, 0.9f};  // alpha is the foam's strength at the waterline
};

}  // namespace Engine
