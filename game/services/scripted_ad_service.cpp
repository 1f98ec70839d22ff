/*
 * Stands in for an advertisement publisher: requests are recorded as events, and advertisements
 * are answered through Service_Host in a later frame, not inside the call. The fixed outcome
 * decides the answer. Rewarded_Showing_ holds rewarded requests to one at a time, while
 * interstitials run as a routine that asks Pacing_ first.
 */
#include "game/services/scripted_ad_service.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/services/service_host.h"

Scripted_Ad_Service::Scripted_Ad_Service(Engine::World& world, e_Ad_Outcome outcome, Game_Config config)
    : World_(world), Outcome_(outcome), Config_(std::move(config)) {}

std::optional<e_Ad_Outcome> Scripted_Ad_Service::Parse_Outcome(std::string_view mode) {
  if (mode == "success") return e_Ad_Outcome::Success;
  if (mode == "fail") return e_Ad_Outcome::Fail;
  if (mode == "unavailable") return e_Ad_Outcome::Unavailable;
  return std::nullopt;
}

// Counts kept events only: after 1200 of one kind, the answer is 1000.
int Scripted_Ad_Service::Count(std::string_view kind) const {
  return static_cast<int>(std::count_if(Events_.All().begin(), Events_.All().end(),
                                        [kind](const Service_Event& e) { return e.Kind == kind; }));
}

void Scripted_Ad_Service::Show_Rewarded(Engine::Callback<bool> completed) {
  if (Rewarded_Showing_) {
    Events_.Add({"rewarded_refused"});
    // Rewarded_Showing_ stays set here, for the first request is still unanswered.
    Service_Host::Of(World_).Call_Next_Frame(std::move(completed), false);
    return;
  }
  Events_.Add({"show_rewarded"});
  Rewarded_Showing_ = true;
  auto answer = Engine::Callback<bool>::From_Function([this, completed = std::move(completed)](bool watched) {
    // Cleared before the call, so the callback may ask for the next advertisement at once.
    Rewarded_Showing_ = false;
    completed(watched);
  });
  Service_Host::Of(World_).Call_Next_Frame(std::move(answer), Outcome_ == e_Ad_Outcome::Success);
}

void Scripted_Ad_Service::Show_Interstitial(Engine::Callback<> completed, float delay, bool force) {
  Events_.Add({"show_interstitial", {{"delay", delay}, {"force", force}}});
  Service_Host::Of(World_).Start_Routine(Run_Interstitial(std::move(completed), delay, force));
}

void Scripted_Ad_Service::Game_Started(int level) { Events_.Add({"game_started", {{"level", level}}}); }

void Scripted_Ad_Service::Game_Finished(bool completed, int score) {
  Events_.Add({"game_finished", {{"completed", completed}, {"score", score}}});
}

void Scripted_Ad_Service::Show_Settings_Panel() { Events_.Add({"show_settings_panel"}); }

Engine::Routine Scripted_Ad_Service::Run_Interstitial(Engine::Callback<> completed, float delay, bool force) {
  if (delay > 0) co_await Engine::Wait_Seconds(delay);
  else co_await Engine::Next_Frame{};
  // Fail still shows an interstitial; only Unavailable prevents it. Pacing is told just of those
  // shown, so a refused one does not push back the next.
  if (Outcome_ != e_Ad_Outcome::Unavailable &&
      Pacing_.Allows(World_.Time(), Config_.Interstitial_Interval_Seconds, force)) {
    Pacing_.Shown(World_.Time());
    Events_.Add({"interstitial_shown"});
  }
  // Called whether or not anything was shown, so a caller that waits can go on.
  completed();
}
