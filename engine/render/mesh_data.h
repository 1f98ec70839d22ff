// A mesh ready to draw: an indexed triangle list with a normal and a colour per vertex.
// Triangles face outwards by their vertex order: seen from outside, (b - a) x (c - a)
// points at the viewer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

struct Mesh_Vertex {
  Vector3 Position;
  Vector3 Normal;  // unit length
  Engine::Color Color;
};

// An axis-aligned box around a mesh, and the ball around that box.
struct Mesh_Bounds {
  Vector3 Min;
  Vector3 Max;
  Vector3 Center() const { return (Min + Max) * 0.5f; }
  float Radius() const { return (Max - Min).Magnitude() * 0.5f; }
};

struct Mesh_Data {
  std::vector<Mesh_Vertex> Vertices;
  std::vector<uint32_t> Indices;  // three per triangle
  Mesh_Bounds Bounds;

  size_t Triangle_Count() const { return Indices.size() / 3; }
  // Recomputes Bounds from the vertices (zero when there are none).
  void Update_Bounds();
};

}  // namespace Engine
