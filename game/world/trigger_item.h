// An item the player walks onto (the magnet never pulls it) that runs its actions when
// collected. It has no item kind of its own among the counted ones, so nothing counts it.
#pragma once

#include <vector>

#include "game/items/item.h"
#include "game/quests/authoring_check.h"
#include "game/quests/game_action.h"

class Trigger_Item final : public Item, public Authoring_Check {
 public:
  std::vector<Game_Action> Collected_Actions;

  Item_Kind Kind() const override;
  void On_Create() override;
  void Check_Authoring(Engine::Read_Context& context) const override;
  // Runs the actions, then goes as every item does.
  void Collected() override;

  static void Describe(Engine::Class_Builder<Trigger_Item>& c) {
    Item::Describe(c);
    c.Field("Collected_Actions", &Trigger_Item::Collected_Actions);
  }
};
