/*
 * Builds the sun's orthographic matrix by wrapping a slice of the camera's view in a ball and
 * boxing that ball along the light. The ball's radius depends only on the lens, screen shape and
 * distances, not on where the camera looks.
 */
#include "app/render/sun_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"

using namespace Engine;

Sun_View Fit_Sun_View(const Camera& camera, Vector2 screen, Vector3 light_direction, float shadow_distance,
                      int map_size, float reach) {
  const Engine::Transform& t = camera.Transform();
  Vector3 forward = t.Forward(), right = t.Right(), up = t.Up(), eye = t.Position();
  float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  float tan_y = std::tan(camera.Field_Of_View * Deg_To_Rad * 0.5f), tan_x = tan_y * aspect;
  // Keeps the slice at least 1 metre deep, even if the shadow distance lies before the near plane.
  float near_d = camera.Near, far_d = std::max(camera.Near + 1, std::min(camera.Far, shadow_distance));

  // The ball around the slice of the view: centred on the axis where it best holds both ends.
  float mid = (near_d + far_d) * 0.5f;
  Vector3 center = eye + forward * mid;
  float radius = 0;
  for (float d : {near_d, far_d})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        Vector3 corner = eye + forward * d + right * (sx * tan_x * d) + up * (sy * tan_y * d);
        radius = std::max(radius, Distance(corner, center));
      }

  Vector3 direction = light_direction.Normalized();
  if (direction.Sqr_Magnitude() == 0) direction = {0, -1, 0};
  // An up vector nearly parallel to the light would give no usable rotation.
  Vector3 helper_up = std::fabs(direction.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
  // Placed at the world origin, not at the camera, so the texel grid snapped to below stays fixed
  // in the world.
  Matrix4 view = View_Matrix_Of({}, Quaternion::Look_Rotation(direction, helper_up));
  Vector3 c = view.Transform_Point(center);
  float texel = 2 * radius / static_cast<float>(std::max(map_size, 1));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // The view looks down negative z, hence the signs; reach extends only the side towards the sun.
  Matrix4 projection = Matrix4::Orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                             -c.z - radius - reach, -c.z + radius);
  return {projection * view, texel};
}
