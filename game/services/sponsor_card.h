// The desktop's advertisement: a full-screen sponsor card over the game with a
// countdown and a close button, drawn with the engine's UI model.
//
// A rewarded card may be closed at any time; running its whole countdown is a watched
// advertisement, closing it before is not. An interstitial card may be closed once
// Skippable_After_Seconds have passed, and ends by itself after its countdown.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

class Sponsor_Card : public Engine::Component {
 public:
  enum class e_Kind { Rewarded, Interstitial };

  // Seconds a card runs.
  static constexpr int Length_Seconds = 5;
  // Seconds before an interstitial card may be closed.
  static constexpr int Skippable_After_Seconds = 2;

  // Puts a card over the game; `finished` gets true when it ran its whole countdown and
  // false when it was closed before, from the routine or the button's click.
  static Sponsor_Card& Show(Engine::World& world, e_Kind kind, Engine::Callback<bool> finished);

  // The card's close button.
  Engine::Button& Close_Button() const { return *Close_Button_.Get(); }
  // Ends the card now, as its close button does.
  void Close();
  // A card taken away by anything else (its scene unloaded) still answers, as closed.
  void On_Destroy() override;

 private:
  Engine::Routine Count_Down();
  // Shows the seconds left and, for an interstitial, lets the close button work.
  void Show_Time_Left(int seconds_left);
  void Finish(bool watched);

  e_Kind Kind_ = e_Kind::Rewarded;
  Engine::Callback<bool> Finished_;
  Engine::Ref<Engine::Button> Close_Button_;
  Engine::Ref<Engine::Text> Countdown_;
  Engine::Ref<Engine::Text> Close_Label_;
  bool Done_ = false;
};
