// A small store of item counts per kind with an optional capacity per kind. Unlike the
// player's collector it bounds what it holds, and its slots can be authored: a station
// worker's first slot names the kind it accepts and how many it can hold. It is a plain
// record owned by its holder and never saved by itself.
#pragma once

#include <climits>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/fields.h"
#include "game/items/item.h"

class Inventory {
 public:
  // The count of one kind. Slots are matched by kind, the first in list order.
  struct Item_Slot {
    e_Item_Type Type_Enum = e_Item_Type::Wood_Item;  // the kind as authored
    int Count = 0;
    int Capacity = -1;  // any negative value: unlimited

    Item_Slot() = default;
    Item_Slot(Item_Kind kind, int count, int capacity);

    // The kind; resolved from Type_Enum on the first read and kept.
    Item_Kind Item_Type();

    static void Describe(Engine::Record_Builder<Item_Slot>& r) {
      r.Field("Type_Enum", &Item_Slot::Type_Enum)
          .Field("Count", &Item_Slot::Count)
          .Field("Capacity", &Item_Slot::Capacity);
    }

   private:
    Item_Kind _Item_Type = nullptr;
  };

  static constexpr int Unlimited = INT_MAX;

  void Add_Action_Listener(const Engine::Callback<>& callback) { Engine::Add_Listener(Action_Listeners, callback); }
  void Remove_Action_Listener(const Engine::Callback<>& callback) {
    Engine::Remove_Listener(Action_Listeners, callback);
  }

  // One world item, whatever the capacity; notifies. A kind outside the counted ones (a
  // trigger item) changes no slot but still notifies.
  void Add_Item(const Item& item);
  // Adds all `count` of a kind or, when they do not fit, nothing; does not notify.
  void Add_Items(Item_Kind kind, int count);
  bool Can_Add_Items(Item_Kind kind, int count);
  // Takes `count` of a kind if held (notifying then) and returns whether it could.
  bool Spend_Items(Item_Kind kind, int count);
  bool Can_Spend_Items(Item_Kind kind, int count) { return Get_Item_Count_In_Type(kind) >= count; }
  int Get_Item_Count_In_Type(Item_Kind kind);
  // Unlimited without a slot or for a negative slot capacity.
  int Get_Capacity_In_Type(Item_Kind kind);
  std::vector<Item_Slot>& Get_Item_Slots() { return Item_Slots; }

  static void Describe(Engine::Record_Builder<Inventory>& r) { r.Field("Item_Slots", &Inventory::Item_Slots); }

 private:
  Item_Slot* Find_Slot(Item_Kind kind);
  void Notify() { Engine::Invoke_Listeners(Action_Listeners); }

  std::vector<Item_Slot> Item_Slots;
  Engine::Listener_List<> Action_Listeners;
};
