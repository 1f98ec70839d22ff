// Plays the footstep sound when the walk animation's event calls it: sand underfoot, or a
// splash where the step lands at the water's edge, near the colliders that ring the island
// (the children of the level's object named Shore_Name).
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace Engine {
class Collider;
}

class Foot_Steps : public Engine::Component {
 public:
  static constexpr const char* Step_Sound = "Foot_Step";
  static constexpr const char* Splash_Sound = "Shore_Splash";

  std::string Shore_Name = "Shore";  // the object whose child colliders edge the island
  float Shore_Reach = 1.5f;          // world units from the feet within which the shore splashes

  void Foot_Step_SFX();
  // Whether the feet are within Shore_Reach of the shore.
  bool At_Shore();

  static void Describe(Engine::Class_Builder<Foot_Steps>& c) {
    c.Field("Shore_Name", &Foot_Steps::Shore_Name)
        .Field("Shore_Reach", &Foot_Steps::Shore_Reach)
        .Operation<&Foot_Steps::Foot_Step_SFX>("Foot_Step_SFX");
  }

 private:
  std::vector<Engine::Collider*> Nearby_;  // kept, so that a step allocates nothing
};
