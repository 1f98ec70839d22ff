// A station's worker: an animated character that must be fed a second kind of item for
// the station to run. Each production step spends a fraction of an item; whole items
// leave its store as the fractions add up. The station tells it which state to show,
// and it turns that into its animation and warning icon. It saves its count and its
// unspent fraction.
#pragma once

#include <string>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "game/items/inventory.h"
#include "game/save/saveable.h"

namespace Engine {
class Animator;
class Collider;
}  // namespace Engine

enum class e_Worker_State { Cant_Work = 0, Inlet_Empty = 1, Outlet_Full = 2, Working = 3, Idle = 4 };

class Craft_Station_Worker : public Saveable {
 public:
  std::string Req_OK_Text;      // popup text while it holds an item
  std::string Req_Needed_Text;  // popup text otherwise
  Engine::Ref<Engine::Scene_Object> Warning_Icon;
  Engine::Ref<Engine::Animator> Worker_Animator;
  std::string Add_SFX = "Add_Item";

  Item_Kind Get_Accepted_Item_Type();
  int Get_Item_Count();
  int Get_Item_Capacity();
  // Holds at least one item and has not run dry since it was last fed. Derived from the
  // count, so an authored starting count counts from the start.
  bool Requirements_OK() { return Get_Item_Count() > 0 && !Ran_Dry; }
  const std::string& Worker_Text() { return Requirements_OK() ? Req_OK_Text : Req_Needed_Text; }
  e_Worker_State Get_State() const { return State; }
  float Get_Float_Spend_Amount() const { return Float_Spend_Amount; }

  void Add_Action_Listener(const Engine::Callback<>& callback) { Engine::Add_Listener(Action_Listeners, callback); }
  void Remove_Action_Listener(const Engine::Callback<>& callback) {
    Engine::Remove_Listener(Action_Listeners, callback);
  }

  void Set_Enabled(bool enabled);
  bool Can_Add_Items(int count);
  // The player's feed: paid from the player's items, all or nothing.
  void Add_Items(int count);
  void Add_Items_On_Set_Save_Data(int count);
  bool Can_Spend_Items(int count);
  void Spend_Item(int count);
  // Fractional consumption, once per production step. When a whole item is due and the
  // store cannot give it, nothing is taken, the fraction stays, and the worker reports
  // that it cannot work until it is fed again.
  void Spend_Item(float amount);
  void Set_State(e_Worker_State state);

  void On_Start() override;
  void On_Trigger_Enter(Engine::Collider& other) override;
  void On_Trigger_Exit(Engine::Collider& other) override;

  // Saves its count and its unspent fraction.
  static void Describe(Engine::Class_Builder<Craft_Station_Worker>& c);

 private:
  void Apply_State_Display();
  void Show_Flight();
  void Notify() { Engine::Invoke_Listeners(Action_Listeners); }

  ::Inventory Inventory;  // its first slot is the worker's store
  Engine::Listener_List<> Action_Listeners;
  float Float_Spend_Amount = 0;
  bool First_State_Set = true;
  e_Worker_State State = e_Worker_State::Idle;
  bool Enabled = true;
  bool Ran_Dry = false;  // a due whole item could not be taken; cleared by a feed
};
