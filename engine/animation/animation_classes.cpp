/*
 * Enters the Animator component in a class registry under the name "Animator".
 */
#include "engine/animation/animation_classes.h"

#include "engine/animation/animator.h"
#include "engine/core/class_registry.h"

namespace Engine {

void Register_Animation_Classes(Class_Registry& registry) { registry.Add<Animator>("Animator"); }

}  // namespace Engine
