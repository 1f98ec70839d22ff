#include "app/autoplay/screen_offers.h"

#include <string_view>

#include "app/autoplay/quest_needs.h"

namespace {

class Offers {
 public:
  explicit Offers(const Game_Face& face) : Face_(face) {}

  // `what` and `detail` name the offer in the log.
  void Press(const Button_Seen& button, std::string_view what, std::string_view detail = {}) {
    if (button.Takes_Press) Found.push_back({button.Id, button.Hold, std::string(what).append(detail)});
  }

  std::vector<Screen_Offer> Found;

 private:
  const Game_Face& Face_;
};

// Whether a tool that asks to be taken serves the target: one that works on it when it is
// a living thing (two tools asking in turn would otherwise take turns); for an item to
// pick up, one that takes the hand from no tool at work (a can offered again as water
// comes in must not stop the collector drawing it); any other time, any.
bool Works_On_Target(const Game_Face& face, const Seen_Id& tool, const Seen_Thing& target) {
  if (!tool) return true;
  if (target.Kind != e_Seen_Kind::Living) return target.Kind != e_Seen_Kind::Item || !face.Another_Tool_At_Work(tool);
  return face.Tool_Works_On(tool, target.Id);
}

// Whether the popup's unit belongs to the station that the target is or is a part of.
bool Unit_Of_Target(const Game_Face& face, const Unit_Popup_Seen& popup, const Seen_Thing& target) {
  const Seen_Id station = face.Station_Around(target.Id);
  return popup.Unit && station && popup.Station == station;
}

}  // namespace

std::vector<Screen_Offer> Screen_Offers(Game_Face& face, const Offer_Policy& policy) {
  const Screen_Seen& screen = face.Screen();
  Offers offers(face);
  if (policy.Next_Level) offers.Press(screen.Completed_Button, "next level");
  offers.Press(screen.Failed_Button, "level failed: go on");
  if (!screen.Game_Screen) return std::move(offers.Found);

  offers.Press(screen.Found_Item_Button, "found item");
  offers.Press(screen.Quest_Start, "start quest");
  offers.Press(screen.Quest_Complete, "complete quest");
  offers.Press(screen.Tap_To_Start, "tap to start");
  offers.Press(screen.Next, "next");

  // The rewarded tool first when the advertisements pay; the plain one otherwise.
  for (bool rewarded : {true, false})
    for (const Tool_Button_Seen& tool : screen.Tools)
      if (tool.Rewarded == rewarded && (!rewarded || policy.Rewarded_Ads) && tool.Button.Takes_Press &&
          Works_On_Target(face, tool.Tool, policy.Target))
        offers.Press(tool.Button, rewarded ? "rewarded tool" : "tool");

  if (policy.Rewarded_Ads) {
    offers.Press(screen.Item_Box_Rewarded, "rewarded item box");
    offers.Press(screen.Powerup_Box_Rewarded, "rewarded power-up box");
    for (const Powerup_Button_Seen& powerup : screen.Powerups)
      if (powerup.Rewarded) offers.Press(powerup.Button, "rewarded power-up");
  }
  // A box that opens for free is opened, after the advertisement when that pays more.
  offers.Press(screen.Item_Box_Free, "open the item box");
  offers.Press(screen.Powerup_Box_Free, "open the power-up box");

  if (const auto& inlet = screen.Inlet_Popup; inlet && Unit_Of_Target(face, *inlet, policy.Target))
    if (const std::optional<Station_Seen> station = face.Station(inlet->Station);
        station && Worth_Feeding(face, *station, inlet->Stacked))
      offers.Press(inlet->Add_One, "feed the station");
  if (const auto& worker = screen.Worker_Popup; worker && Unit_Of_Target(face, *worker, policy.Target))
    offers.Press(worker->Add_One, "feed the worker");
  if (const auto& merchant = screen.Merchant_Popup;
      merchant && merchant->Merchant && merchant->Merchant == policy.Target.Id)
    for (const Merchant_Row_Seen& row : merchant->Rows)
      if (face.Quest_Asks_For(row.Kind) == 0 && face.Held(row.Kind) > 0)
        offers.Press(row.Sell, "sell ", row.Kind ? row.Kind->Name : "");
  return std::move(offers.Found);
}
