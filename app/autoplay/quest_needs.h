// What the current quest asks the player to collect, as its bar shows it, against what
// the player holds, as the item indicators show it (both read through the game's face).
#pragma once

#include "game/face/game_face.h"

// How many more of `kind` the current quest needs than the player holds.
int Still_Wanted(const Game_Face& face, Item_Kind kind);
// Whether adding to a station's inlet, whose stack holds `stacked`, is worth it: while the
// quest wants more of what the station makes than its stack will give; always for a
// station that makes what the quest does not ask for (it supplies another station).
bool Worth_Feeding(const Game_Face& face, const Station_Seen& station, int stacked);
