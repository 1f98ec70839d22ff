// The player's one entry point: forwards joystick input and ticks to the movement
// component, broadcasts every player action to its listeners, runs the running-boots
// power-up, and saves the player's position, rotation and power-up state.
#pragma once

#include "engine/core/callback.h"
#include "game/items/action_info.h"
#include "game/items/item_collector.h"
#include "game/player/character_control.h"
#include "game/save/saveable.h"
#include "game/tools/player_items.h"
#include "game/tools/powerup_config.h"

class Movement_Control;

// What the player controller tells the world (World_Channel<Player_Events>); the HUD
// listens: the item indicators and the coins panel refresh, the power-up panel shows
// the running-boots offer.
struct Player_Events {
  Engine::Listener_List<> Holdings_Changed;  // the items held may have changed
  // The running-boots offer, with what taking it does.
  Engine::Listener_List<const Powerup_Config&, Engine::Callback<>> Offer_Shown;
  Engine::Listener_List<> Offer_Ticked;     // the boots' countdown moved
  Engine::Listener_List<> Offer_Withdrawn;  // work with a tool: the offer goes unless the boots run
  // Whether the offer shows: a listener that shows it sets the flag.
  Engine::Listener_List<bool&> Offer_Shown_Asked;
};

class Player_Control : public Saveable, public Player_Items {
 public:
  Engine::Listener_List<Action_Info> Action_Listeners;  // who hears player actions
  Engine::Ref<::Movement_Control> Movement_Control;     // same object
  Engine::Ref<::Character_Control> Character_Control;   // same object
  Powerup_Config Running_Boots_Powerup;                 // authored per level; replaced on restore
  bool Waiting_For_Delay_Show_Running_Boots = false;    // an offer wait is running

  void On_Create() override;
  // Shows the player's items on the HUD from the first frame.
  void On_Start() override;
  void On_Destroy() override;

  void Add_Action_Listener(const Engine::Callback<Action_Info>& callback);
  void Remove_Action_Listener(const Engine::Callback<Action_Info>& callback);

  // Joystick and ticks, while a level plays.
  void On_Joystick(Engine::Vector2 vector);
  void Update_Player_Control();
  void Fixed_Update_Player_Control();
  void On_Pointer_Down(Engine::Vector2) {}
  void On_Drag(Engine::Vector2) {}
  void On_Pointer_Up(Engine::Vector2) {}

  // The player's items, passed through to the collector of the character.
  bool Inventory_Has_Item(Item_Kind kind, int count) override;
  int Item_Count_In_Inventory(Item_Kind kind);
  // Grants items; the collector reports the collect action.
  void Earn_Item(Item_Kind kind, int count);
  // Spends items and refreshes the item indicators whatever the result.
  bool Spend_Item(Item_Kind kind, int count) override;
  // The collector's slots themselves; empty without a collector.
  std::vector<Item_Slot>& Get_Inventory();

  // Unlocks the player's tool of that kind through the character.
  void Unlock_Tool(e_Attack_Tool_Type tool);
  void Play_Animation(Character_Control::e_Character_Animation anim);
  void Play_Cheer_Animation();
  void Play_Intro_Animation(Engine::Callback<> animation_completed_callback);

  // Running_Boots activates the running boots; Golden_Axe the axe's rewarded upgrade.
  void Activate_Powerup(e_Powerup_Type powerup);
  // The axe's upgrade, as its own rewarded button gives it; nothing without an axe.
  void Activate_Golden_Axe_Powerup();
  // The reward of the running-boots offer.
  void Activate_Running_Boots_Powerup() { Activate_Running_Boots_Powerup(false); }
  void Activate_Running_Boots_Powerup(bool keep_countdown);
  // The countdown, on every slow tick.
  void Powerup_Slow_Update(float delta);

  // Wires the character when the level starts playing, and enables input.
  void Init_Player();
  // The broadcast of every action report.
  void Action_Performed(Action_Info info);
  // Raises Holdings_Changed: the item indicators and the coins panel refresh.
  void Update_Indicators();

  // Saves the world position, the world rotation (Euler degrees) and the power-up, this
  // as its own JSON text.
  static void Describe(Engine::Class_Builder<Player_Control>& c);

 protected:
  // A restore can come before the creation hook (the player authored inactive).
  void Before_Restore() override { Find_Own_Parts(); }

 private:
  void Restore_Running_Boots_Powerup(const std::string& text, Engine::Read_Context& context);
  // Finds the movement and character components on the own object, once.
  void Find_Own_Parts();
  ::Item_Collector* Collector();
  Engine::Routine Delay_Show_Running_Boots();
  // Raises Offer_Shown: the running-boots button shows this power-up and its reward.
  void Show_Running_Boots_Button();
  // Whether the HUD shows the running-boots offer (Offer_Shown_Asked).
  bool Offer_Showing();
};
