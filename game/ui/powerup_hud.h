// The power-up panel of the game screen: the running-boots button, which offers the
// boots for a rewarded advertisement and shows their remaining time while they run,
// and the golden-axe gauge, which shows the remaining time of a tool's rewarded upgrade.
//
// The player controller decides when the button shows, hides and updates, and a tool
// with a golden-axe upgrade when the gauge shows, counts and hides; both raise it on
// their world channels (Player_Events, Tool_Upgrade_Events), which the panel
// (Powerup_Info_Popup::Subscribe) passes on to its two widgets.
//
// A rewarded offer is bound to its own request: the reward chosen when the player
// tapped is granted when that advertisement succeeds, even if the offer was hidden or
// changed meanwhile, and an offer is not taken away while its advertisement is pending.
#pragma once

#include <string>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/tools/powerup_config.h"
#include "game/ui/pop_animation.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine
class Attack_Tool;

// The running-boots button.
class Powerup_Button : public Engine::Component {
 public:
  Engine::Ref<Engine::Image> Fill_Image;         // remaining-time gauge
  Engine::Ref<Engine::Image> Tool_Image;         // static artwork
  Engine::Ref<Engine::Image> Item_Image;         // static artwork
  Engine::Ref<Engine::Image> RV_Image;           // the badge of a rewarded offer
  Engine::Ref<Engine::Button> Button;            // the tappable part
  std::string Collect_SFX = "Item_Box_Collect";  // played when the reward is granted
  // The power-up shown, owned by the player controller; null while hidden.
  const Powerup_Config* Powerup = nullptr;
  Engine::Callback<> Button_Click_Callback;  // the reward of the current offer

  // Shows the button for `powerup`; a shown button only takes the new state.
  void Show_Button(const Powerup_Config& powerup, Engine::Callback<> callback);
  // Forgets the power-up and the reward, then pops out.
  void Hide_Button();
  // Hides an offer (no power-up running) unless its advertisement is pending.
  void Hide_Button_If_Inactive();
  // Whether the button's own object is active.
  bool Is_Button_Active() const;
  // Sets `shown` when the button shows (the player's question, Offer_Shown_Asked).
  void Tell_Shown(bool& shown) { shown = shown || Is_Button_Active(); }
  // Shows the remaining time; at its end the offer becomes tappable again.
  void Powerup_Update();
  // The tap: a 5 s lock, and a rewarded advertisement whose success grants the reward
  // chosen now.
  void Button_Clicked();
  // Grants `reward` after its advertisement succeeded: the reward, the analytics
  // report, the sound, and the button's states.
  void Collect_Reward(const Engine::Callback<>& reward);
  // Whether this button's advertisement is still waiting for its answer.
  bool Ad_Pending();

  static void Describe(Engine::Class_Builder<Powerup_Button>& c);

 private:
  void Update_Button_Active();
  void Set_Tappable(bool tappable);
  Engine::Routine Disable_Button_Temporary();

  Pop_Animation Pop_;
  bool Awaiting_Reward_ = false;  // a request of ours was accepted and not yet rewarded
};

// The golden-axe gauge: display only.
class Powerup_Indicator : public Engine::Component {
 public:
  Engine::Ref<Engine::Image> Fill_Image;  // remaining-time gauge
  Engine::Ref<Engine::Image> Tool_Image;  // static artwork

  void Show_Indicator();
  // `ratio`: the upgrade's countdown / timeout, 0..1.
  void Update_Indicator(float ratio);
  void Hide_Indicator();

  static void Describe(Engine::Class_Builder<Powerup_Indicator>& c);

 private:
  Pop_Animation Pop_;
};

// Holds the two widgets; the game screen refers to it.
class Powerup_Info_Popup : public Engine::Component {
 public:
  Engine::Ref<Powerup_Indicator> Golden_Axe_Indicator;
  Engine::Ref<Powerup_Button> Running_Boots_Button;

  // Listens to the player's offer (Player_Events) for the button and to the tools'
  // upgrades (Tool_Upgrade_Events) for the gauge; the game screen subscribes it.
  void Subscribe();
  // The gauge that shows `tool`'s upgrade: the golden axe's for a Golden_Axe tool.
  void Upgrade_Started(Attack_Tool& tool);
  void Upgrade_Counted(Attack_Tool& tool);
  void Upgrade_Ended(Attack_Tool& tool);

  static void Describe(Engine::Class_Builder<Powerup_Info_Popup>& c) {
    c.Field("Golden_Axe_Indicator", &Powerup_Info_Popup::Golden_Axe_Indicator)
        .Field("Running_Boots_Button", &Powerup_Info_Popup::Running_Boots_Button);
  }

 private:
  Powerup_Indicator* Gauge_For(const Attack_Tool& tool) const;
};
