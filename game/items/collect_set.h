// An item kind with a count: what quests ask for, structures need and boxes hold.
#pragma once

#include <algorithm>
#include <vector>

#include "game/items/item.h"

struct Collect_Set {
  e_Item_Type Collect_Item = e_Item_Type::Wood_Item;
  int Count = 0;
  // The most items of one kind that authored data asks for or hands out at once: every
  // item is counted, carried and flown one by one.
  static constexpr int Max_Count = 10000;

  // The kind that Collect_Item names.
  Item_Kind Collect_Item_Type() const { return Item::Get_Item_Type(Collect_Item); }

  static void Describe(Engine::Record_Builder<Collect_Set>& r) {
    r.Field("Collect_Item", &Collect_Set::Collect_Item)
        .Field("Count", &Collect_Set::Count, Engine::Range(0, Max_Count));
  }
};

// The sets with one entry per kind, in the order each kind first appears, counting
// every listing of it: a list that names a kind twice needs the sum of both.
inline std::vector<Collect_Set> Totalled_Per_Kind(const std::vector<Collect_Set>& sets) {
  std::vector<Collect_Set> totals;
  for (const Collect_Set& set : sets) {
    auto same = std::find_if(totals.begin(), totals.end(),
                             [&](const Collect_Set& t) { return t.Collect_Item == set.Collect_Item; });
    if (same == totals.end()) totals.push_back(set);
    else same->Count += set.Count;
  }
  return totals;
}
