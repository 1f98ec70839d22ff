/*
 * Stands between the game cycle and the player's components, passing input and ticks down and
 * action reports up. On_Create links the callbacks; a joystick event then goes to the movement
 * component, which updates the character's Walk_Speed, and that speed decides whether the
 * running-boots offer is due. Reports come back from Character_Control through Action_Performed to
 * the listeners, while the HUD is reached only through the events of World_Channel.
 * Running_Boots_Powerup is the state shared by activation, countdown and saving.
 */
#include "game/player/player_control.h"

#include "engine/core/scene_object.h"
#include "game/player/input_control.h"
#include "game/player/movement_control.h"
#include "game/services/game_cycle.h"
#include "game/services/kelvar.h"
#include "game/tools/attack_tool_control.h"
#include "game/util/world_channel.h"

namespace {
// Seconds of walking before the running-boots offer appears.
constexpr float Running_Boots_Offer_Delay_Seconds = 2;
// No restored coordinate or angle lies farther out than this: beyond it lies no world.
constexpr float World_Limit = 1e6f;
}  // namespace

// The power-up is registered twice: as a plain field, and as a saved part whose restore goes
// through Restore_Running_Boots_Powerup, so that loading an active power-up also reapplies its
// speed and skin.
void Player_Control::Describe(Engine::Class_Builder<Player_Control>& c) {
  Saveable::Describe(c);
  const Engine::Save_Options in_world{.Required = true, .Rule = Engine::Range(-World_Limit, World_Limit)};
  c.Saved_Part(
       "Position", [](Player_Control& p) { return p.Transform().Position(); },
       [](Player_Control& p, Engine::Vector3 position) { p.Transform().Set_Position(position); }, in_world)
      .Saved_Part(
          "Rotation", [](Player_Control& p) { return p.Transform().Euler_Angles(); },
          [](Player_Control& p, Engine::Vector3 rotation) { p.Transform().Set_Euler_Angles(rotation); }, in_world)
      .Field("Running_Boots_Powerup", &Player_Control::Running_Boots_Powerup)
      .Saved_Part("Running_Boots_Powerup",
                  [](Player_Control& p) { return Engine::Record_To_Text(p.Running_Boots_Powerup); },
                  &Player_Control::Restore_Running_Boots_Powerup, {.Required = true})
      .Operation<&Player_Control::Init_Player>("Init_Player");
}

// References already set are kept, so repeated calls are cheap. Methods that may run before
// On_Create call this themselves.
void Player_Control::Find_Own_Parts() {
  if (!Movement_Control) Movement_Control = Object().Get_Component<::Movement_Control>();
  if (!Character_Control) Character_Control = Object().Get_Component<::Character_Control>();
}

void Player_Control::On_Create() {
  Find_Own_Parts();
  if (Game_Cycle* game = Kelvar::Game_Cycle.Get()) {
    // Only the game's own player is driven by it; the link goes quiet when we are destroyed.
    if (game->Player_Control == this)
      game->Link_Player({Engine::Bind<&Player_Control::Init_Player>(this),
                         Engine::Bind<&Player_Control::On_Joystick>(this),
                         Engine::Bind<&Player_Control::Update_Player_Control>(this),
                         Engine::Bind<&Player_Control::Fixed_Update_Player_Control>(this)});
    // Outside the condition above, so a Player_Control that the game does not drive still counts
    // its power-up down.
    game->Add_Slow_Update_Listener(Engine::Bind<&Player_Control::Powerup_Slow_Update>(this));
  }
}

void Player_Control::On_Start() { Update_Indicators(); }

void Player_Control::On_Destroy() {
  // The binding is built anew, so it must name the same method and object as the one added in
  // On_Create to be matched.
  if (Game_Cycle* game = Kelvar::Game_Cycle.Get())
    game->Remove_Slow_Update_Listener(Engine::Bind<&Player_Control::Powerup_Slow_Update>(this));
}

void Player_Control::Add_Action_Listener(const Engine::Callback<Action_Info>& callback) {
  Engine::Add_Listener(Action_Listeners, callback);
}

void Player_Control::Remove_Action_Listener(const Engine::Callback<Action_Info>& callback) {
  Engine::Remove_Listener(Action_Listeners, callback);
}

void Player_Control::On_Joystick(Engine::Vector2 vector) {
  // Must come first: it passes the vector on to Character_Control, which sets the Walk_Speed
  // tested below. The other way round, the test would judge the previous event's speed.
  if (::Movement_Control* movement = Movement_Control.Get()) movement->Set_Movement_Vector(vector);
  if (!Character_Control || Character_Control->Walk_Speed <= 0) {
    Waiting_For_Delay_Show_Running_Boots = false;
    return;
  }
  // Judged here rather than in the routine, so that a joystick event while the offer
  // waits or shows starts no routine (a routine's frame is a heap allocation).
  if (Waiting_For_Delay_Show_Running_Boots) return;
  if (Offer_Showing()) return;
  Start_Routine(Delay_Show_Running_Boots());
}

// Stopping clears the flag and so cancels the wait: a player who walks for one second and then
// stands still gets no offer when the two seconds are up.
Engine::Routine Player_Control::Delay_Show_Running_Boots() {
  Waiting_For_Delay_Show_Running_Boots = true;
  co_await Engine::Wait_Seconds(Running_Boots_Offer_Delay_Seconds);
  // The flag stays set until the player stops.
  if (!Waiting_For_Delay_Show_Running_Boots) co_return;
  Show_Running_Boots_Button();
}

void Player_Control::Show_Running_Boots_Button() {
  // The cast picks the overload without arguments, which fits the event's Callback<> and starts a
  // full countdown when the offer is taken.
  Engine::Invoke_Listeners(
      World_Channel<Player_Events>(World()).Offer_Shown, Running_Boots_Powerup,
      Engine::Bind<static_cast<void (Player_Control::*)()>(&Player_Control::Activate_Running_Boots_Powerup)>(this));
}

bool Player_Control::Offer_Showing() {
  bool shown = false;
  // A question asked as an event: listeners write the answer into the flag during the call, and
  // with no listener it stays false.
  Engine::Invoke_Listeners(World_Channel<Player_Events>(World()).Offer_Shown_Asked, shown);
  return shown;
}

void Player_Control::Update_Indicators() {
  Engine::Invoke_Listeners(World_Channel<Player_Events>(World()).Holdings_Changed);
}

void Player_Control::Update_Player_Control() {
  if (::Movement_Control* movement = Movement_Control.Get()) movement->Update_Movement_Control();
}

void Player_Control::Fixed_Update_Player_Control() {
  if (::Movement_Control* movement = Movement_Control.Get()) movement->Fixed_Update_Movement_Control();
}

::Item_Collector* Player_Control::Collector() {
  // Looks the components up first, so that item calls also work before On_Create has run.
  Find_Own_Parts();
  return Character_Control ? Character_Control->Item_Collector.Get() : nullptr;
}

bool Player_Control::Inventory_Has_Item(Item_Kind kind, int count) {
  ::Item_Collector* collector = Collector();
  return collector && collector->Has_Item(kind, count);
}

int Player_Control::Item_Count_In_Inventory(Item_Kind kind) {
  ::Item_Collector* collector = Collector();
  return collector ? collector->Get_Collected_Item_Count_In_Type(kind) : 0;
}

void Player_Control::Earn_Item(Item_Kind kind, int count) {
  // No refresh is needed here, since the collector's collect report arrives at Action_Performed,
  // which refreshes the indicators.
  if (::Item_Collector* collector = Collector()) collector->Collect_Item(kind, count);
}

bool Player_Control::Spend_Item(Item_Kind kind, int count) {
  ::Item_Collector* collector = Collector();
  bool spent = collector && collector->Spend_Item(kind, count);
  Update_Indicators();
  return spent;
}

std::vector<Item_Slot>& Player_Control::Get_Inventory() {
  // One static list serves every call made without a collector, so callers must not add to it: the
  // next such call would return what they left there.
  static std::vector<Item_Slot> none;
  ::Item_Collector* collector = Collector();
  return collector ? collector->Get_Inventory() : none;
}

void Player_Control::Unlock_Tool(e_Attack_Tool_Type tool) {
  Find_Own_Parts();
  if (Character_Control) Character_Control->Unlock_Tool(tool);
}

void Player_Control::Play_Animation(Character_Control::e_Character_Animation anim) {
  if (Character_Control) Character_Control->Play_Animation(anim);
}

void Player_Control::Play_Cheer_Animation() {
  if (Character_Control) Character_Control->Play_Cheer_Animation();
}

void Player_Control::Play_Intro_Animation(Engine::Callback<> animation_completed_callback) {
  if (Character_Control) Character_Control->Play_Intro_Animation(std::move(animation_completed_callback));
}

void Player_Control::Activate_Powerup(e_Powerup_Type powerup) {
  if (powerup == e_Powerup_Type::Running_Boots) Activate_Running_Boots_Powerup(false);
  if (powerup == e_Powerup_Type::Golden_Axe) Activate_Golden_Axe_Powerup();
}

void Player_Control::Activate_Golden_Axe_Powerup() {
  ::Attack_Tool_Control* tools = Character_Control ? Character_Control->Attack_Tool_Control.Get() : nullptr;
  if (!tools) return;
  Attack_Tool_Kind axe = Attack_Tool::Get_Attack_Tool_Type(e_Attack_Tool_Type::Axe_Tool);
  // Empty references are skipped, and each tool of the axe's kind is upgraded for its own
  // RV_Upgrade_Timeout.
  for (const Engine::Ref<Attack_Tool>& ref : tools->Attack_Tools)
    if (Attack_Tool* tool = ref.Get(); tool && tool->Tool_Kind() == axe)
      tool->Activate_RV_Upgrade(tool->RV_Upgrade_Timeout);
}

void Player_Control::Activate_Running_Boots_Powerup(bool keep_countdown) {
  Powerup_Config& p = Running_Boots_Powerup;
  p.Active = true;
  // With a Timeout of 60 and 12 seconds left, a new activation goes back to 60, while a restore
  // passes true and carries on from 12.
  if (!keep_countdown) p.Countdown = p.Timeout;
  // A multiplier of 1 means the boots do not touch the speed; Powerup_Slow_Update makes the same
  // test when they run out, so the two must stay alike.
  if (p.Move_Speed_Multiplier != 1 && Movement_Control)
    Movement_Control->Activate_Speed_Powerup(p.Move_Speed_Multiplier);
  if (!p.Skin_Element.empty() && Character_Control) Character_Control->Activate_Skin_Element(p.Skin_Element);
  if (Game_Cycle* game = Kelvar::Game_Cycle.Get()) game->Delay_Save_Game(3, true);
  // Raised after Active and Countdown are set, so listeners that read the power-up see it already
  // running.
  Show_Running_Boots_Button();
}

void Player_Control::Powerup_Slow_Update(float delta) {
  Powerup_Config& p = Running_Boots_Powerup;
  if (!p.Active) return;
  p.Countdown -= delta;
  // Undoes the speed and the skin element that activation switched on, then clears Active so that
  // later ticks return early.
  if (p.Countdown <= 0) {
    if (p.Move_Speed_Multiplier != 1 && Movement_Control) Movement_Control->Deactivate_Speed_Powerup();
    if (!p.Skin_Element.empty() && Character_Control) Character_Control->Deactivate_Skin_Element(p.Skin_Element);
    p.Active = false;
  }
  // Also raised on the tick that ends the boots, with Active already false, which lets listeners
  // notice the end; no further tick is announced after it.
  Engine::Invoke_Listeners(World_Channel<Player_Events>(World()).Offer_Ticked);
}

void Player_Control::Init_Player() {
  if (Character_Control) Character_Control->Init_Character(Engine::Bind<&Player_Control::Action_Performed>(this));
  Update_Indicators();
  // Sets the field directly and not through Enable_Input, so Input_Switches does not count this
  // change.
  if (::Input_Control* input = Kelvar::Input_Control.Get()) input->Input_Enabled = true;
}

void Player_Control::Action_Performed(Action_Info info) {
  // Listeners run before the refresh, so the indicators also show what a listener changed in the
  // player's holdings.
  Engine::Invoke_Listeners(Action_Listeners, info);
  Update_Indicators();
  // Work with a tool takes the running-boots offer away.
  if (info.Action_Type == e_Action_Perform_Type::Attack)
    Engine::Invoke_Listeners(World_Channel<Player_Events>(World()).Offer_Withdrawn);
}

void Player_Control::Restore_Running_Boots_Powerup(const std::string& text, Engine::Read_Context& context) {
  // Read into a local first, so that text which fails to parse reports an error and leaves the
  // current power-up as it was.
  Powerup_Config powerup;
  std::string error;
  if (!Engine::Record_From_Text(text, powerup, error)) {
    context.Error("\"Running_Boots_Powerup\" could not be read: " + error);
    return;
  }
  Running_Boots_Powerup = powerup;
  // Before_Restore has already looked up the components, so the speed and skin can be applied here
  // even if On_Create has not run.
  if (Running_Boots_Powerup.Active) Activate_Running_Boots_Powerup(true);
}
