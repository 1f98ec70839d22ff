// The water tools: the collector draws from the closest water source in range, the
// watering can spends water from the player's items to bring harvested plants back.
#pragma once

#include "game/items/item.h"
#include "game/tools/attack_tool.h"

class Waterable_Entity;

class Water_Collector_Tool final : public Attack_Tool {
 public:
  Attack_Tool_Kind Tool_Kind() const override { return Get_Attack_Tool_Type(e_Attack_Tool_Type::Water_Collector_Tool); }
  // Draws once from the closest target in range now.
  void Apply_Damage_To_Closest_Target();

 protected:
  void Perform_Attack() override;
};

class Watering_Can_Tool final : public Attack_Tool {
 public:
  e_Item_Type Item_Required = e_Item_Type::Water_Item;  // what the can spends
  int Item_Spend_Amount = 1;                            // items per attack

  Attack_Tool_Kind Tool_Kind() const override { return Get_Attack_Tool_Type(e_Attack_Tool_Type::Watering_Can_Tool); }

  static void Describe(Engine::Class_Builder<Watering_Can_Tool>& c) {
    Attack_Tool::Describe(c);
    c.Field("Item_Required", &Watering_Can_Tool::Item_Required)
        .Field("Item_Spend_Amount", &Watering_Can_Tool::Item_Spend_Amount);
  }

 protected:
  // Plants only; the dead ones are its targets.
  bool Keeps_In_Range(const Entity& entity) const override;
  bool Is_Target(const Entity& entity) const override;
  Item_Kind Missing_Item() const override;
  // Starts only with water in the player's items.
  void Start_Auto_Attack() override;
  void Perform_Attack() override;

 private:
  Item_Kind Required_Kind() const { return Item::Get_Item_Type(Item_Required); }
  // Waters the plants one attack chose; each of them reports a Water action.
  void Water_Entities(const std::vector<Engine::Ref<Waterable_Entity>>& plants);
};
