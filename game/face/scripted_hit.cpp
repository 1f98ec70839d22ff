/*
 * Finds an object by path across the world's scenes and deals the entity on it a single hit.
 */
#include "game/face/scripted_hit.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/entities/entity.h"

Engine::Scene_Object* Find_In_Scenes(Engine::World& world, const std::string& path) {
  Engine::Scene_Object* object = nullptr;
  // Scenes are tried in index order and the first match ends the loop, so a path found in scenes 0
  // and 2 gives scene 0's object.
  for (size_t i = 0; i < world.Scene_Count() && !object; ++i) object = world.Scene_At(i)->Find(path);
  return object;
}

bool Hit_Entity_At(Engine::World& world, const std::string& path) {
  Engine::Scene_Object* object = Find_In_Scenes(world, path);
  Entity* entity = object ? object->Get_Component<Entity>() : nullptr;
  if (!entity) {
    world.Log().Warning("Scripted hit: no entity at \"" + path + "\"");
    return false;
  }
  if (entity->Apply_Damage()) world.Log().Info("Scripted hit: \"" + path + "\" died");
  return true;
}
