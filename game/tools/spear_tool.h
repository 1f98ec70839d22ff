// The spear: thrown at the closest target in range; the hit lands when it arrives.
#pragma once

#include "game/tools/attack_tool.h"

class Spear_Tool final : public Attack_Tool {
 public:
  Engine::Ref<Engine::Scene_Object> Spear_Throw_Point;  // where the thrown spear starts
  Engine::Template_Ref Thrown_Spear_Template;           // the spear that flies
  Engine::Ref<Entity> Closest_Target;                   // chosen at the start of the last attack

  Attack_Tool_Kind Tool_Kind() const override { return Get_Attack_Tool_Type(e_Attack_Tool_Type::Spear_Tool); }

  static void Describe(Engine::Class_Builder<Spear_Tool>& c) {
    Attack_Tool::Describe(c);
    c.Field("Spear_Throw_Point", &Spear_Tool::Spear_Throw_Point)
        .Field("Thrown_Spear_Template", &Spear_Tool::Thrown_Spear_Template)
        .Old_Name("Thrown_Spear_Prefab");
  }

 protected:
  void Perform_Attack() override;

 private:
  // The spear in the hand shows only while this is the tool in use.
  void Show_Model_If_Active();
  // Throws a copy at `target`; that throw's hit lands on `target` whatever the tool
  // chooses meanwhile.
  void Throw_Spear(Entity& target);
};
