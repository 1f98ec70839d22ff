/*
 * Makes the crafting classes known to the engine by name and lets game actions switch a station on
 * or off. Both action types share one handler and one check.
 */
#include "game/crafting/crafting_classes.h"

#include "engine/core/class_registry.h"
#include "game/crafting/craft_station.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/crafting/craft_station_outlet.h"
#include "game/crafting/craft_station_worker.h"
#include "game/quests/game_action_kinds.h"

void Register_Crafting_Classes(Engine::Class_Registry& r) {
  r.Add<Craft_Station_Control>("Craft_Station_Control");
  r.Add<Craft_Station>("Craft_Station");
  r.Add<Craft_Station_Inlet>("Craft_Station_Inlet");
  r.Add<Craft_Station_Worker>("Craft_Station_Worker");
  r.Add<Craft_Station_Outlet>("Craft_Station_Outlet");
}

namespace {

void Switch_Station(const Game_Action& action) {
  // One handler serves both kinds: Enable_Craft_Station passes true and Disable_Craft_Station
  // passes false. An action without a station does nothing.
  if (Craft_Station* station = action.Craft_Station.Get())
    station->Set_Enabled(action.Action_Type == e_Game_Action_Type::Enable_Craft_Station);
}

void Check_Station(const Game_Action& action, Game_Action_Check& check) {
  // Only a warning, since Switch_Station skips an unset station.
  if (!action.Craft_Station) check.Warning("Craft_Station is null!");
}

}  // namespace

void Register_Crafting_Action_Kinds(Game_Action_Kinds& kinds) {
  kinds.Field("Craft_Station", &Game_Action::Craft_Station);
  // The handler tells the two types apart by Action_Type.
  kinds.Add({e_Game_Action_Type::Enable_Craft_Station, e_Game_Action_Type::Disable_Craft_Station},
            {.Perform = Switch_Station, .Check = Check_Station});
}
