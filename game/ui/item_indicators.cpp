/*
 * Makes one tile per item kind from a template, moves the authored kinds to the front of the row,
 * then keeps every tile's number and visibility in step with the player's inventory. Tiles start
 * hidden and are matched to inventory slots by kind. The tiles have to be built before a refresh
 * can show anything, because the refresh only walks those already made.
 */
#include "game/ui/item_indicators.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/items/item.h"
#include "game/player/player_control.h"
#include "game/services/kelvar.h"
#include "game/util/world_channel.h"

void Item_Indicator_Control::Build_Indicators() {
  for (int value = 0; value < Item_Type_Count; ++value) {
    auto type = static_cast<e_Item_Type>(value);
    Engine::Scene_Object* tile = World().Instantiate(Item_Indicator_Prefab.Name, &Object());
    Item_Indicator* indicator = tile ? tile->Get_Component<Item_Indicator>() : nullptr;
    if (!indicator) {
      // A wrong template leaves no half-made tile behind.
      if (tile) World().Destroy(*tile);
      continue;
    }
    indicator->Item_Type = Item::Get_Item_Type(type);
    if (Engine::Image* icon = indicator->Item_Icon.Get()) icon->Sprite = Item::Get_Item_Icon(type);
    Item_Indicators.emplace_back(indicator);
    tile->Set_Active(false);
  }
  // Placing the kinds at index 0, 1 and so on keeps those already placed in front: with the order
  // C, B, a row A B C becomes C A B, then C B A.
  for (size_t k = 0; k < Item_Order.size(); ++k) {
    Item_Kind kind = Item::Get_Item_Type(Item_Order[k]);
    for (const Engine::Ref<Item_Indicator>& tile : Item_Indicators)
      if (tile && tile->Item_Type == kind) {
        tile->Object().Set_Sibling_Index(k);
        break;
      }
  }
}

void Item_Indicator_Control::Bump(Engine::Scene_Object& tile) {
  Engine::Tween_Manager& tweens = Engine::Tween_Manager::Of(World());
  // A bump still under way restarts from the tile's own size, never from a swollen one.
  tweens.Kill_Tweens_Of(tile, true);
  tweens.Punch_Scale(tile, {Bump_Scale, Bump_Scale, 0}, Bump_Seconds, 6);
}

void Item_Indicator_Control::Subscribe() {
  Listen_Afresh(World_Channel<Player_Events>(World()).Holdings_Changed,
                Engine::Bind<&Item_Indicator_Control::Update_Indicators>(this));
}

void Item_Indicator_Control::Update_Indicators() {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  const Item_Kind coins = Item::Get_Item_Type(e_Item_Type::Coin_Item);
  for (const Engine::Ref<Item_Indicator>& tile : Item_Indicators) {
    if (!tile) continue;
    int count = 0;
    if (player)
      for (const Item_Slot& slot : player->Get_Inventory())
        if (slot.Item_Type == tile->Item_Type) {
          count = slot.Count;
          break;
        }
    if (Engine::Text* text = tile->Item_Count.Get()) text->Text = std::to_string(count);
    // Worked out before the stored number and the visibility change: going from 2 to 3 on a
    // visible tile bumps it, while going from 0 to 1 finds it hidden and only shows it.
    const bool grew = count > tile->Shown_Count && tile->Object().Active_Self();
    tile->Shown_Count = count;
    // The coins panel shows the coins: the row never shows a second coin count.
    tile->Object().Set_Active(count != 0 && tile->Item_Type != coins);
    if (grew) Bump(tile->Object());
  }
}
