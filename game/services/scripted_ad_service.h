// The publisher SDK for tests and headless runs: every advertisement has the outcome
// chosen on the command line (`--ads success|fail|unavailable`), reported in the next
// frame, and the requests are kept in memory for inspection (the newest
// Kept_Service_Events::Kept_Limit of them).
//
// One rewarded advertisement shows at a time: a request while one shows is answered
// false in the next frame ("rewarded_refused").
//
// Recorded kinds: "show_rewarded", "rewarded_refused", "show_interstitial" (the request, with its delay and
// force), "interstitial_shown" (when pacing and availability let it show),
// "game_started", "game_finished", "show_settings_panel".
#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "engine/core/routine.h"
#include "game/services/ad_service.h"
#include "game/services/game_config.h"
#include "game/services/interstitial_pacing.h"
#include "game/services/service_event.h"

namespace Engine {
class World;
}

// What every scripted advertisement does.
enum class e_Ad_Outcome {
  Success,     // watched to the end
  Fail,        // shown and closed early
  Unavailable  // none to show
};

class Scripted_Ad_Service final : public Ad_Service {
 public:
  Scripted_Ad_Service(Engine::World& world, e_Ad_Outcome outcome, Game_Config config);

  // The outcome named on the command line ("success", "fail", "unavailable"), if any.
  static std::optional<e_Ad_Outcome> Parse_Outcome(std::string_view mode);

  void Show_Rewarded(Engine::Callback<bool> completed) override;
  void Show_Interstitial(Engine::Callback<> completed, float delay, bool force) override;
  float Interstitial_Interval_Seconds() const override { return Config_.Interstitial_Interval_Seconds; }
  bool Is_In_Sample(std::string_view name) const override { return Config_.Is_In_Sample(name); }
  void Game_Started(int level) override;
  void Game_Finished(bool completed, int score) override;
  void Show_Settings_Panel() override;

  // The requests kept so far, oldest first.
  const std::deque<Service_Event>& Events() const { return Events_.All(); }
  // How many kept events are of `kind`.
  int Count(std::string_view kind) const;

 private:
  Engine::Routine Run_Interstitial(Engine::Callback<> completed, float delay, bool force);

  Engine::World& World_;
  e_Ad_Outcome Outcome_;
  Game_Config Config_;
  Interstitial_Pacing Pacing_;
  Kept_Service_Events Events_;
  bool Rewarded_Showing_ = false;  // a rewarded advertisement has not answered yet
};
