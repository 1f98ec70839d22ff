// Plays the footstep sound when the walk animation's event calls it, and kicks up a puff
// of dust under the stepping foot, or a splash where the step lands at the water's edge.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

class Foot_Steps : public Engine::Component {
 public:
  Engine::Ref<Engine::Particle_System> Dust;    // a puff at each step on land
  Engine::Ref<Engine::Particle_System> Splash;  // a splash at each step at the water's edge
  // The shoreline as a circle on the ground: steps farther than Shore_Radius from
  // Shore_Center (measured flat) land at the water's edge. 0 for no shore.
  Engine::Vector3 Shore_Center;
  float Shore_Radius = 0;
  float Foot_Spacing = 0.15f;  // metres from the body's middle to each foot

  void Foot_Step_SFX();

  static void Describe(Engine::Class_Builder<Foot_Steps>& c) {
    c.Field("Dust", &Foot_Steps::Dust)
        .Field("Splash", &Foot_Steps::Splash)
        .Field("Shore_Center", &Foot_Steps::Shore_Center)
        .Field("Shore_Radius", &Foot_Steps::Shore_Radius)
        .Field("Foot_Spacing", &Foot_Steps::Foot_Spacing)
        .Operation<&Foot_Steps::Foot_Step_SFX>("Foot_Step_SFX");
  }

 private:
  // The effect under the foot that steps now; the feet take turns.
  void Kick_Up();
  bool At_Water_Edge(Engine::Vector3 position) const;

  bool Left_Foot_ = true;
};
