/*
 * Turns collider settings into Bullet shapes. Setters store the value as given and report the
 * change; the checks wait until Make_Shape, which returns a shape or null with a reason. Scales
 * are taken as absolute values, so a mirrored object gets a shape of the same size. The ground
 * also has Shape_Offset, which must work from the same heights, cell size and scale as its shape.
 */
#include "engine/physics/colliders.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_state.h"

namespace Engine {

namespace {
// Bullet keeps a margin inside a box; it must stay well inside a thin one.
constexpr float Box_Margin = 0.04f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Largest(Vector3 v) { return std::max({v.x, v.y, v.z}); }
float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}  // namespace

void Box_Collider::Set_Size(Vector3 size) {
  Size_ = size;
  Settings_Changed();
}

std::unique_ptr<btCollisionShape> Box_Collider::Make_Shape(Vector3 scale, std::string& error) const {
  Vector3 half = Scale(Abs(Size_), Abs(scale)) * 0.5f;
  float smallest = std::min({half.x, half.y, half.z});
  if (!(smallest > 0)) {
    error = "a box needs a size above zero on every axis";
    return nullptr;
  }
  auto shape = std::make_unique<btBoxShape>(To_Bullet(half));
  // A box 0.1 thick has a half size of 0.05 and gets a margin of 0.025; from a half size of 0.08
  // up the full 0.04 applies.
  shape->setMargin(std::min(Box_Margin, smallest * 0.5f));
  return shape;
}

void Sphere_Collider::Set_Radius(float radius) {
  Radius_ = radius;
  Settings_Changed();
}

std::unique_ptr<btCollisionShape> Sphere_Collider::Make_Shape(Vector3 scale, std::string& error) const {
  float radius = Radius_ * Largest(Abs(scale));
  // Written as a negation so that a NaN radius is refused too.
  if (!(radius > 0)) {
    error = "a sphere needs a radius above zero";
    return nullptr;
  }
  return std::make_unique<btSphereShape>(radius);
}

void Capsule_Collider::Set_Radius(float radius) {
  Radius_ = radius;
  Settings_Changed();
}

void Capsule_Collider::Set_Height(float height) {
  Height_ = height;
  Settings_Changed();
}

void Capsule_Collider::Set_Direction(int axis) {
  Direction_ = axis;
  Settings_Changed();
}

std::unique_ptr<btCollisionShape> Capsule_Collider::Make_Shape(Vector3 scale, std::string& error) const {
  // Checked before Axis is used, which would take any other number for z.
  if (Direction_ < 0 || Direction_ > 2) {
    error = "a capsule's direction is 0 (x), 1 (y) or 2 (z)";
    return nullptr;
  }
  Vector3 s = Abs(scale);
  // The remainders pick the two axes across the capsule. With direction 1, scale (1, 2, 3), radius
  // 0.5 and height 2, across is 3, the radius 1.5 and the straight part 4 - 3 = 1.
  float across = std::max(Axis(s, (Direction_ + 1) % 3), Axis(s, (Direction_ + 2) % 3));
  float radius = Radius_ * across;
  // Bullet's height is the straight part between the caps.
  float straight = std::max(0.0f, Height_ * Axis(s, Direction_) - 2 * radius);
  if (!(radius > 0)) {
    error = "a capsule needs a radius above zero";
    return nullptr;
  }
  switch (Direction_) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, straight);
    case 1: return std::make_unique<btCapsuleShape>(radius, straight);
    default: return std::make_unique<btCapsuleShapeZ>(radius, straight);
  }
}

void Ground_Collider::Set_Height_Field(std::vector<float> heights, int columns, int rows, float cell_size) {
  Heights_ = std::move(heights);
  Columns_ = columns;
  Rows_ = rows;
  Cell_Size_ = cell_size;
  Settings_Changed();
}

// Needs at least one height, since the iterators are dereferenced unchecked; both callers return
// early when there are none.
void Ground_Collider::Height_Range(float& low, float& high) const {
  auto [lowest, highest] = std::minmax_element(Heights_.begin(), Heights_.end());
  low = *lowest;
  high = *highest;
}

std::unique_ptr<btCollisionShape> Ground_Collider::Make_Shape(Vector3 scale, std::string& error) const {
  if (Heights_.empty()) return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  // The minimums are tested first, so no negative count reaches the casts, and the product is
  // taken in size_t so it cannot overflow an int.
  if (Columns_ < 2 || Rows_ < 2 || Heights_.size() != static_cast<size_t>(Columns_) * static_cast<size_t>(Rows_)) {
    error = "a height field needs at least 2 columns and 2 rows and Columns x Rows heights";
    return nullptr;
  }
  if (!(Cell_Size_ > 0)) {
    error = "a height field needs a cell size above zero";
    return nullptr;
  }
  float low = 0, high = 0;
  Height_Range(low, high);
  // The shape reads the heights where they are: a change of them rebuilds it.
  auto shape = std::make_unique<btHeightfieldTerrainShape>(Columns_, Rows_, Heights_.data(), low, high, 1, false);
  Vector3 s = Abs(scale);
  // The grid is built with points one unit apart, so the cell size goes into the x and z scaling;
  // heights take only the object's y scale.
  shape->setLocalScaling(btVector3(Cell_Size_ * s.x, s.y, Cell_Size_ * s.z));
  return shape;
}

Vector3 Ground_Collider::Shape_Offset(Vector3 scale) const {
  // The plane already passes through the object's origin.
  if (Heights_.empty()) return {};
  float low = 0, high = 0;
  Height_Range(low, high);
  // Bullet centres the grid and the height range on the shape's origin.
  Vector3 s = Abs(scale);
  // Five columns 2 apart at scale 1 span 8, so x shifts by 4; heights from -1 to 3 shift y by 1.
  return {(Columns_ - 1) * Cell_Size_ * 0.5f * s.x, (low + high) * 0.5f * s.y, (Rows_ - 1) * Cell_Size_ * 0.5f * s.z};
}

}  // namespace Engine
