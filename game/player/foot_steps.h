// Plays the footstep sound when the walk animation's event calls it.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

class Foot_Steps : public Engine::Component {
 public:
  void Foot_Step_SFX();

  static void Describe(Engine::Class_Builder<Foot_Steps>& c) {
    c.Operation<&Foot_Steps::Foot_Step_SFX>("Foot_Step_SFX");
  }
};
