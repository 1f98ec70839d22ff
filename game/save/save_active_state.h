// Saves whether its own object is active (its own flag, regardless of its parents).
#pragma once

#include "game/save/saveable.h"

struct Active_State_Save_Data {
  bool Active = false;  // the object's own active flag

  static void Describe(Engine::Record_Builder<Active_State_Save_Data>& r) {
    r.Field("Active", &Active_State_Save_Data::Active);
  }
};

class Save_Active_State : public Saveable {
 public:
  std::string Get_Save_Data() override;
  void Set_Save_Data(const std::string& data_str) override;
};
