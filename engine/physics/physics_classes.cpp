/*
 * Binds each component type to a string spelled like its C++ name; content that uses such a string
 * stops matching if it changes here.
 */
#include "engine/physics/physics_classes.h"

#include "engine/core/class_registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"

namespace Engine {

void Register_Physics_Classes(Class_Registry& registry) {
  registry.Add<Rigid_Body>("Rigid_Body");
  registry.Add<Box_Collider>("Box_Collider");
  registry.Add<Sphere_Collider>("Sphere_Collider");
  registry.Add<Capsule_Collider>("Capsule_Collider");
  registry.Add<Ground_Collider>("Ground_Collider");
}

}  // namespace Engine
