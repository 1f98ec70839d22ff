/*
 * Shows a sponsor card that counts down its seconds and reports once, through the callback,
 * whether it was watched to the end. Count_Down rewrites the labels every second and finishes with
 * true; Close finishes with false, and so does losing the card's object from outside. Done_ is
 * shared by these ways out, so the first one answers and later ones do nothing.
 */
#include "game/services/sponsor_card.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/translations.h"
#include "game/services/card_ui.h"

namespace {

constexpr Engine::Color Card_Color{0.16f, 0.22f, 0.34f, 1};

}  // namespace

Sponsor_Card& Sponsor_Card::Show(Engine::World& world, e_Kind kind, Engine::Callback<bool> finished) {
  Engine::Scene_Object& root = Card_Ui::Overlay(world, "Sponsor_Card");
  auto& card = root.Add_Component<Sponsor_Card>();
  card.Kind_ = kind;
  card.Finished_ = std::move(finished);

  Engine::Scene_Object& panel = Card_Ui::Box(root, "Panel", {{0.08f, 0.25f}, {0.92f, 0.75f}}, Card_Color);
  Card_Ui::Label(panel, "Title", "A word from our sponsor", 72, {{0.05f, 0.7f}, {0.95f, 0.9f}});
  Card_Ui::Label(panel, "Message",
                 kind == e_Kind::Rewarded ? "Stay to the end for your reward." : "The game goes on in a moment.", 48,
                 {{0.05f, 0.5f}, {0.95f, 0.65f}});
  card.Countdown_ = &Card_Ui::Label(panel, "Countdown", "", 64, {{0.05f, 0.3f}, {0.95f, 0.45f}});
  Engine::Button& close = Card_Ui::Button(panel, "Close", "Close", {{0.3f, 0.06f}, {0.7f, 0.2f}},
                                          Engine::Bind<&Sponsor_Card::Close>(&card));
  close.Back_Button = true;
  card.Close_Button_ = &close;
  card.Close_Label_ = close.Object().Find_Child("Label")->Get_Component<Engine::Text>();
  // Started last, since the countdown uses the label and button references set above.
  card.Start_Routine(card.Count_Down());
  return card;
}

void Sponsor_Card::Close() { Finish(false); }

Engine::Routine Sponsor_Card::Count_Down() {
  for (int left = Length_Seconds; left > 0; --left) {
    Show_Time_Left(left);
    co_await Engine::Wait_Seconds(1);
  }
  Finish(true);
}

void Sponsor_Card::Show_Time_Left(int seconds_left) {
  const std::string seconds = std::to_string(seconds_left);
  // A rewarded card leaves its Close button usable throughout; closing early simply answers false.
  if (Kind_ == e_Kind::Rewarded) {
    Countdown_->Text = Engine::Translations::Format(World(), "Reward in {} s", seconds);
    return;
  }
  // If the length were 10 and skipping allowed after 4, 10 seconds left would show "Close in 4",
  // and at 6 left the button would open.
  const int skip_in = seconds_left - (Length_Seconds - Skippable_After_Seconds);
  Close_Button_->Interactable = skip_in <= 0;
  Close_Label_->Text =
      skip_in <= 0 ? "Close" : Engine::Translations::Format(World(), "Close in {}", std::to_string(skip_in));
  Countdown_->Text = Engine::Translations::Format(World(), "{} s", seconds);
}

void Sponsor_Card::Finish(bool watched) {
  if (Done_) return;
  // Set before Destroy, so that On_Destroy finds the card answered and does not report false as
  // well.
  Done_ = true;
  World().Destroy(Object());
  Engine::Callback<bool> finished = Finished_;
  finished(watched);
}

// Covers a card removed without Finish, as when its scene is unloaded: the asker still gets an
// answer.
void Sponsor_Card::On_Destroy() {
  // When the whole world goes, whoever asked is going too.
  if (Done_ || World().Tearing_Down()) return;
  Done_ = true;
  Engine::Callback<bool> finished = Finished_;
  finished(false);
}
