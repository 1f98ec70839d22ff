#include "game/world/world_classes.h"

#include "engine/core/class_registry.h"
#include "game/world/boxes.h"
#include "game/world/merchant.h"
#include "game/world/structure.h"

void Register_World_Classes(Engine::Class_Registry& r) {
  r.Add<Structure>("Structure");
  r.Add<Build_Tool>("Build_Tool");
  r.Add<Merchant>("Merchant");
  r.Add<Item_Box>("Item_Box");
  r.Add<Powerup_Box>("Powerup_Box");
}
