/*
 * Stores local poses and derives the world matrix, rotation and scale from them when they are
 * read. A local setter that changes bits marks the subtree stale, and Update_World_Cache later
 * rebuilds what is needed from the parent down. The world setters convert their value into the
 * parent's space and then use the local setters, so they invalidate in the same way.
 */
#include "engine/core/transform.h"

#include <cstring>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace Engine {

namespace {
// Values that compare equal may still differ (0 and -0), and those differences reach
// the results; only a value with the very same bits leaves the cache as it is.
template <class T>
bool Same_Bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const Transform* Transform::Parent_Transform() const {
  Scene_Object* parent = Owner_.Parent();
  return parent ? &parent->Transform() : nullptr;
}

void Transform::Set_Local_Position(Vector3 p) {
  if (Same_Bits(p, Local_Position_)) return;
  Local_Position_ = p;
  Invalidate();
}

void Transform::Store_Local_Rotation(Quaternion q) {
  if (Same_Bits(q, Local_Rotation_)) return;
  Local_Rotation_ = q;
  Invalidate();
}

void Transform::Set_Local_Scale(Vector3 s) {
  if (Same_Bits(s, Local_Scale_)) return;
  Local_Scale_ = s;
  Invalidate();
}

void Transform::Invalidate() {
  if (World_Stale_) return;
  // Set before the watcher is told, so that a pose read of this object from the callback is
  // recomputed instead of returning old values.
  World_Stale_ = true;
  Notify_Watcher();
  for (size_t i = 0; i < Owner_.Child_Count(); ++i) Owner_.Child(i)->Transform().Invalidate();
}

void Transform::Notify_Watcher() const {
  if (Watch_Count_ == 0) return;
  if (Transform_Watcher* watcher = Owner_.World().Watcher()) watcher->On_Watched_Object_Changed(Owner_);
}

void Transform::Update_World_Cache() const {
  if (!World_Stale_) return;
  // The same products, in the same order, as a walk up the chain on each read gives.
  Matrix4 local = Matrix4::TRS(Local_Position_, Local_Rotation_, Local_Scale_);
  if (const Transform* parent = Parent_Transform()) {
    // The recursion climbs until it meets an ancestor that is up to date or the root, so the
    // parent's values are current when they are combined below.
    parent->Update_World_Cache();
    World_Matrix_ = parent->World_Matrix_ * local;
    World_Rotation_ = (parent->World_Rotation_ * Local_Rotation_).Normalized();
    World_Scale_ = Scale(parent->World_Scale_, Local_Scale_);
  } else {
    World_Matrix_ = local;
    World_Rotation_ = Local_Rotation_;
    World_Scale_ = Local_Scale_;
  }
  World_Stale_ = false;
  // The inverse is only marked here; World_Inverse computes it when someone asks.
  Inverse_Stale_ = true;
}

const Matrix4& Transform::World_Inverse() const {
  Update_World_Cache();
  if (Inverse_Stale_) {
    World_Inverse_ = World_Matrix_.Inverse();
    Inverse_Stale_ = false;
  }
  return World_Inverse_;
}

Vector3 Transform::Position() const {
  const Transform* parent = Parent_Transform();
  // The local position is a point in the parent's space, so the parent's matrix is enough. This
  // object's own cache stays stale, so this read alone doesn't make a watched object be heard of
  // again.
  return parent ? parent->World_Matrix().Transform_Point(Local_Position_) : Local_Position_;
}

void Transform::Set_Position(Vector3 world_position) {
  const Transform* parent = Parent_Transform();
  Set_Local_Position(parent ? parent->World_Inverse().Transform_Point(world_position) : world_position);
}

Quaternion Transform::Rotation() const {
  Update_World_Cache();
  return World_Rotation_;
}

void Transform::Set_Rotation(Quaternion world_rotation) {
  const Transform* parent = Parent_Transform();
  // World rotation is parent * local, so local is the parent's inverse * world.
  Store_Local_Rotation(parent ? (parent->Rotation().Inverse() * world_rotation).Normalized()
                              : world_rotation.Normalized());
}

Vector3 Transform::Lossy_Scale() const {
  Update_World_Cache();
  return World_Scale_;
}

void Transform::Look_At(Vector3 target, Vector3 up) {
  Vector3 direction = target - Position();
  // The limit is a squared length: a target closer than 1e-6 units gives no usable direction, and
  // the rotation is kept.
  if (direction.Sqr_Magnitude() < 1e-12f) return;
  Set_Rotation(Quaternion::Look_Rotation(direction, up));
}

}  // namespace Engine
