// The outlet of a crafting station: each production step throws Out_Count real items of
// the output kind out of it, one every Out_Interval seconds. It keeps track of the items
// lying in its volume, refuses a step that would exceed its capacity (showing its warning
// icon), and saves where each of its own products lies, relative to itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/routine.h"
#include "game/items/item.h"
#include "game/save/saveable.h"

namespace Engine {
class Audio_Source;
class Collider;
class Particle_System;
}  // namespace Engine
class Craft_Station;

class Craft_Station_Outlet : public Saveable {
 public:
  int Capacity = 5;  // the most items that may lie in the volume after a step
  float Out_Interval = 0.5f;
  Engine::Vector3 Out_Point;  // local point each item is thrown from
  float Out_Velocity = 3;     // along the outlet's forward axis
  float Out_Rotation = 15;    // bound of the random spin on each axis, rad/s
  Engine::Ref<Engine::Scene_Object> Warning_Icon;
  std::string Item_Out_SFX = "Craft_Station_Out_Item";
  Engine::Ref<Engine::Particle_System> Out_Particles;  // a puff where each item leaves; optional

  ::Craft_Station* Craft_Station();
  Item_Kind Out_Item_Type();
  int Out_Item_Count();

  void Add_Action_Listener(const Engine::Callback<>& callback) { Engine::Add_Listener(Action_Listeners, callback); }
  void Remove_Action_Listener(const Engine::Callback<>& callback) {
    Engine::Remove_Listener(Action_Listeners, callback);
  }

  void Set_Enabled(bool enabled);
  // Room for one more step's items; refreshes the warning icon.
  bool Can_Produce_Items();
  void Produce_Items();
  // The items lying in the volume that are still there.
  std::vector<Engine::Scene_Object*> Get_Out_Items();

  void On_Create() override;
  void On_Trigger_Enter(Engine::Collider& other) override;
  void On_Trigger_Exit(Engine::Collider& other) override;

  static void Describe(Engine::Class_Builder<Craft_Station_Outlet>& c);

 private:
  // Its own products as the record's "Item_Positions" and "Item_Rotations" (local to the
  // outlet, in list order; Euler degrees): other items lying in its volume are not its
  // to save.
  void Write_Products(Engine::Json& record);
  void Read_Products(const Engine::Json& record, Engine::Read_Context& context);
  void Remove_Nulls_From_List();
  Engine::Scene_Object* Make_Item();
  void Throw_Item();
  Engine::Routine Produce_Items_Sequence();
  void Notify() { Engine::Invoke_Listeners(Action_Listeners); }

  Engine::Ref<::Craft_Station> Station;
  std::vector<Engine::Ref<Engine::Scene_Object>> Out_Items;
  Engine::Listener_List<> Action_Listeners;
  Engine::Ref<Engine::Audio_Source> Audio_Source;
  bool Enabled = true;
};
