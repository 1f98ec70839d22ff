/*
 * Spaces a node's children along a polyline. Align_Objects asks Get_Target_Point for each child's
 * own point and for the one a step further, and the difference between the two gives the direction
 * to face.
 */
#include "game/util/object_sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace {
// Segments this short have no direction.
constexpr float Degenerate_Length = 1e-5f;

// The rotation that turns direction `from` into direction `to` (both non-zero).
Engine::Quaternion From_To(Engine::Vector3 from, Engine::Vector3 to) {
  Engine::Vector3 a = from.Normalized(), b = to.Normalized();
  // Rounding can push the dot product just past 1, where acos would return NaN.
  float cosine = std::clamp(Engine::Dot(a, b), -1.0f, 1.0f);
  Engine::Vector3 axis = Engine::Cross(a, b);
  // Parallel directions give a cross product near zero, which cannot serve as an axis.
  if (axis.Sqr_Magnitude() < 1e-12f) {
    if (cosine > 0) return Engine::Quaternion::Identity();
    // Opposite: half a turn about any axis square to `a`.
    axis = Engine::Cross(a, std::fabs(a.x) < 0.9f ? Engine::Vector3{1, 0, 0} : Engine::Vector3{0, 1, 0});
  }
  return Engine::Quaternion::Angle_Axis(std::acos(cosine) * 180.0f / 3.14159265358979f, axis.Normalized());
}
}  // namespace

Engine::Vector3 Object_Sequence::Get_Target_Point(float distance) const {
  float walked = 0;
  for (size_t k = 0; k + 1 < Points.size(); ++k) {
    Engine::Vector3 segment = Points[k + 1] - Points[k];
    float length = segment.Magnitude();
    // For points (0,0,0), (2,0,0), (2,0,3) and distance 3, the first segment leaves walked = 2,
    // and the second yields (2,0,1).
    if (walked + length >= distance) {
      // Repeated points give a zero unit, which avoids dividing by zero and returns the segment's
      // start.
      Engine::Vector3 unit = length > Degenerate_Length ? segment * (1 / length) : Engine::Vector3{};
      return Points[k] + unit * (distance - walked);
    }
    walked += length;
  }
  return Points.empty() ? Engine::Vector3{} : Points.back();
}

void Object_Sequence::Align_Objects() {
  if (Points.empty()) return;
  Engine::Quaternion to_forward =
      Forward_Vector.Sqr_Magnitude() > 0 ? From_To({0, 0, 1}, Forward_Vector) : Engine::Quaternion::Identity();
  for (size_t i = 0; i < Object().Child_Count(); ++i) {
    Engine::Transform& child = Object().Child(i)->Transform();
    Engine::Vector3 p0 = Get_Target_Point(Distance * static_cast<float>(i));
    Engine::Vector3 p1 = Get_Target_Point(Distance * static_cast<float>(i + 1));
    child.Set_Local_Position(p0);
    Engine::Vector3 direction = to_forward * (p1 - p0);
    // Once both points lie at the path's end the direction is zero, and the child is left
    // unrotated.
    child.Set_Local_Rotation(direction.Sqr_Magnitude() > 0 ? Engine::Quaternion::Look_Rotation(direction, Up_Vector)
                                                           : Engine::Quaternion::Identity());
  }
}
