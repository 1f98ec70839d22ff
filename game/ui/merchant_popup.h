// The merchant popup of the game screen: one row per price entry of the merchant shown
// (the item's icon, its price and a sell button), refreshed after each of its own sales.
#pragma once

#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "game/items/action_info.h"
#include "game/items/item_type.h"

namespace Engine {
class Image;
class Text;
class Layout_Group;
}  // namespace Engine
class Merchant;
class Auto_Repeat_Button;

class Merchant_List_Item : public Engine::Component {
 public:
  Engine::Ref<Engine::Image> Item_Icon;
  Engine::Ref<Engine::Text> Item_Price;
  Engine::Ref<Auto_Repeat_Button> Sell_Button;  // its action is bound to Sell_Clicked in the row template
  Item_Kind Item_Type = nullptr;

  // Fills the row and lays it out again on a later frame, once it is in place.
  void Init(Item_Kind kind, int price, Engine::Callback<Item_Kind> callback);
  void Set_Button_Enabled(bool enabled);
  // Sells one of the row's kind and punches the icon; held, the button sells on and on.
  void Sell_Clicked();

  static void Describe(Engine::Class_Builder<Merchant_List_Item>& c);

 private:
  void Refresh_Layout();

  Engine::Callback<Item_Kind> Sell_Clicked_Callback;
  Engine::Ref<Engine::Scene_Object> Icon_Parent;
  Engine::Ref<Engine::Layout_Group> Layout_Group_01;
};

class Merchant_Popup : public Engine::Component {
 public:
  Engine::Template_Ref Merchant_List_Item_Prefab;  // one row

  // Listens to the world's merchants (Merchant_Events): one entered is shown, one closed
  // is hidden. The game screen subscribes its popup.
  void Subscribe();
  // Shows the merchant's rows and moves the camera to the quest view.
  void Show(::Merchant* merchant);
  // Closes the popup unless it shows another merchant than `merchant` (null: any).
  void Hide(::Merchant* merchant);
  void Sell_Item_Clicked(Item_Kind kind);

  ::Merchant* Shown_Merchant() const { return Merchant_.Get(); }
  const std::vector<Engine::Ref<Merchant_List_Item>>& Rows() const { return List_Items; }

  void On_Destroy() override;

  static void Describe(Engine::Class_Builder<Merchant_Popup>& c) {
    c.Field("Merchant_List_Item_Prefab", &Merchant_Popup::Merchant_List_Item_Prefab);
  }

 private:
  void Build_Popup();
  void Update_Popup();
  // While shown, the rows follow what the player holds: an item picked up with the
  // popup open can be sold at once.
  void On_Player_Action(Action_Info info);
  void Listen_To_Player(bool listen);

  Engine::Ref<::Merchant> Merchant_;
  std::vector<Engine::Ref<Merchant_List_Item>> List_Items;
};
