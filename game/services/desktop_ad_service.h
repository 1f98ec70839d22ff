// The publisher SDK on the desktop: advertisements are the game's own sponsor cards
// (sponsor_card.h), the settings panel is the game's own popup (settings_panel.h), and
// the game-started and game-finished reports go to the log. Interstitial cards are a
// demo, off unless the run asked for them (--ads demo) or the player's settings turn
// them on; rewarded cards, which the player asks for, always show. One card shows at a time:
// a rewarded request while a card is up fails in the next frame, an interstitial one is
// dropped (its completion still comes).
#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/services/ad_service.h"
#include "game/services/game_config.h"
#include "game/services/interstitial_pacing.h"

namespace Engine {
class World;
}
class Sponsor_Card;
class Settings_Panel;

class Desktop_Ad_Service final : public Ad_Service {
 public:
  // `demo_interstitials`: interstitial cards show whatever the settings say.
  Desktop_Ad_Service(Engine::World& world, Game_Config config, bool demo_interstitials);

  void Show_Rewarded(Engine::Callback<bool> completed) override;
  void Show_Interstitial(Engine::Callback<> completed, float delay, bool force) override;
  float Interstitial_Interval_Seconds() const override { return Config_.Interstitial_Interval_Seconds; }
  bool Is_In_Sample(std::string_view name) const override { return Config_.Is_In_Sample(name); }
  void Game_Started(int level) override;
  void Game_Finished(bool completed, int score) override;
  void Show_Settings_Panel() override;

  // The card on screen, or null.
  Sponsor_Card* Card() const { return Card_.Get(); }
  // The settings panel on screen, or null.
  Settings_Panel* Panel() const { return Panel_.Get(); }

 private:
  Engine::Routine Run_Interstitial(Engine::Callback<> completed, float delay, bool force);

  Engine::World& World_;
  Game_Config Config_;
  Interstitial_Pacing Pacing_;
  bool Demo_Interstitials_ = false;
  Engine::Ref<Sponsor_Card> Card_;
  Engine::Ref<Settings_Panel> Panel_;
};
