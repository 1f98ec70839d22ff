/*
 * Passes the game's advertisement requests to the world's Ad_Service, looked up afresh on each
 * call, and does nothing when there is none. On_Rewarded_Completed closes the loop that
 * Show_Rewarded opens, and the time it stores holds back later interstitials.
 */
#include "game/services/monetization_control.h"

#include "engine/core/world.h"
#include "game/services/ad_service.h"

void Monetization_Control::Describe(Engine::Class_Builder<Monetization_Control>& c) {
  c.Field("Rewarded_Watch_Callback", &Monetization_Control::Rewarded_Watch_Callback)
      .Field("Last_RV_Watch_Time", &Monetization_Control::Last_RV_Watch_Time)
      .Operation<&Monetization_Control::Show_Interstitial>("Show_Interstitial")
      .Operation<&Monetization_Control::Show_Settings_Panel>("Show_Settings_Panel");
}

bool Monetization_Control::Show_Rewarded(Engine::Callback<> callback) {
  Ad_Service* service = Service();
  if (!service) return false;
  // The reward and the pending flag are set before the service is called, so they are in place
  // whenever the answer comes.
  Rewarded_Watch_Callback = std::move(callback);
  Rewarded_Pending_ = true;
  service->Show_Rewarded(Engine::Bind<&Monetization_Control::On_Rewarded_Completed>(this));
  return true;
}

void Monetization_Control::On_Rewarded_Completed(bool watched) {
  Rewarded_Pending_ = false;
  if (!watched) return;
  if (Rewarded_Watch_Callback) Rewarded_Watch_Callback();
  Last_RV_Watch_Time = World().Time();
}

void Monetization_Control::Show_Interstitial() {
  Ad_Service* service = Service();
  if (!service) return;
  // With an interval of 30 and a rewarded advertisement watched at 100, a call at 129 returns here
  // and one at 130 goes on.
  if (World().Time() < Last_RV_Watch_Time + service->Interstitial_Interval()) return;
  service->Show_Interstitial(Engine::Callback<>(), -1, false);
}

void Monetization_Control::Show_Settings_Panel() {
  if (Ad_Service* service = Service()) service->Show_Settings_Panel();
}

Ad_Service* Monetization_Control::Service() const { return World().Service<Ad_Service>(); }
