/*
 * Runs lists of game actions in answer to a scene binding, the start of level play, the player
 * crossing a collider volume, or a cinematic starting and ending. The three action triggers share
 * one gate, Run_Once_Or_Always, which checks and sets a flag kept in the trigger; Describe
 * registers that flag as saved, so the gate works on restored state. The cinematic has no such
 * flag and runs its lists on each call, telling listeners through the world's Cinematic_Events
 * channel before it touches input.
 */
#include "game/world/action_triggers.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/player/input_control.h"
#include "game/player/player_control.h"
#include "game/services/game_cycle.h"
#include "game/services/kelvar.h"
#include "game/util/world_channel.h"

namespace {
// Compares scene objects, not colliders: a collider counts when it belongs to the player's own
// object, and one of another object does not. Without a player control the answer is false.
bool Is_Player(const Engine::Collider& other) {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  return player && &other.Object() == &player->Object();
}

// Runs `actions` unless the trigger is once-only and has run; marks it run.
void Run_Once_Or_Always(bool trigger_once, bool& triggered, std::vector<Game_Action>& actions) {
  if (trigger_once && triggered) return;
  // Set before the actions run, so an action that leads back to this trigger finds the once-only
  // gate closed instead of running the list again. It is set without trigger_once too, where it
  // only records that the trigger has fired.
  triggered = true;
  Run_Actions(actions);
}
}  // namespace

// --- Game_Action_Trigger ------------------------------------------------------------

void Game_Action_Trigger::Describe(Engine::Class_Builder<Game_Action_Trigger>& c) {
  Saveable::Describe(c);
  c.Field("Trigger_Once", &Game_Action_Trigger::Trigger_Once)
      .Field("Actions", &Game_Action_Trigger::Actions)
      .Operation<&Game_Action_Trigger::Trigger>("Trigger");
  Save_Active_Flag(c);
  // The saved name is Enter_Triggered although the field is Triggered_. Saves hold the flag under
  // that name, so renaming it would leave them unmatched.
  c.Saved_Field("Enter_Triggered", &Game_Action_Trigger::Triggered_);
}

void Game_Action_Trigger::On_Create() { Log_Authoring(*this, World().Log()); }

void Game_Action_Trigger::Check_Authoring(Engine::Read_Context& context) const {
  Check_Actions(Actions, context, Object().Name());
}

void Game_Action_Trigger::Trigger() { Run_Once_Or_Always(Trigger_Once, Triggered_, Actions); }

// --- Event_Action_Trigger -----------------------------------------------------------

void Event_Action_Trigger::Describe(Engine::Class_Builder<Event_Action_Trigger>& c) {
  Saveable::Describe(c);
  c.Field("Trigger_On", &Event_Action_Trigger::Trigger_On)
      .Field("Trigger_Once", &Event_Action_Trigger::Trigger_Once)
      .Field("Actions", &Event_Action_Trigger::Actions);
  Save_Active_Flag(c);
  c.Saved_Field("Triggered", &Event_Action_Trigger::Triggered_);
}

void Event_Action_Trigger::Check_Authoring(Engine::Read_Context& context) const {
  Check_Actions(Actions, context, Object().Name());
}

// Without a game cycle at this moment no listener is added, and there is no later attempt.
void Event_Action_Trigger::On_Create() {
  Log_Authoring(*this, World().Log());
  if (Trigger_On == e_Event_Type::Level_Play)
    if (Game_Cycle* game = Kelvar::Game_Cycle.Get())
      game->Add_Level_Play_Listener(Engine::Bind<&Event_Action_Trigger::Run>(this));
}

// Binds the same operation and receiver as On_Create, since the listener is found by comparing
// callbacks. Trigger_On must still hold the value it had at creation, or the two calls no longer
// pair up.
void Event_Action_Trigger::On_Destroy() {
  if (Trigger_On == e_Event_Type::Level_Play)
    if (Game_Cycle* game = Kelvar::Game_Cycle.Get())
      game->Remove_Level_Play_Listener(Engine::Bind<&Event_Action_Trigger::Run>(this));
}

void Event_Action_Trigger::Run() { Run_Once_Or_Always(Trigger_Once, Triggered_, Actions); }

// --- Physics_Action_Trigger ---------------------------------------------------------

void Physics_Action_Trigger::Describe(Engine::Class_Builder<Physics_Action_Trigger>& c) {
  Saveable::Describe(c);
  c.Field("Trigger_Once", &Physics_Action_Trigger::Trigger_Once)
      .Field("Enter_Actions", &Physics_Action_Trigger::Enter_Actions)
      .Field("Exit_Actions", &Physics_Action_Trigger::Exit_Actions);
  Save_Active_Flag(c);
  c.Saved_Field("Enter_Triggered", &Physics_Action_Trigger::Enter_Triggered_)
      .Saved_Field("Exit_Triggered", &Physics_Action_Trigger::Exit_Triggered_);
}

void Physics_Action_Trigger::On_Create() { Log_Authoring(*this, World().Log()); }

void Physics_Action_Trigger::Check_Authoring(Engine::Read_Context& context) const {
  Check_Actions(Enter_Actions, context, Object().Name());
  Check_Actions(Exit_Actions, context, Object().Name());
}

// Entry and exit pass different flags to the gate. With Trigger_Once, the sequence enter, exit,
// enter, exit runs each list once; the second pair does nothing.
void Physics_Action_Trigger::On_Trigger_Enter(Engine::Collider& other) {
  if (Is_Player(other)) Run_Once_Or_Always(Trigger_Once, Enter_Triggered_, Enter_Actions);
}

void Physics_Action_Trigger::On_Trigger_Exit(Engine::Collider& other) {
  if (Is_Player(other)) Run_Once_Or_Always(Trigger_Once, Exit_Triggered_, Exit_Actions);
}

// --- Cinematic ----------------------------------------------------------------------

void Cinematic::Describe(Engine::Class_Builder<Cinematic>& c) {
  c.Field("Start_Actions", &Cinematic::Start_Actions)
      .Field("End_Actions", &Cinematic::End_Actions)
      .Operation<&Cinematic::Play_Cinematic>("Play_Cinematic")
      .Operation<&Cinematic::End_Cinematic>("End_Cinematic");
}

void Cinematic::On_Create() { Log_Authoring(*this, World().Log()); }

void Cinematic::Check_Authoring(Engine::Read_Context& context) const {
  Check_Actions(Start_Actions, context, Object().Name());
  Check_Actions(End_Actions, context, Object().Name());
}

// Listeners have heard Began and input is off before the first start action runs. No playing state
// is kept, so each call repeats all three steps.
void Cinematic::Play_Cinematic() {
  Engine::Invoke_Listeners(World_Channel<Cinematic_Events>(World()).Began);
  if (::Input_Control* input = Kelvar::Input_Control.Get()) input->Disable_Input();
  Run_Actions(Start_Actions);
}

// Follows the same order as Play_Cinematic. The end actions come after input is enabled, so one
// that disables input again keeps its effect.
void Cinematic::End_Cinematic() {
  Engine::Invoke_Listeners(World_Channel<Cinematic_Events>(World()).Ended);
  if (::Input_Control* input = Kelvar::Input_Control.Get()) input->Enable_Input();
  Run_Actions(End_Actions);
}

::Cinematic* Cinematic_End_Trigger::Cinematic() {
  // Searches only while the reference is empty and keeps the result for later calls. A search that
  // finds nothing is not remembered, so the next call tries again.
  if (!Cinematic_.Get()) Cinematic_ = Object().Get_Component_In_Parent<::Cinematic>(true);
  return Cinematic_.Get();
}

// With no cinematic to be found the call does nothing.
void Cinematic_End_Trigger::End_Cinematic() {
  if (::Cinematic* cinematic = Cinematic()) cinematic->End_Cinematic();
}
