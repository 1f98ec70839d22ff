// What the screen offers a finger now: the buttons the bot would press, in the order a
// player deals with them: the level's end, announcements, the quest popup, tools,
// rewarded offers, boxes that open for free, then the buttons held to feed a station or
// sell to a merchant. A button is on offer only where a press lands on it (nothing
// covers it there): Game_Face::Press_Point, asked only of the offers the bot gets to,
// since each answer is a hit test of the screen.
#pragma once

#include <string>
#include <vector>

#include "game/face/game_face.h"

struct Screen_Offer {
  Seen_Id Element;    // what the press goes down on
  bool Hold = false;  // an auto-repeat button, held while it is offered
  std::string What;   // for the log
};

struct Offer_Policy {
  bool Rewarded_Ads = false;  // rewarded offers are taken (their advertisements succeed)
  bool Next_Level = false;    // the completed screen's next button is pressed
  // What the target arrow points at: a station is fed and a merchant sold to only when
  // it is the target, since the arrow names what the quest needs.
  Seen_Thing Target;
};

// The buttons that take a press now, the first the most urgent; those without a press
// point are not on offer.
std::vector<Screen_Offer> Screen_Offers(Game_Face& face, const Offer_Policy& policy);
