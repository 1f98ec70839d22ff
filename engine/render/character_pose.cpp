/*
 * Computes where a limb is drawn by walking its parent chain and mixing animator poses into the
 * local transforms. The chain is gathered from the object upward, then multiplied from the root
 * down, with the nearest usable animator above each object supplying its pose. The scene's own
 * transforms are only read, so posing never alters them.
 */
#include "engine/render/character_pose.h"

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"

namespace Engine {

namespace {

// The value of a parameter a move is scaled by: 1 where the animator has no such float.
float Parameter_Of(const Animator& animator, std::string_view name) {
  const Animator_Controller& controller = *animator.Controller();
  int index = controller.Find_Parameter(name);
  bool is_float = index >= 0 && controller.Parameters[index].Type == e_Animator_Parameter_Type::Float;
  return is_float ? animator.Get_Float(name) : 1;
}

Limb_Pose Pose_In_State(const Animator& animator, const std::string& state, float normalized_time, int limb) {
  const State_Pose* pose = animator.Controller()->Poses->Find_State(state);
  // A state without a pose gives the default Limb_Pose.
  if (!pose) return {};
  return pose->Pose_Of(limb, normalized_time,
                       [&animator](std::string_view name) { return Parameter_Of(animator, name); });
}

// The animator that owns the limbs below `object` (the nearest one above them owns
// them, whether or not its controller poses anything), or null.
const Animator* Rig_Of(const Scene_Object& object) {
  const Animator* animator = object.Get_Component<Animator>();
  // An animator that is not live or has no controller is passed over, so one further up keeps the
  // limbs.
  return animator && animator->Is_Live() && animator->Controller() ? animator : nullptr;
}

Matrix4 Local_Matrix(const Scene_Object& object) {
  const Engine::Transform& t = object.Transform();
  return Matrix4::TRS(t.Local_Position(), t.Local_Rotation(), t.Local_Scale());
}

Matrix4 Pose_Matrix(const Limb_Pose& pose) {
  return Matrix4::TRS(pose.Offset, Quaternion::Euler(pose.Angles), Vector3::One());
}

}  // namespace

Limb_Pose Animator_Limb_Pose(const Animator& animator, int limb) {
  Limb_Pose current = Pose_In_State(animator, animator.Current_State_Name(0), animator.Normalized_Time(0), limb);
  const std::string& previous = animator.Previous_State_Name(0);
  if (previous.empty()) return current;
  Limb_Pose before = Pose_In_State(animator, previous, animator.Previous_Normalized_Time(0), limb);
  float t = animator.Transition_Progress(0);
  // Progress runs from the previous pose to the current one: at 0.25, an angle going from 40 to 80
  // is 50.
  return {Lerp(before.Angles, current.Angles, t), Lerp(before.Offset, current.Offset, t)};
}

Matrix4 Posed_Local_To_World(const Scene_Object& object) {
  constexpr int Max_Depth = 64;
  const Scene_Object* chain[Max_Depth];
  const Animator* rigs[Max_Depth];
  int depth = 0;
  bool any_rig = false;
  for (const Scene_Object* o = &object; o && depth < Max_Depth; o = o->Parent()) {
    // An object's own animator poses only what lies below it.
    rigs[depth] = o == &object ? nullptr : Rig_Of(*o);
    any_rig = any_rig || (rigs[depth] && rigs[depth]->Controller()->Poses);
    chain[depth++] = o;
  }
  // A chain that fills all 64 slots may stop short of the root, so it too uses the plain
  // transform.
  if (!any_rig || depth == Max_Depth) return object.Transform().Local_To_World();

  Matrix4 world;
  const Animator* rig = nullptr;
  bool figure_moved = false;
  for (int i = depth - 1; i >= 0; --i) {
    const Scene_Object& o = *chain[i];
    Matrix4 local = Local_Matrix(o);
    const Pose_Set* poses = rig ? rig->Controller()->Poses.get() : nullptr;
    int limb = poses ? poses->Find_Limb(o.Name()) : -1;
    if (limb >= 0) {
      // The pose is multiplied on the right, so it acts in the limb's own space and turns about
      // its origin.
      Matrix4 carried = local * Pose_Matrix(Animator_Limb_Pose(*rig, limb));
      const Scene_Object* parent = o.Parent();
      // When the parent is itself the carrier, the hierarchy already brings its motion along, and
      // applying it here would double it.
      if (const Pose_Carry* carry = poses->Carry_Of(limb); carry && parent && parent->Name() != carry->By)
        if (const Scene_Object* by = parent->Find_Child(carry->By)) {
          Matrix4 joint = Local_Matrix(*by);
          // Moves into the carrier's joint space, applies its pose and moves back. With the joint
          // at height 1, a half turn about z takes a point at height 3 to -1.
          carried = joint * Pose_Matrix(Animator_Limb_Pose(*rig, carry->By_Index)) * joint.Inverse() * carried;
        }
      if (!figure_moved) {
        figure_moved = true;
        Vector3 offset = Animator_Limb_Pose(*rig, Whole_Figure).Offset;
        // Multiplied on the left, the figure's offset runs along the parent's axes, unaffected by
        // the limb's own turn.
        carried = Matrix4::TRS(offset, Quaternion::Identity(), Vector3::One()) * carried;
      }
      local = carried;
    }
    world = world * local;
    // The rig changes only after this object is placed, so its own limb pose comes from the
    // animator above. The new rig's figure offset is then still to be applied.
    if (rigs[i]) {
      rig = rigs[i];
      figure_moved = false;
    }
  }
  return world;
}

}  // namespace Engine
