/*
 * Runs a station's production: when the level has played and the station is enabled, visible and
 * its units agree, a routine spends input, makes output and charges the worker at each interval.
 * Check_Start_Process is the common entry, reached from unit listeners, the periodic check, level
 * play, activation and Set_Enabled. It only ever starts production; stopping is left to
 * Process_Loop, which tests the conditions before each step, and to On_Disable. Running links the
 * two sides and keeps a second loop from starting.
 */
#include "game/crafting/craft_station.h"

#include "engine/core/scene_object.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/crafting/craft_station_outlet.h"
#include "game/crafting/craft_station_worker.h"
#include "game/services/game_cycle.h"
#include "game/services/kelvar.h"

namespace {
constexpr float Auto_Check_Interval_Seconds = 5;
}  // namespace

void Craft_Station::Describe(Engine::Class_Builder<Craft_Station>& c) {
  Saveable::Describe(c);
  c.Field("Station_Name", &Craft_Station::Station_Name)
      .Field("In_Item_Type", &Craft_Station::In_Item_Type)
      .Field("In_Count", &Craft_Station::In_Count)
      .Field("Out_Item_Type", &Craft_Station::Out_Item_Type)
      .Field("Out_Count", &Craft_Station::Out_Count)
      .Field("Worker_Spend_Amount", &Craft_Station::Worker_Spend_Amount)
      // After the flags: enabling runs the enable actions, which they may hold back.
      .Field("Enabled", &Craft_Station::Enabled)
      .Saved(&Craft_Station::Set_Enabled, {.Applied_Last = true})
      .Field("Process_Interval", &Craft_Station::Process_Interval)
      .Field("Enable_Actions", &Craft_Station::Enable_Actions)
      .Field("Start_Actions", &Craft_Station::Start_Actions)
      .Field("Stop_Actions", &Craft_Station::Stop_Actions)
      .Operation<&Craft_Station::Enable_Station>("Enable_Station")
      .Operation<&Craft_Station::Disable_Station>("Disable_Station");
  Save_Action_Flags(c, "Enable_Action_Data", &Craft_Station::Enable_Actions);
  Save_Action_Flags(c, "Start_Action_Data", &Craft_Station::Start_Actions);
  Save_Action_Flags(c, "Stop_Action_Data", &Craft_Station::Stop_Actions);
}

void Craft_Station::Find_Units() {
  Inlet_ = Object().Get_Component_In_Children<Craft_Station_Inlet>(true);
  Outlet_ = Object().Get_Component_In_Children<Craft_Station_Outlet>(true);
  Worker_ = Object().Get_Component_In_Children<Craft_Station_Worker>(true);
}

// The units must be found first, since the listeners and the enabled state below go to them.
void Craft_Station::On_Create() {
  Find_Units();
  if (Game_Cycle* game = Kelvar::Game_Cycle.Get())
    game->Add_Level_Play_Listener(Engine::Bind<&Craft_Station::Level_Play>(this));
  auto check = Engine::Bind<&Craft_Station::Check_Start_Process>(this);
  if (Craft_Station_Inlet* inlet = Inlet()) inlet->Add_Action_Listener(check);
  if (Craft_Station_Outlet* outlet = Outlet()) outlet->Add_Action_Listener(check);
  if (Craft_Station_Worker* worker = Worker()) worker->Add_Action_Listener(check);
  if (!Inlet() || !Outlet()) World().Log().Error("Craft station " + Object().Path() + " needs an inlet and an outlet");
  Log_Authoring(*this, World().Log());
  // Not Set_Enabled: the restore comes after this hook, and enable actions run here would
  // run at every launch before their saved flags could hold them back.
  Pass_Enabled_To_Units();
}

void Craft_Station::Check_Authoring(Engine::Read_Context& context) const {
  for (const auto* actions : {&Enable_Actions, &Start_Actions, &Stop_Actions})
    Check_Actions(*actions, context, Object().Name());
}

void Craft_Station::On_Start() {
  // When the restore or an action has already called Set_Enabled, a second call here would run the
  // enable actions again.
  if (!Enabled_Applied_) Set_Enabled(Enabled);
}

// Builds the same bindings as On_Create, so a listener added there needs its removal here.
void Craft_Station::On_Destroy() {
  if (Game_Cycle* game = Kelvar::Game_Cycle.Get())
    game->Remove_Level_Play_Listener(Engine::Bind<&Craft_Station::Level_Play>(this));
  auto check = Engine::Bind<&Craft_Station::Check_Start_Process>(this);
  if (Craft_Station_Inlet* inlet = Inlet()) inlet->Remove_Action_Listener(check);
  if (Craft_Station_Outlet* outlet = Outlet()) outlet->Remove_Action_Listener(check);
  if (Craft_Station_Worker* worker = Worker()) worker->Remove_Action_Listener(check);
}

// Hiding the station ends its routines; production must not be left marked as running,
// or it would never start again.
void Craft_Station::On_Disable() {
  // A station being destroyed skips its stop actions but still has Running cleared.
  if (Running && !Object().Destroy_Pending()) Stop_Process();
  Running = false;
}

void Craft_Station::On_Enable() {
  // Before the level plays, Level_Play is left to start the check loop.
  if (!Level_Played) return;
  Start_Routine(Auto_Check_Loop());
  Check_Start_Process();
}

// Disabling does not stop production at once: Process_Loop notices at its next wake. With an
// interval of 2, disabling 0.5 seconds after a step leaves Running true for another 1.5 seconds,
// and enabling again within that time carries on with the same loop.
void Craft_Station::Set_Enabled(bool enabled) {
  Enabled = enabled;
  Enabled_Applied_ = true;
  Pass_Enabled_To_Units();
  if (enabled) Run_Actions(Enable_Actions);
  Check_Start_Process();
}

void Craft_Station::Pass_Enabled_To_Units() {
  if (Craft_Station_Inlet* inlet = Inlet()) inlet->Set_Enabled(Enabled);
  if (Craft_Station_Outlet* outlet = Outlet()) outlet->Set_Enabled(Enabled);
  if (Craft_Station_Worker* worker = Worker()) worker->Set_Enabled(Enabled);
}

void Craft_Station::Level_Play() {
  Level_Played = true;
  Start_Routine(Auto_Check_Loop());
  Check_Start_Process();
}

Engine::Routine Craft_Station::Auto_Check_Loop() {
  for (;;) {
    // Waits first because both callers make a check of their own right after starting the loop.
    co_await Engine::Wait_Seconds(Auto_Check_Interval_Seconds);
    Check_Start_Process();
  }
}

void Craft_Station::Check_Start_Process() {
  if (!Level_Played) return;
  // The worker's state is updated below even when production does not start, so it can show what
  // is lacking.
  if (Enabled && !Running && Object().Active_In_Hierarchy() && All_Units_OK()) Start_Process();
  Update_Worker_State();
}

bool Craft_Station::All_Units_OK() {
  Craft_Station_Inlet* inlet = Inlet();
  Craft_Station_Outlet* outlet = Outlet();
  if (!inlet || !outlet) return false;
  // The results go into locals before they are combined, so that short-circuiting cannot skip a
  // unit's check.
  bool inlet_ok = inlet->Can_Spend_Items();
  bool outlet_ok = outlet->Can_Produce_Items();
  bool worker_ok = !Worker() || Worker()->Requirements_OK();
  return inlet_ok && outlet_ok && worker_ok;
}

void Craft_Station::Start_Process() {
  // Set before the routine starts, because Process_Loop stops production if it finds Running
  // false.
  Running = true;
  Start_Routine(Process_Loop());
  Run_Actions(Start_Actions);
}

void Craft_Station::Stop_Process() {
  Running = false;
  Run_Actions(Stop_Actions);
}

// Each step comes before its wait, so with an interval of 2 steps fall at about 0, 2 and 4
// seconds. After a failed test the routine ends, and Check_Start_Process has to start a new one.
Engine::Routine Craft_Station::Process_Loop() {
  for (;;) {
    if (!Enabled || !Running || !All_Units_OK()) {
      Stop_Process();
      co_return;
    }
    Handle_Process();
    co_await Engine::Wait_Seconds(Process_Interval);
  }
}

// Call only after All_Units_OK has passed, which guarantees the inlet and outlet used here without
// a null test. At the default worker amount of 0.25, four steps use up one worker item.
void Craft_Station::Handle_Process() {
  Inlet()->Spend_Item();
  Outlet()->Produce_Items();
  if (Craft_Station_Worker* worker = Worker()) worker->Spend_Item(Worker_Spend_Amount);
}

// The first problem found wins, so a worker lacking its requirements shows that even if the inlet
// is empty too. When nothing is lacking but production is not running, as on a disabled station,
// the previous state stays.
void Craft_Station::Update_Worker_State() {
  Craft_Station_Worker* worker = Worker();
  if (!worker) return;
  if (!worker->Requirements_OK()) worker->Set_State(e_Worker_State::Cant_Work);
  else if (!Inlet() || !Inlet()->Can_Spend_Items()) worker->Set_State(e_Worker_State::Inlet_Empty);
  else if (!Outlet() || !Outlet()->Can_Produce_Items()) worker->Set_State(e_Worker_State::Outlet_Full);
  else if (Running) worker->Set_State(e_Worker_State::Working);
}

void Craft_Station::Before_Restore() {
  // Without the units, a Set_Enabled call during the restore would have nobody to pass the state
  // to.
  if (!Inlet_.Get()) Find_Units();
}
