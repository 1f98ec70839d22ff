// The row of item tiles on the game screen: one tile per item kind with its icon and
// the number the player carries, visible only for kinds the player holds, except coins,
// which the game screen's coins panel counts. The tiles are
// made once, in the creation hook; the authored Item_Order kinds lead the row in that
// order and the others follow in value order.
#pragma once

#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/items/item_type.h"

// One tile.
class Item_Indicator : public Engine::Component {
 public:
  Item_Kind Item_Type = nullptr;  // set when the tile is made
  Engine::Ref<Engine::Image> Item_Icon;
  Engine::Ref<Engine::Text> Item_Count;
  int Shown_Count = 0;  // the number on the tile now

  static void Describe(Engine::Class_Builder<Item_Indicator>& c) {
    c.Field("Item_Icon", &Item_Indicator::Item_Icon).Field("Item_Count", &Item_Indicator::Item_Count);
  }
};

class Item_Indicator_Control : public Engine::Component {
 public:
  Engine::Template_Ref Item_Indicator_Prefab;                // one tile, carrying an Item_Indicator
  std::vector<Engine::Ref<Item_Indicator>> Item_Indicators;  // one per kind, in value order
  std::vector<e_Item_Type> Item_Order;                       // the kinds that lead the row

  void On_Create() override { Build_Indicators(); }
  // Refreshes on each change of the player's holdings (Player_Events); the game screen
  // subscribes it.
  void Subscribe();
  void Build_Indicators();
  // Shows the player's count of every kind it holds but coins; hides the others. A tile whose count
  // grows bumps, so every pickup answers on the screen.
  void Update_Indicators();

  static constexpr float Bump_Scale = 0.25f;   // how far a tile swells on a pickup
  static constexpr float Bump_Seconds = 0.3f;  // and for how long

  static void Describe(Engine::Class_Builder<Item_Indicator_Control>& c) {
    c.Field("Item_Indicator_Prefab", &Item_Indicator_Control::Item_Indicator_Prefab)
        .Field("Item_Order", &Item_Indicator_Control::Item_Order)
        .Operation<&Item_Indicator_Control::Update_Indicators>("Update_Indicators");
  }

 private:
  void Bump(Engine::Scene_Object& tile);
};
