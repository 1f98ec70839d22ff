// The Bullet side of the physics world, shared by the physics sources only: Bullet is
// linked privately, so no public header may include this one.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/pose_watch.h"

namespace Engine {

class Collider;
class Rigid_Body;
class Physics_World;
struct Collider_Slot;

inline btVector3 To_Bullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 From_Bullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion To_Bullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion From_Bullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// What a Bullet collision object's user index says its user pointer is.
enum e_Bullet_Owner : int { e_Bullet_Owner_Body = 1, e_Bullet_Owner_Collider = 2 };

// Pairs reach the narrow phase only when the layers collide and the pair can matter:
// a trigger or a dynamic body on one side, a body on at least one side, never two
// parts of the same body.
struct Pair_Filter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct Body_Slot;

// Bullet's dynamics world without its walks over every body where the physics world's
// own lists say which bodies matter: the same work on the same bodies, so the same
// results.
class Dynamics_World final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Every dynamic body that may be awake as the step begins (a sleeping body's motion
  // is not predicted: it has no velocity, and its prediction is overwritten before
  // anything reads it).
  const std::vector<Body_Slot*>* Maybe_Awake = nullptr;
  // Every kinematic body.
  const std::vector<Body_Slot*>* Kinematic = nullptr;
  // Every trigger carried by a body (they never sleep).
  const std::vector<Collider_Slot*>* Riders = nullptr;
  // Given the dynamic bodies awake at the end of the step, in Bullet's order.
  std::vector<Body_Slot*>* Awake_After = nullptr;

  // Bullet calls this after the step for its motion states (we have none): it hears
  // which bodies are awake instead.
  void synchronizeMotionStates() override;
  // Refreshes the boxes of the objects that may have moved: those awake, in Bullet's
  // order, as its own pass does (statics sleep; the ones moved by code are refreshed
  // one by one).
  void updateAabbs() override;

 protected:
  void predictUnconstraintMotion(btScalar step_seconds) override;
  void saveKinematicState(btScalar step_seconds) override;

 private:
  std::vector<btCollisionObject*> Awake_Objects_;  // scratch of updateAabbs
};

struct Bullet_State {
  btDefaultCollisionConfiguration Configuration;
  btCollisionDispatcher Dispatcher{&Configuration};
  btDbvtBroadphase Broadphase;
  btSequentialImpulseConstraintSolver Solver;
  Dynamics_World Dynamics{&Dispatcher, &Broadphase, &Solver, &Configuration};
  Pair_Filter Filter;
};

// A live Rigid_Body. Its Bullet body is made at the first step or query after it was
// switched on; its solid colliders are children of one compound shape, which the body
// collides with unless it has a single collider at its origin (then that one's shape).
struct Body_Slot {
  Rigid_Body* Owner = nullptr;
  std::unique_ptr<btCompoundShape> Shape;
  std::unique_ptr<btRigidBody> Body;
  std::vector<Collider_Slot*> Riders;  // trigger colliders carried by the body
  Pose_Watch Watch;
  Vector3 Built_Scale;
  int Layer = 0;
  bool Settings_Dirty = true;       // mass, inertia, filter or children to take over
  bool Asleep_Before_Step = false;  // asleep as the step began: Bullet will not move it
  // Whether it is on each of the physics world's lists of bodies.
  bool Moved = false;        // Moved_Bodies_: its transform or layer may have changed
  bool Pushed = false;       // Pushed_Bodies_: forces or velocity changes queued
  bool Maybe_Awake = false;  // Awake_Bodies_: dynamic and perhaps awake
  bool Kinematic = false;    // Kinematic_Bodies_: built as kinematic
  bool Carry = false;        // Carry_Bodies_: its riders to be carried to it
  bool Written = false;      // in the list being written back
  size_t Index = 0;          // in Physics_World::Bodies_
};

// A live Collider. Attached means it is in Bullet: as a child of its body's compound
// (a solid collider on a body), or as an object of its own (static, or a trigger).
struct Collider_Slot {
  Collider* Owner = nullptr;
  Body_Slot* Body = nullptr;  // the body it moves with; null when static
  std::unique_ptr<btCollisionShape> Shape;
  std::unique_ptr<btCollisionObject> Object;        // its own object, when it has one
  btTransform Offset = btTransform::getIdentity();  // from the body's frame, on a body
  Pose_Watch Watch;
  Vector3 Built_Scale;
  int Layer = 0;
  uint64_t Serial = 0;  // order of switching on: the order of callbacks and results
  bool Attached = false;
  bool Pending = false;
  bool Moved = false;   // in Physics_World::Moved_Colliders_
  bool Failed = false;  // its settings made no shape; retried when it changes
  size_t Index = 0;     // in Physics_World::Colliders_
};

// The collider whose shape a Bullet result names: `child` is the compound child index
// when the object is a body.
inline Collider* Collider_Of(const btCollisionObject* object, int child) {
  // A compound child and a lone shape alike point back at their collider's slot.
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    shape = compound->getChildShape(child);
  }
  auto* slot = static_cast<Collider_Slot*>(shape->getUserPointer());
  return slot ? slot->Owner : nullptr;
}

}  // namespace Engine
