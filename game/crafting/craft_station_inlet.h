// The inlet of a crafting station: the player's adds fly from the character into a tidy
// stack of display copies, which the station consumes In_Count at a time, the most
// recently stacked first. Its walk-in volume opens the inlet popup; it saves how many
// items are stacked.
#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "game/items/item.h"
#include "game/save/saveable.h"

namespace Engine {
class Collider;
}
class Craft_Station;

class Craft_Station_Inlet : public Saveable {
 public:
  int Capacity = 24;  // the most items the player may stack
  // The stack: columns across, items per column, and layers for centring.
  int X_Count = 3, Y_Count = 3, Z_Count = 3;
  float X_Space = 0.5f, Y_Space = 0.5f, Z_Space = 0.5f;
  Engine::Vector3 Item_Rotation;  // local rotation of every stacked item, degrees
  Engine::Ref<Engine::Scene_Object> Warning_Icon;
  Engine::Ref<Engine::Scene_Object> Locator_Image;
  Engine::Ref<Engine::Collider> Trigger_Collider;
  std::string Add_SFX = "Add_Item";

  ::Craft_Station* Craft_Station();
  Item_Kind In_Item_Type();
  int In_Item_Count();

  void Add_Action_Listener(const Engine::Callback<>& callback) { Engine::Add_Listener(Action_Listeners, callback); }
  void Remove_Action_Listener(const Engine::Callback<>& callback) {
    Engine::Remove_Listener(Action_Listeners, callback);
  }

  void Set_Enabled(bool enabled);
  bool Can_Add_Items(int count);
  // The player's add: paid from the player's items, all or nothing.
  void Add_Items(int count);
  void Add_Items_On_Set_Save_Data(int count);
  // At least In_Count stacked; shows the warning icon when short.
  bool Can_Spend_Items();
  void Spend_Item();
  int Get_Stacked_Count() const { return static_cast<int>(Stacked_Items.size()); }
  // Where the item at `index` sits in the stack; zero for an index past the stack.
  Engine::Vector3 Get_Stacked_Item_Position(int index) const;
  // The stacked copies, oldest first.
  const std::vector<Engine::Ref<Engine::Scene_Object>>& Get_Stacked_Items() const { return Stacked_Items; }

  void On_Create() override;
  void On_Trigger_Enter(Engine::Collider& other) override;
  void On_Trigger_Exit(Engine::Collider& other) override;

  // Saves how many items are stacked.
  static void Describe(Engine::Class_Builder<Craft_Station_Inlet>& c);

 private:
  Engine::Scene_Object* Stack_Copy();
  void Update_Stacked_Items();
  void Set_Warning_Icon(bool state);
  void Notify() { Engine::Invoke_Listeners(Action_Listeners); }

  Engine::Ref<::Craft_Station> Station;
  std::vector<Engine::Ref<Engine::Scene_Object>> Stacked_Items;
  Engine::Listener_List<> Action_Listeners;
  bool Enabled = true;
};
