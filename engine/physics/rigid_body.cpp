/*
 * Holds a body's settings and pending motion in plain fields, and passes changes on to the physics
 * world while the body has a slot there. Setters store first and notify second, so a value set
 * without a slot stays in its field. Velocities go straight to the Bullet body once it exists,
 * while forces and moves wait in fields and the world is only told that they are queued.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/world.h"
#include "engine/physics/bullet_state.h"
#include "engine/physics/physics_world.h"

namespace Engine {

void Rigid_Body::Set_Mass(float mass) {
  Mass_ = mass;
  Settings_Changed();
}

void Rigid_Body::Set_Is_Kinematic(bool kinematic) {
  Is_Kinematic_ = kinematic;
  Settings_Changed();
}

void Rigid_Body::Set_Use_Gravity(bool use_gravity) {
  Use_Gravity_ = use_gravity;
  Settings_Changed();
}

void Rigid_Body::Set_Collision_Mode(e_Collision_Mode mode) {
  Collision_Mode_ = mode;
  Settings_Changed();
}

void Rigid_Body::Set_Freeze_Rotation(bool x, bool y, bool z) {
  Freeze_Rotation_X_ = x;
  Freeze_Rotation_Y_ = y;
  Freeze_Rotation_Z_ = z;
  Settings_Changed();
}

void Rigid_Body::Set_Damping(float linear, float angular) {
  Linear_Damping_ = linear;
  Angular_Damping_ = angular;
  Settings_Changed();
}

void Rigid_Body::Settings_Changed() {
  if (Slot_) Physics_World::Of(World()).Body_Settings_Changed(*this);
}

Vector3 Rigid_Body::Velocity() const {
  // Once the body is built, its own velocity is the answer; the field keeps just the last value
  // set.
  return Slot_ && Slot_->Body ? From_Bullet(Slot_->Body->getLinearVelocity()) : Velocity_;
}

void Rigid_Body::Set_Velocity(Vector3 velocity) {
  Velocity_ = velocity;
  // For a kinematic body the value is stored but not passed on, so a built one still reports its
  // old velocity.
  if (Slot_ && Slot_->Body && !Is_Kinematic_) {
    Slot_->Body->setLinearVelocity(To_Bullet(velocity));
    // Setting a velocity does not wake a sleeping Bullet body, and a sleeping one would not move.
    Slot_->Body->activate();
    Physics_World::Of(World()).Body_Woken(*this);
  }
}

Vector3 Rigid_Body::Angular_Velocity() const {
  return Slot_ && Slot_->Body ? From_Bullet(Slot_->Body->getAngularVelocity()) : Angular_Velocity_;
}

void Rigid_Body::Set_Angular_Velocity(Vector3 velocity) {
  Angular_Velocity_ = velocity;
  if (Slot_ && Slot_->Body && !Is_Kinematic_) {
    Slot_->Body->setAngularVelocity(To_Bullet(velocity));
    Slot_->Body->activate();
    Physics_World::Of(World()).Body_Woken(*this);
  }
}

void Rigid_Body::Add_Force(Vector3 force, e_Force_Mode mode) {
  // Pushes add up per mode, since their units differ: two forces of (0, 5, 0) wait as (0, 10, 0).
  switch (mode) {
    case e_Force_Mode::Force: Queued_Force_ += force; break;
    case e_Force_Mode::Impulse: Queued_Impulse_ += force; break;
    case e_Force_Mode::Velocity_Change: Queued_Velocity_Change_ += force; break;
  }
  if (Slot_) Physics_World::Of(World()).Body_Push_Queued(*this);
}

void Rigid_Body::Move_Position(Vector3 position) {
  // The flag tells a target at the origin from no target; a later call replaces the earlier
  // target.
  Has_Move_Position_ = true;
  Move_Position_Target_ = position;
  if (Slot_) Physics_World::Of(World()).Body_Move_Queued(*this);
}

void Rigid_Body::Move_Rotation(Quaternion rotation) {
  Has_Move_Rotation_ = true;
  Move_Rotation_Target_ = rotation.Normalized();
  if (Slot_) Physics_World::Of(World()).Body_Move_Queued(*this);
}

void Rigid_Body::On_Enable() { Physics_World::Of(World()).Add_Body(*this); }

void Rigid_Body::On_Disable() { Physics_World::Of(World()).Remove_Body(*this); }

}  // namespace Engine
