// The camera: where the scene is seen from. The highest-priority live camera renders.
// Projection is plain math, so game code can place UI over world points and turn a
// touch into a ray without a GPU.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/math.h"
#include "engine/render/render_component.h"

namespace Engine {

// A half-line in world space.
struct Ray {
  Vector3 Origin;
  Vector3 Direction;  // unit length
  Vector3 Point_At(float distance) const { return Origin + Direction * distance; }
};

// World space to eye space as OpenGL takes it, for an eye at `position` turned by
// `rotation`: the engine's left-handed frame with z turned round, so that the eye looks
// down eye -z. The one place where the frames meet.
Matrix4 View_Matrix_Of(Vector3 position, Quaternion rotation);

class Camera : public Render_Component<Camera, &Render_Registry::Cameras> {
 public:
  static void Describe(Class_Builder<Camera>& c) {
    c.Field("Field_Of_View", &Camera::Field_Of_View)
        .Field("Near", &Camera::Near)
        .Field("Far", &Camera::Far)
        .Field("Priority", &Camera::Priority);
  }

  float Field_Of_View = 60;  // vertical, degrees
  float Near = 0.3f;         // metres
  float Far = 500;           // metres
  int Priority = 0;          // the highest-priority live camera renders

  // World space to eye space as OpenGL takes it (View_Matrix_Of the camera).
  Matrix4 View_Matrix() const;
  // Eye space to clip space for a screen of this width / height.
  Matrix4 Projection_Matrix(float aspect) const;
  // Both at once, for a screen of `screen` pixels.
  Matrix4 View_Projection(Vector2 screen) const;

  // Where a world point appears on a screen of `screen` pixels: x right and y up in
  // pixels from the lower left corner, z its distance in front of the camera in
  // metres (negative behind it, where x and y mean nothing).
  Vector3 World_To_Screen(Vector3 point, Vector2 screen) const;
  // The ray from the camera through a screen point (pixels, y up).
  Ray Screen_Point_To_Ray(Vector2 point, Vector2 screen) const;
};

}  // namespace Engine
