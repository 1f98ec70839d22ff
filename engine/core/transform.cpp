#include "engine/core/transform.h"

#include "engine/core/scene_object.h"

namespace Engine {

const Transform* Transform::Parent_Transform() const {
  Scene_Object* parent = Owner_.Parent();
  return parent ? &parent->Transform() : nullptr;
}

Matrix4 Transform::Local_To_World() const {
  Matrix4 local = Matrix4::TRS(Local_Position_, Local_Rotation_, Local_Scale_);
  const Transform* parent = Parent_Transform();
  return parent ? parent->Local_To_World() * local : local;
}

Vector3 Transform::Position() const {
  const Transform* parent = Parent_Transform();
  return parent ? parent->Local_To_World().Transform_Point(Local_Position_) : Local_Position_;
}

void Transform::Set_Position(Vector3 world_position) {
  const Transform* parent = Parent_Transform();
  Local_Position_ = parent ? parent->Local_To_World().Inverse().Transform_Point(world_position) : world_position;
}

Quaternion Transform::Rotation() const {
  const Transform* parent = Parent_Transform();
  return parent ? (parent->Rotation() * Local_Rotation_).Normalized() : Local_Rotation_;
}

void Transform::Set_Rotation(Quaternion world_rotation) {
  const Transform* parent = Parent_Transform();
  Local_Rotation_ = parent ? (parent->Rotation().Inverse() * world_rotation).Normalized() : world_rotation.Normalized();
}

Vector3 Transform::Lossy_Scale() const {
  const Transform* parent = Parent_Transform();
  return parent ? Scale(parent->Lossy_Scale(), Local_Scale_) : Local_Scale_;
}

void Transform::Look_At(Vector3 target, Vector3 up) {
  Vector3 direction = target - Position();
  if (direction.Sqr_Magnitude() < 1e-12f) return;
  Set_Rotation(Quaternion::Look_Rotation(direction, up));
}

}  // namespace Engine
