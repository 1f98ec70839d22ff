// Moves its object to an authored local position when the player is in one of the
// listed remote-config variants; checked each time the object becomes active.
#pragma once

#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "game/services/analytics_control.h"

class Move_On_Remote_Config : public Engine::Component {
 public:
  std::vector<e_Remote_Config> Remote_Config;  // the variants that move the object
  Engine::Vector3 Move_To;                     // local position to move to

  void On_Enable() override { Move(); }
  // Sets the local position to Move_To when one of the variants holds.
  void Move();

  static void Describe(Engine::Class_Builder<Move_On_Remote_Config>& c) {
    c.Field("Remote_Config", &Move_On_Remote_Config::Remote_Config).Field("Move_To", &Move_On_Remote_Config::Move_To);
  }
};
