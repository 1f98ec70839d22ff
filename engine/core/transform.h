// The transform of a scene object: local position, rotation and scale relative to the
// parent, and their world-space views. World values are derived on demand from the
// parent chain and cached: a change of the local values or of the parent marks the
// object's subtree stale, and the next read recomputes only what is stale. So an idle
// object costs nothing per frame, and reading a deep object's pose again is free.
//
// A watcher (the physics) can ask to hear when an object's world pose may have changed,
// so that it need not compare poses of objects that stay put.
#pragma once

#include "engine/core/math.h"

namespace Engine {

class Scene_Object;

// Hears of watched objects whose world pose may have changed (their own local values,
// an ancestor's, or their parent) or whose layer changed. A watched object is heard of
// once when its cached world pose goes stale; it is heard of again after something
// reads its world pose (Update_World_Cache does).
class Transform_Watcher {
 public:
  virtual void On_Watched_Object_Changed(Scene_Object& object) = 0;

 protected:
  ~Transform_Watcher() = default;
};

class Transform {
 public:
  explicit Transform(Scene_Object& owner) : Owner_(owner) {}

  Vector3 Local_Position() const { return Local_Position_; }
  void Set_Local_Position(Vector3 p);
  Quaternion Local_Rotation() const { return Local_Rotation_; }
  void Set_Local_Rotation(Quaternion q) { Store_Local_Rotation(q.Normalized()); }
  Vector3 Local_Scale() const { return Local_Scale_; }
  void Set_Local_Scale(Vector3 s);
  // Local rotation as Euler angles in degrees, each in [0, 360).
  Vector3 Local_Euler_Angles() const { return Local_Rotation_.Euler_Angles(); }
  void Set_Local_Euler_Angles(Vector3 degrees) { Store_Local_Rotation(Quaternion::Euler(degrees)); }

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
  Matrix4 Local_To_World() const { return World_Matrix(); }
  Vector3 Transform_Point(Vector3 local_point) const { return World_Matrix().Transform_Point(local_point); }
  Vector3 Inverse_Transform_Point(Vector3 world_point) const { return World_Inverse().Transform_Point(world_point); }
  Vector3 Transform_Direction(Vector3 local_direction) const { return Rotation() * local_direction; }

  // --- Used by the engine itself ---
  // The object's parent changed (or it was attached): its subtree's world values are stale.
  void Parent_Changed() { Invalidate(); }
  // Watchers of this object (counted; see Transform_Watcher).
  void Add_Watch() { ++Watch_Count_; }
  void Remove_Watch() {
    if (Watch_Count_ > 0) --Watch_Count_;
  }
  bool Watched() const { return Watch_Count_ > 0; }
  // Tells the world's watcher of a change, when this object is watched.
  void Notify_Watcher() const;
  // Brings the cached world values up to date.
  void Update_World_Cache() const;

 private:
  const Transform* Parent_Transform() const;
  void Store_Local_Rotation(Quaternion q);
  // Marks this object's and its subtree's world values stale.
  void Invalidate();
  const Matrix4& World_Matrix() const {
    Update_World_Cache();
    return World_Matrix_;
  }
  const Matrix4& World_Inverse() const;

  Scene_Object& Owner_;
  Vector3 Local_Position_;
  Quaternion Local_Rotation_;
  Vector3 Local_Scale_ = Vector3::One();
  int Watch_Count_ = 0;
  // The cache. A stale object's descendants are all stale, so marking a subtree stops
  // at the first object that already is.
  mutable bool World_Stale_ = true;
  mutable bool Inverse_Stale_ = true;
  mutable Quaternion World_Rotation_;
  mutable Vector3 World_Scale_ = Vector3::One();
  mutable Matrix4 World_Matrix_;
  mutable Matrix4 World_Inverse_;
};

}  // namespace Engine
