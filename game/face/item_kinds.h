// The kinds of item the face speaks of: e_Item_Type (each value named as the class of its
// item, Item_Type_Count of them) and Item_Kind, the identity of one kind.
#pragma once

#include "game/items/item_type.h"
