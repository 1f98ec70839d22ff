#include "game/world/world_classes.h"

#include "engine/core/class_registry.h"
#include "game/world/structure.h"

void Register_World_Classes(Engine::Class_Registry& r) {
  r.Add<Structure>("Structure");
  r.Add<Build_Tool>("Build_Tool");
}
