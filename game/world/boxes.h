// Boxes in the level that give the player something for watching a rewarded
// advertisement: an item box holds a set of items, a power-up box one power-up. Walking
// into one opens its popup; the popup collects the box once the advertisement was
// watched, and the box hands over its contents once and is gone for good. A box with
// `Free_Open` also opens without an advertisement (the quest chain never waits on one);
// the advertisement then gives only what it adds, an item box's `Rewarded_Items`. Each
// box runs its `Opened_Actions` when it is opened, so the level can move on (a quest
// that asks for the box completes); nothing else tells the level that a box was opened.
#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "game/items/collect_set.h"
#include "game/quests/authoring_check.h"
#include "game/quests/game_action.h"
#include "game/save/saveable.h"
#include "game/tools/powerup_config.h"

namespace Engine {
class Animator;
class Particle_System;
}  // namespace Engine

// What the boxes of one class tell the world (World_Channel<Box_Events<Box>>); the box
// popup of that class listens and shows the box.
template <class Box>
struct Box_Events {
  Engine::Listener_List<Box*> Entered;  // the player walked into an unopened box's volume
  Engine::Listener_List<> Left;         // the player left a box's volume
};

class Item_Box : public Saveable, public Authoring_Check {
 public:
  std::vector<Collect_Set> Items;  // given in order
  std::string Open_SFX = "Item_Box_Open";
  std::string Collect_SFX = "Item_Box_Collect";  // 0.28 s after the opening
  // Thrown out of the lid as it opens; may be unset.
  Engine::Ref<Engine::Particle_System> Open_Burst;
  std::vector<Game_Action> Opened_Actions;  // run once, when the box is collected
  bool Free_Open = false;                   // opens without an advertisement too
  std::vector<Collect_Set> Rewarded_Items;  // given besides Items when opened after an advertisement

  bool Collected() const { return Collected_; }
  // Whether the advertisement gives more than opening the box for free.
  bool Rewarded_Gives_More() const { return !Free_Open || !Rewarded_Items.empty(); }
  // The first controller on the box or below it; authored disabled, enabling it opens the lid.
  Engine::Animator* Box_Animator() const;

  void On_Create() override;
  void Check_Authoring(Engine::Read_Context& context) const override;
  void On_Trigger_Enter(Engine::Collider& other) override;
  void On_Trigger_Exit(Engine::Collider& other) override;

  // After a watched advertisement: hands over the items (and the rewarded ones) once,
  // plays the opening and hides the box after it.
  void Collect();
  // The same without an advertisement, and without the rewarded items, when the box
  // opens for free.
  void Open_Free();
  void Open_Box_Animation();

  static void Describe(Engine::Class_Builder<Item_Box>& c);

 private:
  void Open(bool rewarded);
  void Play_Collect_SFX();
  void Hide_Box();
  // The restored flag, once Collected_ is restored: a collected box stays hidden.
  void Restore_Active(bool active);
  bool Collected_ = false;
};

class Powerup_Box : public Saveable, public Authoring_Check {
 public:
  e_Powerup_Type Powerup_Type = e_Powerup_Type::Running_Boots;
  std::string Title_Text = "You found running boots!";
  std::string Desc_Text = "Run faster!";
  std::string Powerup_Image;
  std::string Collect_SFX = "Item_Box_Collect";
  Engine::Ref<Engine::Particle_System> Confetti_Particles;  // may be unset
  std::vector<Game_Action> Opened_Actions;                  // run once, when the box is collected
  bool Free_Open = false;                                   // opens without an advertisement too

  bool Collected() const { return Collected_; }
  // Whether the advertisement gives more than opening the box for free: the power-up is
  // the same either way.
  bool Rewarded_Gives_More() const { return !Free_Open; }

  void On_Create() override;
  void Check_Authoring(Engine::Read_Context& context) const override;
  void On_Trigger_Enter(Engine::Collider& other) override;
  void On_Trigger_Exit(Engine::Collider& other) override;

  // After a watched advertisement: hides the box, gives the power-up once and plays the
  // confetti.
  void Collect();
  // The same without an advertisement, when the box opens for free.
  void Open_Free();
  void Play_Confetti();

  static void Describe(Engine::Class_Builder<Powerup_Box>& c);

 private:
  void Open(bool rewarded);
  bool Collected_ = false;
};
