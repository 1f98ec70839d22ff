// Procedural poses of animated models, from their Animator's state and progress.
//
// A model is a hierarchy of child objects below the object with the Animator, named
// for what they are: "Body", "Head", "Arm_L", "Arm_R", "Leg_L", "Leg_R", "Tool_Hand"
// (a character or a worker) and "Lid" (a box). Each limb turns about its own origin,
// which the model places at its joint (shoulder, hip, neck, hinge). "Tool_Hand" moves
// with "Arm_R": as its child, or as a sibling carried round the arm's joint.
// Movements of the whole figure (a bob, a jump) go to the top-most limbs only, so a
// head below the body is not moved twice.
//
// States posed (of layer 0): Idle (breathing), Walk (a step cycle by the normalised
// time, wider with "Walk_Speed"), Attack_* (each tool its own swing), Cheer (arms up,
// hopping), Intro (a little jump), Working (hammering), Sad (slumped), Open (a lid).
// Any other state stands still. A cross-fade blends the two states' poses.
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace Engine {

class Animator;
class Scene_Object;

enum class e_Limb { None, Body, Head, Arm_L, Arm_R, Leg_L, Leg_R, Tool_Hand, Lid };

// The limb an object's name stands for, or None.
e_Limb Limb_Named(std::string_view name);

// A turn about the limb's joint and a shift, both in the limb's own space.
struct Limb_Pose {
  Vector3 Angles;  // Euler degrees
  Vector3 Offset;  // metres
};

// What a model is doing.
struct Rig_Motion {
  std::string_view State;
  float Normalized_Time = 0;  // cycles of the state elapsed
  float Walk_Speed = 1;
};

// The pose of one limb (without the figure's own movement).
Limb_Pose Pose_Limb(e_Limb limb, const Rig_Motion& motion);
// The movement of the whole figure, applied to its top-most limbs.
Vector3 Figure_Offset(const Rig_Motion& motion);

// The same from an animator, blending the previous state in during a cross-fade.
Limb_Pose Animator_Limb_Pose(const Animator& animator, e_Limb limb);
Vector3 Animator_Figure_Offset(const Animator& animator);

// The matrix from an object's space to the world as drawn: its transform, with the
// poses of any limbs above it (or itself) applied.
Matrix4 Posed_Local_To_World(const Scene_Object& object);

}  // namespace Engine
