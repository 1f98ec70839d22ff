// Saves whether its own object is active (its own flag, regardless of its parents).
#pragma once

#include "game/save/saveable.h"

class Save_Active_State : public Saveable {
 public:
  static void Describe(Engine::Class_Builder<Save_Active_State>& c) {
    Saveable::Describe(c);
    Save_Active_Flag(c);
  }
};
