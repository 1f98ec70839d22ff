// Poses of animated models, from their Animator's state and progress and the pose set
// its controller names (content/poses/, see engine/animation/pose_set.h).
//
// A model is a hierarchy of child objects below the object with the Animator; those
// named in the pose set's "Limbs" are posed, each turning about its own origin, which
// the model places at its joint. A limb "Carried" by another moves with it: as its
// child by the hierarchy, or as a sibling carried round the other's joint. Movements
// of the whole figure (a bob, a jump) go to the top-most limbs only, so a limb below
// another is not moved twice. A cross-fade blends the two states' poses.
#pragma once

#include "engine/animation/pose_set.h"
#include "engine/core/math.h"

namespace Engine {

class Animator;
class Scene_Object;

// The pose of `limb` (an index of the animator's pose set, or Whole_Figure) in the
// animator's state, blending the previous state in during a cross-fade. The animator
// must have a controller with a pose set.
Limb_Pose Animator_Limb_Pose(const Animator& animator, int limb);

// The matrix from an object's space to the world as drawn: its transform, with the
// poses of any limbs above it (or itself) applied.
Matrix4 Posed_Local_To_World(const Scene_Object& object);

}  // namespace Engine
