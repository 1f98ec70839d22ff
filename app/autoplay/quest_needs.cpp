#include "app/autoplay/quest_needs.h"

#include <algorithm>

#include "app/autoplay/found_below.h"
#include "engine/core/scene_object.h"
#include "game/crafting/craft_station.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/items/item.h"
#include "game/items/item_collector.h"
#include "game/player/player_control.h"
#include "game/quests/quest.h"
#include "game/quests/quest_control.h"
#include "game/services/kelvar.h"

int Quest_Asks_For(Item_Kind kind) {
  ::Quest_Control* registry = Kelvar::Quest_Control.Get();
  const Quest* quest = registry ? registry->Current_Quest.Get() : nullptr;
  if (!quest || !kind) return 0;
  // Only the kinds of e_Item_Type are collected for quests.
  for (int i = 0; i < Item_Type_Count; ++i)
    if (const auto type = static_cast<e_Item_Type>(i); Item::Get_Item_Type(type) == kind)
      return quest->Collect_Total(type);
  return 0;
}

const Item_Collector* Player_Collector() {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  static thread_local Found_Below<Item_Collector> collectors;
  return player ? collectors.First(player->Object()) : nullptr;
}

int Held(Item_Kind kind) {
  const Item_Collector* collector = Player_Collector();
  return collector && kind ? collector->Get_Collected_Item_Count_In_Type(kind) : 0;
}

int Still_Wanted(Item_Kind kind) { return std::max(0, Quest_Asks_For(kind) - Held(kind)); }

bool Worth_Feeding(Craft_Station_Inlet& inlet) {
  const Craft_Station* station = inlet.Object().Get_Component_In_Parent<Craft_Station>();
  if (!station) return false;
  const Item_Kind made = Item::Get_Item_Type(station->Out_Item_Type);
  const int coming = inlet.Get_Stacked_Count() / std::max(station->In_Count, 1) * station->Out_Count;
  return Quest_Asks_For(made) == 0 || coming < Still_Wanted(made);
}
