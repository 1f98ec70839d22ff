// The publisher SDK behind a small interface: advertisements, the A/B sample, the
// game-started and game-finished reports, and the publisher's settings panel.
//
// Completions always arrive on the main thread in a later frame (from a routine or a UI
// callback), never inside the request itself, so a caller may ask and then set up.
#pragma once

#include <string_view>

#include "engine/core/callback.h"

class Ad_Service {
 public:
  virtual ~Ad_Service() = default;

  // Shows a rewarded advertisement; `completed` gets true when it was watched to the
  // end, false when it was closed early or none could be shown. Every request is
  // answered exactly once; one asked while another is showing is answered false and
  // leaves the one showing alone.
  virtual void Show_Rewarded(Engine::Callback<bool> completed) = 0;
  // Shows an interstitial advertisement after `delay` seconds (negative: at once),
  // unless one was shown within Interstitial_Interval_Seconds and `force` is false; `completed`
  // is called once the interstitial is over or was not shown.
  virtual void Show_Interstitial(Engine::Callback<> completed, float delay, bool force) = 0;
  // Seconds that must pass between two interstitials.
  virtual float Interstitial_Interval_Seconds() const = 0;
  // Whether the player is in the A/B sample `name`.
  virtual bool Is_In_Sample(std::string_view name) const = 0;
  // Reports that level (or quest) `level` has started.
  virtual void Game_Started(int level) = 0;
  // Reports that the level or quest started last has finished.
  virtual void Game_Finished(bool completed, int score) = 0;
  // Opens the settings panel.
  virtual void Show_Settings_Panel() = 0;
};
