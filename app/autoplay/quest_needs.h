// What the current quest asks the player to collect, as its bar shows it, against what
// the player holds, as the item indicators show it.
#pragma once

#include "game/items/item_type.h"

class Craft_Station_Inlet;
class Item_Collector;

// How many items of `kind` the current quest asks for in all; 0 with no current quest.
int Quest_Asks_For(Item_Kind kind);
// The collector the player carries (whose counts the item indicators show), or none.
const Item_Collector* Player_Collector();
// How many items of `kind` the player holds.
int Held(Item_Kind kind);
// How many more of `kind` the current quest needs than the player holds.
int Still_Wanted(Item_Kind kind);
// Whether adding to a station's inlet is worth it: while the quest wants more of what the
// station makes than its stack will give; always for a station that makes what the quest
// does not ask for (it supplies another station).
bool Worth_Feeding(Craft_Station_Inlet& inlet);
