// World items: a scene object with a body, a collider and one item component whose
// class is the item's kind. The static lookups map kinds to enumeration values, icons
// and templates; an item in the world sits on the "Item" layer, or on "Item_Ghost" for a
// short while after it was dropped, and saves whether it is itself active.
#pragma once

#include <string>

#include "engine/core/fields.h"
#include "game/items/item_type.h"
#include "game/save/saveable.h"

class Item : public Saveable {
 public:
  // Set by subclasses only: a true value keeps the magnet off this item; the collector
  // still takes it on contact.
  bool Dont_Pull = false;

  // This item's kind (its class).
  virtual Item_Kind Kind() const = 0;

  // --- Lookups ---
  // The kind of a value; none outside 0..10.
  static Item_Kind Get_Item_Type(e_Item_Type enum_id);
  // The value whose name is the kind's name; Wood_Item for a kind without one.
  static e_Item_Type Get_Item_Type_Enum(Item_Kind kind);
  // Whether the kind has an enumeration value (only those are counted).
  static bool Has_Item_Type_Enum(Item_Kind kind);
  // The first icon of the settings whose name is the kind's name; empty for none.
  static std::string Get_Item_Icon(Item_Kind kind);
  static std::string Get_Item_Icon(e_Item_Type enum_id) { return Get_Item_Icon(Get_Item_Type(enum_id)); }
  // The first item template of the settings whose item component is exactly of the
  // kind; empty for none.
  static Engine::Template_Ref Get_Item_Prefab(Item_Kind kind);
  static Engine::Template_Ref Get_Item_Prefab(e_Item_Type enum_id) { return Get_Item_Prefab(Get_Item_Type(enum_id)); }

  // Puts the item on the "Item" layer.
  void On_Create() override;

  // Called by whoever throws the item into the world: ghost layer for Ghost_Duration.
  virtual void Dropped();
  // Called by the collector once it has counted the item: hidden, and gone when dropped.
  virtual void Collected();
  // Back on the "Item" layer after the ghost period.
  void Restore_Layer();
  bool Is_Dropped() const { return Is_Dropped_; }

  template <class T>
  static void Describe(Engine::Class_Builder<T>& c) {
    Saveable::Describe(c);
    Save_Active_Flag(c);
  }

 protected:
  float Ghost_Duration = 0.7f;  // seconds on "Item_Ghost" after a drop

 private:
  void Set_Layer_Named(const char* layer);
  bool Is_Dropped_ = false;
};

// An item that only marks its kind.
template <e_Item_Type Type>
class Counted_Item final : public Item {
 public:
  Item_Kind Kind() const override { return Get_Item_Type(Type); }
};

using Wood_Item = Counted_Item<e_Item_Type::Wood_Item>;
using Stone_Item = Counted_Item<e_Item_Type::Stone_Item>;
using Meat_Item = Counted_Item<e_Item_Type::Meat_Item>;
using Coin_Item = Counted_Item<e_Item_Type::Coin_Item>;
using Plank_Item = Counted_Item<e_Item_Type::Plank_Item>;
using Stone_Brick_Item = Counted_Item<e_Item_Type::Stone_Brick_Item>;
using Wheat_Item = Counted_Item<e_Item_Type::Wheat_Item>;
using Flour_Pack_Item = Counted_Item<e_Item_Type::Flour_Pack_Item>;
using Bread_Item = Counted_Item<e_Item_Type::Bread_Item>;
using Berry_Item = Counted_Item<e_Item_Type::Berry_Item>;

// Water runs away: a dropped water item ghosts briefly and is gone 1.2 s after the drop.
class Water_Item final : public Item {
 public:
  Item_Kind Kind() const override { return Get_Item_Type(e_Item_Type::Water_Item); }
  void Dropped() override;

 private:
  Engine::Routine Delay_Destroy();
};
