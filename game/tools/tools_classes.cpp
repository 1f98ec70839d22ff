/*
 * Adds the concrete tools, their range trigger, the holder and the world's root marker to the
 * class registry.
 */
#include "game/tools/tools_classes.h"

#include "engine/core/class_registry.h"
#include "game/tools/attack_tool_control.h"
#include "game/tools/game_elements.h"
#include "game/tools/melee_tools.h"
#include "game/tools/spear_tool.h"
#include "game/tools/water_tools.h"

// Attack_Tool and Melee_Tool are absent because they are abstract: both leave Tool_Kind without a
// body, so neither can be created.
void Register_Tools_Classes(Engine::Class_Registry& r) {
  r.Add<Attack_Range_Trigger>("Attack_Range_Trigger");
  r.Add<Attack_Tool_Control>("Attack_Tool_Control");
  r.Add<Axe_Tool>("Axe_Tool");
  r.Add<Pickaxe_Tool>("Pickaxe_Tool");
  r.Add<Sickle_Tool>("Sickle_Tool");
  r.Add<Hand_Hit_Tool>("Hand_Hit_Tool");
  r.Add<Spear_Tool>("Spear_Tool");
  r.Add<Water_Collector_Tool>("Water_Collector_Tool");
  r.Add<Watering_Can_Tool>("Watering_Can_Tool");
  r.Add<Game_Elements>("Game_Elements");
}
