// A rigid body: makes its object, with the colliders on it and below it, move under
// physics (dynamic) or follow its transform and push what it meets (kinematic).
//
// Settings take effect at once; velocities, forces and moves act from the next step.
#pragma once

#include <string_view>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace Engine {

struct Body_Slot;

// How a body meets what it moves into.
enum class e_Collision_Mode {
  Discrete,   // tested at each step's pose: cheap, but a fast body may pass through thin things
  Continuous  // also swept between poses with a sphere sized from its shape
};

template <>
struct Enum_Names<e_Collision_Mode> {
  static constexpr std::string_view Names[] = {"Discrete", "Continuous"};
};

// How Add_Force reads its vector.
enum class e_Force_Mode {
  Force,           // newtons, acting over the next step
  Impulse,         // newton-seconds, at once
  Velocity_Change  // metres per second, whatever the mass
};

class Rigid_Body : public Component {
 public:
  // In kilograms; kept above zero.
  float Mass() const { return Mass_; }
  void Set_Mass(float mass);
  bool Is_Kinematic() const { return Is_Kinematic_; }
  void Set_Is_Kinematic(bool kinematic);
  bool Use_Gravity() const { return Use_Gravity_; }
  void Set_Use_Gravity(bool use_gravity);
  e_Collision_Mode Collision_Mode() const { return Collision_Mode_; }
  void Set_Collision_Mode(e_Collision_Mode mode);
  // Frozen axes never turn under physics (an upright walker's capsule freezes x and z).
  bool Freeze_Rotation_X() const { return Freeze_Rotation_X_; }
  bool Freeze_Rotation_Y() const { return Freeze_Rotation_Y_; }
  bool Freeze_Rotation_Z() const { return Freeze_Rotation_Z_; }
  void Set_Freeze_Rotation(bool x, bool y, bool z);
  // The fraction of velocity lost per second, 0 to 1.
  float Linear_Damping() const { return Linear_Damping_; }
  float Angular_Damping() const { return Angular_Damping_; }
  void Set_Damping(float linear, float angular);

  // World velocity in metres per second (a kinematic body's comes from its motion).
  Vector3 Velocity() const;
  void Set_Velocity(Vector3 velocity);
  // World angular velocity in radians per second.
  Vector3 Angular_Velocity() const;
  void Set_Angular_Velocity(Vector3 velocity);
  // Queues a push through the centre of mass, applied at the next step (dynamic only).
  void Add_Force(Vector3 force, e_Force_Mode mode = e_Force_Mode::Force);
  // Puts the body at a world position or rotation at the next step; a kinematic body
  // travels there and pushes what is in the way, a dynamic one is placed there.
  void Move_Position(Vector3 position);
  void Move_Rotation(Quaternion rotation);

  // Joins the physics world, taking the colliders on and below its object along.
  void On_Enable() override;
  // Leaves it; its colliders stay, static or on a body further up.
  void On_Disable() override;

  static void Describe(Class_Builder<Rigid_Body>& c) {
    c.Field("Mass", &Rigid_Body::Mass_)
        .Field("Is_Kinematic", &Rigid_Body::Is_Kinematic_)
        .Field("Use_Gravity", &Rigid_Body::Use_Gravity_)
        .Field("Collision_Mode", &Rigid_Body::Collision_Mode_)
        .Field("Freeze_Rotation_X", &Rigid_Body::Freeze_Rotation_X_)
        .Field("Freeze_Rotation_Y", &Rigid_Body::Freeze_Rotation_Y_)
        .Field("Freeze_Rotation_Z", &Rigid_Body::Freeze_Rotation_Z_)
        .Field("Linear_Damping", &Rigid_Body::Linear_Damping_)
        .Field("Angular_Damping", &Rigid_Body::Angular_Damping_);
  }

 private:
  friend class Physics_World;

  void Settings_Changed();

  float Mass_ = 1;
  bool Is_Kinematic_ = false;
  bool Use_Gravity_ = true;
  e_Collision_Mode Collision_Mode_ = e_Collision_Mode::Discrete;
  bool Freeze_Rotation_X_ = false;
  bool Freeze_Rotation_Y_ = false;
  bool Freeze_Rotation_Z_ = false;
  float Linear_Damping_ = 0;
  float Angular_Damping_ = 0;

  // Kept here while the body is not built, and on it once it is.
  Vector3 Velocity_;
  Vector3 Angular_Velocity_;
  // Waiting for the next step.
  Vector3 Queued_Force_;
  Vector3 Queued_Impulse_;
  Vector3 Queued_Velocity_Change_;
  bool Has_Move_Position_ = false;
  bool Has_Move_Rotation_ = false;
  Vector3 Move_Position_Target_;
  Quaternion Move_Rotation_Target_;

  Body_Slot* Slot_ = nullptr;
};

}  // namespace Engine
