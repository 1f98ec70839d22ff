/*
 * Passes the game's advertisement requests to the world's Ad_Service and guards the reward.
 * Show_Rewarded numbers a request and stores its reward; the service's answer brings that number
 * back to On_Rewarded_Completed, which pays at most once and stamps the watch time.
 * Show_Interstitial reads that stamp to keep its distance.
 */
#include "game/services/monetization_control.h"

#include <utility>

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
  // A second request is refused while one waits, since storing its callback would drop the reward
  // the first may still owe.
  if (!service || Rewarded_Pending()) {
    World().Log().Info(std::string("Rewarded advertisement not available: ") +
                       (service ? "another request is pending." : "no publisher."));
    return false;
  }
  uint64_t id = ++Last_Rewarded_Id_;
  // Set before the service is called, so the answer finds its number in place however soon it
  // comes.
  Pending_Rewarded_Id_ = id;
  Rewarded_Watch_Callback = std::move(callback);
  // The answer may outlive this control; the reference then gives null and the answer is dropped.
  Engine::Ref<Monetization_Control> self(this);
  service->Show_Rewarded(Engine::Callback<bool>::From_Function([self, id](bool watched) {
    if (Monetization_Control* control = self.Get()) control->On_Rewarded_Completed(id, watched);
  }));
  return true;
}

void Monetization_Control::On_Rewarded_Completed(uint64_t request_id, bool watched) {
  if (request_id != Pending_Rewarded_Id_) return;  // repeated, or for a request long answered
  Pending_Rewarded_Id_ = 0;
  // Taken before it is granted, so nothing that happens in the grant can grant it again.
  Engine::Callback<> reward = std::exchange(Rewarded_Watch_Callback, {});
  if (!watched) return;
  if (reward) reward();
  Last_RV_Watch_Time = World().Time();
}

void Monetization_Control::Show_Interstitial() {
  Ad_Service* service = Service();
  if (!service) return;
  // Watched at 100 with an interval of 30, interstitials are held back until 130.
  if (World().Time() < Last_RV_Watch_Time + service->Interstitial_Interval_Seconds()) return;
  service->Show_Interstitial(Engine::Callback<>(), -1, false);
}

void Monetization_Control::Show_Settings_Panel() {
  if (Ad_Service* service = Service()) service->Show_Settings_Panel();
}

Ad_Service* Monetization_Control::Service() const { return World().Service<Ad_Service>(); }
