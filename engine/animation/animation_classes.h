// The component classes of the animation module, for the class registry.
#pragma once

namespace Engine {

class Class_Registry;

// Registers the animator ("Animator").
void Register_Animation_Classes(Class_Registry& registry);

}  // namespace Engine
