/*
 * Ties each entity class to its registry name. Waterable_Entity is registered as well, although
 * e_Entity_Type has no value for it and Get_Entity_Type cannot return its kind.
 */
#include "game/entities/entities_classes.h"

#include "engine/core/class_registry.h"
#include "game/entities/entity.h"
#include "game/entities/waterable_entity.h"

void Register_Entities_Classes(Engine::Class_Registry& r) {
  r.Add<Tree_Entity>("Tree_Entity");
  r.Add<Rock_Entity>("Rock_Entity");
  r.Add<Animal_Entity>("Animal_Entity");
  r.Add<Water_Entity>("Water_Entity");
  r.Add<Waterable_Entity>("Waterable_Entity");
  r.Add<Wheatgrass_Entity>("Wheatgrass_Entity");
  r.Add<Waterable_Tree_Entity>("Waterable_Tree_Entity");
  r.Add<Berry_Entity>("Berry_Entity");
}
