/*
 * Registers the world's component classes under text names equal to their C++ names. The strings
 * are written by hand, so renaming a class leaves its registered name unchanged until the string
 * is edited too. Add takes the class as a template argument, hence the include of each header.
 */
#include "game/world/world_classes.h"

#include "engine/core/class_registry.h"
#include "game/world/action_triggers.h"
#include "game/world/area_camera.h"
#include "game/world/boxes.h"
#include "game/world/merchant.h"
#include "game/world/structure.h"
#include "game/world/talk_bubble_trigger.h"
#include "game/world/trigger_item.h"

void Register_World_Classes(Engine::Class_Registry& r) {
  r.Add<Structure>("Structure");
  r.Add<Build_Tool>("Build_Tool");
  r.Add<Merchant>("Merchant");
  r.Add<Item_Box>("Item_Box");
  r.Add<Powerup_Box>("Powerup_Box");
  r.Add<Talk_Bubble_Trigger>("Talk_Bubble_Trigger");
  r.Add<Game_Action_Trigger>("Game_Action_Trigger");
  r.Add<Event_Action_Trigger>("Event_Action_Trigger");
  r.Add<Physics_Action_Trigger>("Physics_Action_Trigger");
  r.Add<Cinematic>("Cinematic");
  r.Add<Cinematic_End_Trigger>("Cinematic_End_Trigger");
  r.Add<Area_Camera>("Area_Camera");
  r.Add<Trigger_Item>("Trigger_Item");
}
