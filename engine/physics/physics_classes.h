// Registers the physics component classes (bodies and colliders) with a class
// registry, so that content can name them.
#pragma once

namespace Engine {

class Class_Registry;

// Adds Rigid_Body, Box_Collider, Sphere_Collider, Capsule_Collider and Ground_Collider.
void Register_Physics_Classes(Class_Registry& registry);

}  // namespace Engine
