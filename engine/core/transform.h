// The transform of a scene object: local position, rotation and scale relative to the
// parent, and their world-space views. World values are derived on demand from the
// parent chain, so an idle object costs nothing per frame.
#pragma once

#include "engine/core/math.h"

namespace Engine {

class Scene_Object;

class Transform {
 public:
  explicit Transform(Scene_Object& owner) : Owner_(owner) {}

  Vector3 Local_Position() const { return Local_Position_; }
  void Set_Local_Position(Vector3 p) { Local_Position_ = p; }
  Quaternion Local_Rotation() const { return Local_Rotation_; }
  void Set_Local_Rotation(Quaternion q) { Local_Rotation_ = q.Normalized(); }
  Vector3 Local_Scale() const { return Local_Scale_; }
  void Set_Local_Scale(Vector3 s) { Local_Scale_ = s; }
  // Local rotation as Euler angles in degrees, each in [0, 360).
  Vector3 Local_Euler_Angles() const { return Local_Rotation_.Euler_Angles(); }
  void Set_Local_Euler_Angles(Vector3 degrees) { Local_Rotation_ = Quaternion::Euler(degrees); }

  // World position.
  Vector3 Position() const;
  void Set_Position(Vector3 world_position);
  // World rotation.
  Quaternion Rotation() const;
  void Set_Rotation(Quaternion world_rotation);
  // World rotation as Euler angles in degrees.
  Vector3 Euler_Angles() const { return Rotation().Euler_Angles(); }
  void Set_Euler_Angles(Vector3 degrees) { Set_Rotation(Quaternion::Euler(degrees)); }
  // The product of the scales up the parent chain (exact without skewing rotations).
  Vector3 Lossy_Scale() const;

  // Unit axes of the world rotation.
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }

  // Turns the object so that its forward points at `target`.
  void Look_At(Vector3 target, Vector3 up = Vector3::Up());

  // Matrix from this object's space to world space.
  Matrix4 Local_To_World() const;
  Vector3 Transform_Point(Vector3 local_point) const { return Local_To_World().Transform_Point(local_point); }
  Vector3 Inverse_Transform_Point(Vector3 world_point) const {
    return Local_To_World().Inverse().Transform_Point(world_point);
  }
  Vector3 Transform_Direction(Vector3 local_direction) const { return Rotation() * local_direction; }

 private:
  const Transform* Parent_Transform() const;

  Scene_Object& Owner_;
  Vector3 Local_Position_;
  Quaternion Local_Rotation_;
  Vector3 Local_Scale_ = Vector3::One();
};

}  // namespace Engine
