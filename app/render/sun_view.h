// Where the sun's shadow map lies: an orthographic box along the light, around the
// part of the camera's view that gets shadows.
#pragma once

#include "engine/core/math.h"

namespace Engine {
class Camera;
}  // namespace Engine

struct Sun_View {
  Engine::Matrix4 View_Projection;  // world to the shadow map's clip space
  float Texel_Size = 0;             // metres one shadow-map texel covers
};

// Fits the box around the ball holding the camera's view up to `shadow_distance`
// metres, so the box keeps its size while the camera moves and turns; its centre
// snaps to whole texels, so shadow edges do not crawl. Casters up to `reach` metres
// towards the sun beyond the box still cast into it.
Sun_View Fit_Sun_View(const Engine::Camera& camera, Engine::Vector2 screen, Engine::Vector3 light_direction,
                      float shadow_distance, int map_size, float reach = 60);
