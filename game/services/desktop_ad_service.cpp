/*
 * Puts sponsor cards on screen for the game's ad requests and answers each request through its
 * completion callback. Both kinds of card share Card_, which must read empty before another goes
 * up. A rewarded request is decided at once, while an interstitial one becomes a routine that
 * waits first and decides afterwards.
 */
#include "game/services/desktop_ad_service.h"

#include "engine/core/world.h"
#include "game/services/service_host.h"
#include "game/services/settings_panel.h"
#include "game/services/sponsor_card.h"
#include "game/services/user_settings.h"

Desktop_Ad_Service::Desktop_Ad_Service(Engine::World& world, Game_Config config, bool demo_interstitials)
    : World_(world), Config_(std::move(config)), Demo_Interstitials_(demo_interstitials) {}

void Desktop_Ad_Service::Show_Rewarded(Engine::Callback<bool> completed) {
  if (Card_) {
    // Deferred by a frame so that the caller does not get its answer from inside its own call.
    Service_Host::Of(World_).Call_Next_Frame(std::move(completed), false);
    return;
  }
  Card_ = &Sponsor_Card::Show(World_, Sponsor_Card::e_Kind::Rewarded, std::move(completed));
}

void Desktop_Ad_Service::Show_Interstitial(Engine::Callback<> completed, float delay, bool force) {
  Service_Host::Of(World_).Start_Routine(Run_Interstitial(std::move(completed), delay, force));
}

Engine::Routine Desktop_Ad_Service::Run_Interstitial(Engine::Callback<> completed, float delay, bool force) {
  // Even without a delay one frame passes, so the completion cannot run before Show_Interstitial
  // returns.
  if (delay > 0) co_await Engine::Wait_Seconds(delay);
  else co_await Engine::Next_Frame{};
  // Read when due, so that the settings' switch takes effect at once.
  const bool wanted = Demo_Interstitials_ || User_Settings::Demo_Interstitials_On(World_);
  // A forced request skips only the interval, not the setting or a card already up. With an
  // interval of 30 and the last card shown at 100, a request at 129 is dropped and one at 130
  // passes.
  if (!wanted || Card_ || !Pacing_.Allows(World_.Time(), Config_.Interstitial_Interval_Seconds, force)) {
    completed();
    co_return;
  }
  Pacing_.Shown(World_.Time());
  Card_ = &Sponsor_Card::Show(World_, Sponsor_Card::e_Kind::Interstitial,
                              Engine::Callback<bool>::From_Function([completed](bool) { completed(); }));
}

void Desktop_Ad_Service::Game_Started(int level) {
  World_.Log().Info("Publisher: game started, level " + std::to_string(level));
}

void Desktop_Ad_Service::Game_Finished(bool completed, int score) {
  World_.Log().Info(std::string("Publisher: game finished, ") + (completed ? "completed" : "not completed") +
                    ", score " + std::to_string(score));
}

void Desktop_Ad_Service::Show_Settings_Panel() {
  if (!Panel_) Panel_ = &Settings_Panel::Show(World_);
}
