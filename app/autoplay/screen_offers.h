// What the screen offers a finger now: the buttons the bot would press, each with a point
// where a press lands on it (nothing covers it there), in the order a player deals with
// them: the level's end, announcements, the quest popup, tools, rewarded offers, boxes
// that open for free, then the buttons held to feed a station or sell to a merchant.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Engine {
class Component;
class Scene_Object;
class World;
}  // namespace Engine

struct Screen_Offer {
  Engine::Scene_Object* Element = nullptr;  // what the press goes down on
  Engine::Vector2 Point;                    // screen pixels, x right, y up
  bool Hold = false;                        // an auto-repeat button, held while it is offered
  std::string What;                         // for the log
};

struct Offer_Policy {
  bool Rewarded_Ads = false;  // rewarded offers are taken (their advertisements succeed)
  bool Next_Level = false;    // the completed screen's next button is pressed
  // What the target arrow points at: a station is fed and a merchant sold to only when
  // it is the target, since the arrow names what the quest needs.
  const Engine::Component* Target = nullptr;
};

// A point of `object`'s screen rectangle where a press reaches it (or what it holds);
// false when the element is hidden or covered everywhere tried.
bool Press_Point(Engine::World& world, Engine::Scene_Object& object, Engine::Vector2& point);

// The buttons on offer now, the first the most urgent.
std::vector<Screen_Offer> Screen_Offers(Engine::World& world, const Offer_Policy& policy);

// Whether the level's completed screen shows.
bool Level_Completed_Showing();
