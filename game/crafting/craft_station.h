// A crafting station: an inlet the player stacks input items into, an optional worker
// fed a second kind, and an outlet that throws the products out. The station owns the
// recipe, decides when production may run, runs the production loop and drives the
// worker's displayed state. Craft_Station_Control tells listeners that some station has
// just produced.
#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/items/item_type.h"
#include "game/quests/authoring_check.h"
#include "game/quests/game_action.h"
#include "game/save/saveable.h"

class Craft_Station_Inlet;
class Craft_Station_Outlet;
class Craft_Station_Worker;

class Craft_Station_Control : public Engine::Component {
 public:
  void Add_Action_Listener(const Engine::Callback<>& callback) { Engine::Add_Listener(Action_Listeners, callback); }
  void Remove_Action_Listener(const Engine::Callback<>& callback) {
    Engine::Remove_Listener(Action_Listeners, callback);
  }
  // A station has started a production step.
  void Action_Performed() { Engine::Invoke_Listeners(Action_Listeners); }

  static void Describe(Engine::Class_Builder<Craft_Station_Control>&) {}

 private:
  Engine::Listener_List<> Action_Listeners;
};

class Craft_Station : public Saveable, public Authoring_Check {
 public:
  std::string Station_Name;
  e_Item_Type In_Item_Type = e_Item_Type::Wood_Item;
  int In_Count = 1;
  e_Item_Type Out_Item_Type = e_Item_Type::Plank_Item;
  int Out_Count = 1;
  float Worker_Spend_Amount = 0.25f;  // worker items per step, fractional
  bool Enabled = true;
  bool Running = false;  // production is under way
  float Process_Interval = 2;
  // Run on every enabling, at every start of production and at every stop; their
  // once-only flags are saved. The authored state's enable actions wait for the first
  // frame, after the restore, which applies the saved state itself.
  std::vector<Game_Action> Enable_Actions;
  std::vector<Game_Action> Start_Actions;
  std::vector<Game_Action> Stop_Actions;

  Craft_Station_Inlet* Inlet() const { return Inlet_.Get(); }
  Craft_Station_Outlet* Outlet() const { return Outlet_.Get(); }
  Craft_Station_Worker* Worker() const { return Worker_.Get(); }

  void Enable_Station() { Set_Enabled(true); }
  void Disable_Station() { Set_Enabled(false); }
  void Set_Enabled(bool enabled);

  // Starts production when the station may run, and redraws the worker.
  void Check_Start_Process();

  void On_Create() override;
  void Check_Authoring(Engine::Read_Context& context) const override;
  void On_Start() override;
  // Hiding a station ends its routines, production among them: its deactivation clears
  // Running and runs the stop actions, and its activation (once the level plays) starts
  // the check loop again.
  void On_Enable() override;
  void On_Disable() override;
  void On_Destroy() override;

  static void Describe(Engine::Class_Builder<Craft_Station>& c);

 protected:
  // The restore can come before the creation hook of a station authored inactive.
  void Before_Restore() override;

 private:
  void Level_Play();
  // Every unit is asked, always all three: the checks refresh the warning icons.
  bool All_Units_OK();
  void Start_Process();
  void Stop_Process();
  void Handle_Process();
  void Update_Worker_State();
  Engine::Routine Auto_Check_Loop();
  Engine::Routine Process_Loop();
  void Find_Units();
  void Pass_Enabled_To_Units();

  Engine::Ref<Craft_Station_Inlet> Inlet_;
  Engine::Ref<Craft_Station_Outlet> Outlet_;
  Engine::Ref<Craft_Station_Worker> Worker_;
  bool Level_Played = false;
  bool Enabled_Applied_ = false;  // Set_Enabled has run: by the restore, an action or the first frame
};
