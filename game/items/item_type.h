// The countable item kinds as authored data names them: each value's name is the class
// name of its item.
#pragma once

#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/named_enum.h"

ENGINE_NAMED_ENUM(e_Item_Type, Item_Type_Count, Wood_Item = 0, Stone_Item = 1, Meat_Item = 2, Water_Item = 3,
                  Coin_Item = 4, Plank_Item = 5, Stone_Brick_Item = 6, Wheat_Item = 7, Flour_Pack_Item = 8,
                  Bread_Item = 9, Berry_Item = 10);

// An item kind: the identity of one item class, compared by address, named by the class
// name. The kinds of e_Item_Type live in one table (Item::Get_Item_Type); a class that
// has no enumeration value (the trigger item) owns its own.
struct Item_Kind_Info {
  std::string_view Name;
};
using Item_Kind = const Item_Kind_Info*;
