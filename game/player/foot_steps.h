// Plays the footstep sound when the walk animation's event calls it and kicks up a puff
// of dust under the stepping foot; where the step lands at the water's edge, near the
// colliders that ring the island (the children of the object named Shore_Name), it
// splashes instead, in sound and in sight.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

namespace Engine {
class Collider;
}

class Foot_Steps : public Engine::Component {
 public:
  static constexpr const char* Step_Sound = "Foot_Step";
  static constexpr const char* Splash_Sound = "Shore_Splash";

  Engine::Ref<Engine::Particle_System> Dust;    // a puff at each step on land
  Engine::Ref<Engine::Particle_System> Splash;  // a splash at each step at the water's edge
  std::string Shore_Name = "Shore";             // the object whose child colliders edge the island
  float Shore_Reach = 1.5f;                     // world units from the feet within which the shore splashes
  float Foot_Spacing = 0.15f;                   // metres from the body's middle to each foot

  void Foot_Step_SFX();
  // Whether the feet are within Shore_Reach of the shore.
  bool At_Shore();

  static void Describe(Engine::Class_Builder<Foot_Steps>& c) {
    c.Field("Dust", &Foot_Steps::Dust)
        .Field("Splash", &Foot_Steps::Splash)
        .Field("Shore_Name", &Foot_Steps::Shore_Name)
        .Field("Shore_Reach", &Foot_Steps::Shore_Reach)
        .Field("Foot_Spacing", &Foot_Steps::Foot_Spacing)
        .Operation<&Foot_Steps::Foot_Step_SFX>("Foot_Step_SFX");
  }

 private:
  std::vector<Engine::Collider*> Nearby_;  // kept, so that a step allocates nothing
  bool Left_Foot_ = true;                  // the feet take turns
};
