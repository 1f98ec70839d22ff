// The base of every collider: a shape in the physics world, solid or a trigger volume.
//
// A live collider is in the physics world; switching it off, or deactivating or
// destroying its object, takes it out. Its shape is sized by its own settings times its
// object's Lossy_Scale, offset by Center in the object's space. Whether it moves with a
// body or stays static is decided by the physics world (see physics_world.h).
#pragma once

#include <memory>
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

class btCollisionShape;

namespace Engine {

class Rigid_Body;
struct Collider_Slot;

class Collider : public Component {
 public:
  // A trigger reports what enters and leaves it and pushes nothing.
  bool Is_Trigger() const { return Is_Trigger_; }
  void Set_Is_Trigger(bool trigger);
  // Offset of the shape in the object's space.
  Vector3 Center() const { return Center_; }
  void Set_Center(Vector3 center);

  // The body this collider moves with, or null while it is static or not built.
  Rigid_Body* Attached_Body() const;

  // Joins the physics world.
  void On_Enable() override;
  // Leaves it at once; overlaps end without a leave callback.
  void On_Disable() override;

  // Makes the Bullet shape for a world scale; null with the reason when the settings
  // cannot make one.
  virtual std::unique_ptr<btCollisionShape> Make_Shape(Vector3 scale, std::string& error) const = 0;
  // Where the shape's own centre sits from Center, in scaled units (the height field's
  // grid starts at the object and Bullet centres it).
  virtual Vector3 Shape_Offset(Vector3 scale) const {
    (void)scale;
    return {};
  }
  // Whether the shape turns with its object (the ground stays level).
  virtual bool Follows_Rotation() const { return true; }
  // Whether it may move with a body above it (the ground never does).
  virtual bool Can_Ride_Body() const { return true; }

  // The fields every collider shares, listed before each class's own.
  template <class T>
  static void Describe(Class_Builder<T>& c) {
    c.Field("Is_Trigger", &Collider::Is_Trigger_).Field("Center", &Collider::Center_);
  }

 protected:
  // Asks the physics world to rebuild the shape after a setting changed.
  void Settings_Changed();

 private:
  friend class Physics_World;

  bool Is_Trigger_ = false;
  Vector3 Center_;
  Collider_Slot* Slot_ = nullptr;
};

}  // namespace Engine
