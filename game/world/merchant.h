// A merchant buys items for coins: walking into its volume opens the merchant popup
// with one row per kind it buys; each sale takes one item from the player's collector,
// grants the price as coin items, and flies the item in and a coin back for show.
#pragma once

#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "game/items/item.h"
#include "game/save/saveable.h"

struct Item_Price {
  e_Item_Type Item_Type = e_Item_Type::Wood_Item;
  int Price = 0;  // coins paid for one sale

  Item_Kind Type() const { return Item::Get_Item_Type(Item_Type); }

  static void Describe(Engine::Record_Builder<Item_Price>& r) {
    r.Field("Item_Type", &Item_Price::Item_Type).Field("Price", &Item_Price::Price);
  }
};

class Merchant;

// What merchants tell the world (World_Channel<Merchant_Events>); the merchant popup
// listens and shows the merchant.
struct Merchant_Events {
  Engine::Listener_List<Merchant*> Entered;  // the player walked into its volume
  Engine::Listener_List<Merchant*> Closed;   // the player left it, or it was disabled
};

class Merchant : public Saveable {
 public:
  bool Enabled = true;
  std::vector<Item_Price> Item_Prices;  // in the order of the popup's rows

  void On_Create() override;
  void On_Trigger_Enter(Engine::Collider& other) override;
  void On_Trigger_Exit(Engine::Collider& other) override;

  void Enable_Merchant() { Set_Enabled(true); }
  void Disable_Merchant() { Set_Enabled(false); }
  // Switches the popup's volume; disabling also closes the popup if it shows this one.
  void Set_Enabled(bool enabled);
  // Whether the player holds `count` of the kind (bought here or not).
  bool Can_Sell_Item(Item_Kind kind, int count);
  // One sale of `count` items of the kind for the first price listed for it.
  void Sell_Item(Item_Kind kind, int count);

  static void Describe(Engine::Class_Builder<Merchant>& c);

 private:
  void Fly_Sold_Item(Item_Kind kind, Engine::Vector3 from);
  void Fly_Coin(Engine::Vector3 to);
  void Randomly_Turned(Engine::Scene_Object& copy);
};
