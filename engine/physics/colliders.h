// The collider shapes: box, sphere, capsule and ground (a level plane or a height
// field). Sizes are in the object's space and scale with its Lossy_Scale.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace Engine {

class Box_Collider : public Collider {
 public:
  // Full edge lengths along the object's axes.
  Vector3 Size() const { return Size_; }
  void Set_Size(Vector3 size);

  // See Collider::Make_Shape.
  std::unique_ptr<btCollisionShape> Make_Shape(Vector3 scale, std::string& error) const override;

  static void Describe(Class_Builder<Box_Collider>& c) {
    Collider::Describe(c);
    c.Field("Size", &Box_Collider::Size_);
  }

 private:
  Vector3 Size_ = Vector3::One();
};

class Sphere_Collider : public Collider {
 public:
  // Scaled by the largest axis of the object's scale, so it stays round.
  float Radius() const { return Radius_; }
  void Set_Radius(float radius);

  // See Collider::Make_Shape.
  std::unique_ptr<btCollisionShape> Make_Shape(Vector3 scale, std::string& error) const override;

  static void Describe(Class_Builder<Sphere_Collider>& c) {
    Collider::Describe(c);
    c.Field("Radius", &Sphere_Collider::Radius_, Above(0));
  }

 private:
  float Radius_ = 0.5f;
};

class Capsule_Collider : public Collider {
 public:
  // Radius of the caps, scaled by the larger of the two axes across the capsule.
  float Radius() const { return Radius_; }
  // Total length along the axis, caps included (never less than twice the radius).
  float Height() const { return Height_; }
  // The axis it lies along: 0 x, 1 y, 2 z.
  int Direction() const { return Direction_; }
  void Set_Radius(float radius);
  void Set_Height(float height);
  void Set_Direction(int axis);

  // See Collider::Make_Shape.
  std::unique_ptr<btCollisionShape> Make_Shape(Vector3 scale, std::string& error) const override;

  static void Describe(Class_Builder<Capsule_Collider>& c) {
    Collider::Describe(c);
    c.Field("Radius", &Capsule_Collider::Radius_, Above(0))
        .Field("Height", &Capsule_Collider::Height_, At_Least(0))
        .Field("Direction", &Capsule_Collider::Direction_);
  }

 private:
  float Radius_ = 0.5f;
  float Height_ = 2;
  int Direction_ = 1;
};

// The ground: always static and level, whatever is above it or however its object is
// turned. With no heights it is an endless horizontal plane at the object's height.
// With heights it is a grid of Columns x Rows points Cell_Size apart, point (0, 0) at
// the object, columns along x and rows along z; Heights[row * Columns + column] is the
// height above the object.
class Ground_Collider : public Collider {
 public:
  // The height field's settings; empty heights for a plane.
  const std::vector<float>& Heights() const { return Heights_; }
  int Columns() const { return Columns_; }
  int Rows() const { return Rows_; }
  float Cell_Size() const { return Cell_Size_; }
  // Makes it a height field; empty heights make it a plane again.
  void Set_Height_Field(std::vector<float> heights, int columns, int rows, float cell_size);

  // See Collider::Make_Shape.
  std::unique_ptr<btCollisionShape> Make_Shape(Vector3 scale, std::string& error) const override;
  // Bullet centres the field on the shape's origin; this puts its corner at the object.
  Vector3 Shape_Offset(Vector3 scale) const override;
  // The ground stays level and static.
  bool Follows_Rotation() const override { return false; }
  bool Can_Ride_Body() const override { return false; }

  static void Describe(Class_Builder<Ground_Collider>& c) {
    Collider::Describe(c);
    c.Field("Heights", &Ground_Collider::Heights_)
        .Field("Columns", &Ground_Collider::Columns_)
        .Field("Rows", &Ground_Collider::Rows_)
        .Field("Cell_Size", &Ground_Collider::Cell_Size_);
  }

 private:
  // Lowest and highest of the heights.
  void Height_Range(float& low, float& high) const;

  std::vector<float> Heights_;
  int Columns_ = 0;
  int Rows_ = 0;
  float Cell_Size_ = 1;
};

}  // namespace Engine
