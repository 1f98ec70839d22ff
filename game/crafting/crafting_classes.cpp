/*
 * Registers the crafting station classes with the engine's class registry, each under its own type
 * name as text, so a new crafting class needs its line here too.
 */
#include "game/crafting/crafting_classes.h"

#include "engine/core/class_registry.h"
#include "game/crafting/craft_station.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/crafting/craft_station_outlet.h"
#include "game/crafting/craft_station_worker.h"

void Register_Crafting_Classes(Engine::Class_Registry& r) {
  r.Add<Craft_Station_Control>("Craft_Station_Control");
  r.Add<Craft_Station>("Craft_Station");
  r.Add<Craft_Station_Inlet>("Craft_Station_Inlet");
  r.Add<Craft_Station_Worker>("Craft_Station_Worker");
  r.Add<Craft_Station_Outlet>("Craft_Station_Outlet");
}
