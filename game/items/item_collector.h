// The player's collector: a trigger volume on the character that counts every item it
// touches into the player's slots and reports a collect action. It is also the store
// behind every check, spend and grant of the player's items; its slots are saved as two
// parallel arrays over every item kind.
#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "game/items/action_info.h"
#include "game/items/item.h"
#include "game/save/saveable.h"

namespace Engine {
class Particle_System;
}
class Item_Puller;

// One kind the player holds. A slot whose count falls to 0 stays.
struct Item_Slot {
  std::string Type_Name;
  Item_Kind Item_Type = nullptr;
  int Count = 0;
};

class Item_Collector : public Saveable {
 public:
  Engine::Ref<::Item_Puller> Item_Puller;                 // the magnet; authored
  Engine::Callback<Action_Info> Item_Collected_Callback;  // set when the level starts
  // Feedback: a burst played where an item was taken; optional.
  Engine::Ref<Engine::Particle_System> Pickup_Pop;

  // Stores the callback, activates the collector and the magnet (each level start).
  void Init_Item_Collector(Engine::Callback<Action_Info> callback);

  // A world item touched the collector: counted, taken out of the world, reported.
  void Collect_Item(Item& item);
  // Grants items of a kind without a world object.
  void Collect_Item(Item_Kind kind, int count);
  // Takes `count` of a kind if there are enough; otherwise changes nothing.
  bool Spend_Item(Item_Kind kind, int count);
  bool Has_Item(Item_Kind kind, int count) const { return Get_Collected_Item_Count_In_Type(kind) >= count; }
  int Get_Collected_Item_Count_In_Type(Item_Kind kind) const;
  // The slots themselves, in order of first collection (value order after a restore).
  std::vector<Item_Slot>& Get_Inventory() { return Inventory; }

  void On_Trigger_Enter(Engine::Collider& other) override;

  static void Describe(Engine::Class_Builder<Item_Collector>& c);

 private:
  // The slots as the record's "Types" (every item kind's name, in value order) and
  // "Counts" (the count of each, 0 without a slot).
  void Write_Inventory(Engine::Json& record);
  void Read_Inventory(const Engine::Json& record, Engine::Read_Context& context);
  Item_Slot* Find_Slot(Item_Kind kind);
  const Item_Slot* Find_Slot(Item_Kind kind) const;
  void Add_To_Slot(Item_Kind kind, int count);
  void Report(Item_Kind kind, Engine::Component* target);
  void Pop_At(Engine::Vector3 position);

  std::vector<Item_Slot> Inventory;
};
