/*
 * Weighs what the quest asks against items held and station output still coming.
 */
#include "app/autoplay/quest_needs.h"

#include <algorithm>

int Still_Wanted(const Game_Face& face, Item_Kind kind) {
  return std::max(0, face.Quest_Asks_For(kind) - face.Held(kind));
}

bool Worth_Feeding(const Game_Face& face, const Station_Seen& station, int stacked) {
  // Only whole batches count: 5 stacked at 2 a batch is 2 batches.
  const int coming = stacked / std::max(station.Takes_A_Batch, 1) * station.Makes_A_Batch;
  return face.Quest_Asks_For(station.Makes) == 0 || coming < Still_Wanted(face, station.Makes);
}
