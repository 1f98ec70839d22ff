// An item kind with a count: what quests ask for, structures need and boxes hold.
#pragma once

#include "game/items/item.h"

struct Collect_Set {
  e_Item_Type Collect_Item = e_Item_Type::Wood_Item;
  int Count = 0;

  // The kind that Collect_Item names.
  Item_Kind Collect_Item_Type() const { return Item::Get_Item_Type(Collect_Item); }

  static void Describe(Engine::Record_Builder<Collect_Set>& r) {
    r.Field("Collect_Item", &Collect_Set::Collect_Item).Field("Count", &Collect_Set::Count);
  }
};
