// The pacing of interstitial advertisements shared by every Ad_Service: no second
// interstitial within the interval of the last one shown, unless forced.
#pragma once

class Interstitial_Pacing {
 public:
  // Whether an interstitial may be shown at game time `now`.
  bool Allows(double now, float interval, bool force) const {
    return force || !Shown_Once_ || now >= Last_Shown_ + interval;
  }
  // Records that one was shown at `now`.
  void Shown(double now) {
    Shown_Once_ = true;
    Last_Shown_ = now;
  }

 private:
  bool Shown_Once_ = false;
  double Last_Shown_ = 0;
};
