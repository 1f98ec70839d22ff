// A message for the player over the game, in plain words, with an OK button that takes
// it away: what the game must tell once (a save it will not write over). Drawn with the
// engine's UI model, as the sponsor cards are.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace Engine {
class World;
}

class Notice_Card : public Engine::Component {
 public:
  // Puts a card with `message` over the game.
  static Notice_Card& Show(Engine::World& world, std::string message);
  // Takes the card away, as its OK button does.
  void Close();
};
