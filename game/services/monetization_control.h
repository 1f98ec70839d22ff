// The monetization control: the game's door to advertisements. It asks the world's
// Ad_Service (game/services/ad_service.h) and applies the game's rules: a rewarded
// advertisement grants its reward only when watched to the end, and no interstitial
// is offered within the service's interval after a rewarded one was watched.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

class Ad_Service;

class Monetization_Control : public Engine::Component {
 public:
  // The reward of the rewarded advertisement asked for last.
  Engine::Callback<> Rewarded_Watch_Callback;
  // Game time at which a rewarded advertisement was last watched to the end.
  double Last_RV_Watch_Time = 0;

  // Shows a rewarded advertisement; `callback` (replacing any earlier one) is invoked
  // when it has been watched to the end, never when it failed or was closed. Returns
  // false, and shows nothing, when no publisher is there.
  bool Show_Rewarded(Engine::Callback<> callback);
  // Whether a rewarded request waits for its advertisement's answer.
  bool Rewarded_Pending() const { return Rewarded_Pending_; }
  // Offers an interstitial advertisement, unless a rewarded one was watched within the
  // service's interstitial interval.
  void Show_Interstitial();
  // Opens the publisher's settings panel (sound, haptics, progress).
  void Show_Settings_Panel();

  static void Describe(Engine::Class_Builder<Monetization_Control>& c);

 private:
  void On_Rewarded_Completed(bool watched);
  Ad_Service* Service() const;

  bool Rewarded_Pending_ = false;
};
