/*
 * Builds the view and projection matrices and maps points both ways between world and screen.
 * World_To_Screen goes through the combined matrix, while Screen_Point_To_Ray works from the field
 * of view directly and needs no inverse. Screens without height fall back to an aspect of 1.
 */
#include "engine/render/camera.h"

#include <algorithm>

namespace Engine {

Matrix4 View_Matrix_Of(Vector3 position, Quaternion rotation) {
  Matrix4 view = Matrix4::TRS(position, rotation, Vector3::One()).Inverse();
  // Negating the z row puts a point 5 metres ahead at eye z -5.
  for (int column = 0; column < 4; ++column) view(2, column) = -view(2, column);
  return view;
}

Matrix4 Camera::View_Matrix() const { return View_Matrix_Of(Transform().Position(), Transform().Rotation()); }

Matrix4 Camera::Projection_Matrix(float aspect) const {
  return Matrix4::Perspective(Field_Of_View, aspect > 0 ? aspect : 1.0f, Near, Far);
}

Matrix4 Camera::View_Projection(Vector2 screen) const {
  return Projection_Matrix(screen.y > 0 ? screen.x / screen.y : 1.0f) * View_Matrix();
}

Vector3 Camera::World_To_Screen(Vector3 point, Vector2 screen) const {
  Matrix4 vp = View_Projection(screen);
  float clip[4];
  for (int row = 0; row < 4; ++row)
    clip[row] = vp(row, 0) * point.x + vp(row, 1) * point.y + vp(row, 2) * point.z + vp(row, 3);
  float depth = Dot(point - Transform().Position(), Transform().Forward());
  // On the camera plane the point has no image; anything far to the side will do.
  float w = std::fabs(clip[3]) > 1e-6f ? clip[3] : 1e-6f;
  // Clip range -1 to 1 becomes 0 to the screen size: on a width of 800, 0.5 lands at 600.
  return {(clip[0] / w * 0.5f + 0.5f) * screen.x, (clip[1] / w * 0.5f + 0.5f) * screen.y, depth};
}

Ray Camera::Screen_Point_To_Ray(Vector2 point, Vector2 screen) const {
  float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  float ndc_x = screen.x > 0 ? point.x / screen.x * 2 - 1 : 0;
  float ndc_y = screen.y > 0 ? point.y / screen.y * 2 - 1 : 0;
  // The clamp keeps the half angle below 90 degrees, where the tangent has no finite value.
  float tan_half = std::tan(std::clamp(Field_Of_View, 1.0f, 179.0f) * Deg_To_Rad * 0.5f);
  Vector3 local{ndc_x * tan_half * aspect, ndc_y * tan_half, 1};
  return {Transform().Position(), (Transform().Rotation() * local).Normalized()};
}

}  // namespace Engine
