// The tools that strike every target in range with one swing. The hit lands a moment
// after the swing begins; the axe's swing, and so its hit, follows its attack speed.
#pragma once

#include "game/tools/attack_tool.h"

class Melee_Tool : public Attack_Tool {
 public:
  // Hits every target in range now (the swing's delayed half).
  void Apply_Damage_To_Targets();

 protected:
  void Perform_Attack() override;
  // The speed of the swing animation and of its hit.
  virtual float Swing_Speed() const { return 1; }
};

template <e_Attack_Tool_Type Type>
class Plain_Melee_Tool final : public Melee_Tool {
 public:
  Attack_Tool_Kind Tool_Kind() const override { return Get_Attack_Tool_Type(Type); }
};

using Pickaxe_Tool = Plain_Melee_Tool<e_Attack_Tool_Type::Pickaxe_Tool>;
using Sickle_Tool = Plain_Melee_Tool<e_Attack_Tool_Type::Sickle_Tool>;
using Hand_Hit_Tool = Plain_Melee_Tool<e_Attack_Tool_Type::Hand_Hit_Tool>;

class Axe_Tool final : public Melee_Tool {
 public:
  Attack_Tool_Kind Tool_Kind() const override { return Get_Attack_Tool_Type(e_Attack_Tool_Type::Axe_Tool); }

 protected:
  float Swing_Speed() const override { return Attack_Speed(); }
};
