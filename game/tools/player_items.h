// The player's items as the tools meet them: the watering can spends water from them.
// The player controller (game/player) is the one kind; the tools are carried by the
// player, so a tool finds it above itself (Of).
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "game/items/item_type.h"

class Player_Items {
 public:
  virtual bool Inventory_Has_Item(Item_Kind kind, int count) = 0;
  // Spends when the player holds enough; returns whether it did.
  virtual bool Spend_Item(Item_Kind kind, int count) = 0;

  // The items of the player that carries `tool`, or null.
  static Player_Items* Of(const Engine::Component& tool) {
    return tool.Object().Get_Component_In_Parent<Player_Items>(true);
  }

 protected:
  ~Player_Items() = default;
};
