// The primitive shapes meshes are composed of, built in the shape's own space: centred
// on the origin and sized in metres, so that rounded corners stay round on any size.
//
//   Box, Rounded_Box, Wedge (a roof prism: ridge along z at the top), Sphere,
//   Hemisphere (dome up, flat base), Cylinder, Rounded_Cylinder, Cone (tip up),
//   Capsule (along y), Torus (ring around y), Disc and Plane (facing up, at y = 0).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace Engine {

enum class e_Mesh_Shape {
  Box,
  Rounded_Box,
  Wedge,
  Sphere,
  Hemisphere,
  Cylinder,
  Rounded_Cylinder,
  Cone,
  Capsule,
  Torus,
  Disc,
  Plane,
};

template <>
struct Enum_Names<e_Mesh_Shape> {
  static constexpr std::string_view Names[] = {
      "Box",  "Rounded_Box", "Wedge", "Sphere", "Hemisphere", "Cylinder", "Rounded_Cylinder",
      "Cone", "Capsule",     "Torus", "Disc",   "Plane"};
};

// How to build one shape.
struct Shape_Params {
  e_Mesh_Shape Shape = e_Mesh_Shape::Box;
  Vector3 Size{1, 1, 1};  // extent on each axis, metres
  int Segments = 12;      // divisions around (round shapes) or across (planes)
  int Rings = 6;          // divisions from pole to pole (spheres, tori)
  float Radius = 0.1f;    // rounding radius of the rounded shapes, metres
  float Taper = 1;        // top size relative to the bottom (box, cylinder)
};

// An indexed triangle list with an outward normal per vertex, before colouring.
struct Shape_Geometry {
  std::vector<Vector3> Positions;
  std::vector<Vector3> Normals;
  std::vector<uint32_t> Indices;

  // Whether every vertex is on a surface that can be pushed outwards from the centre
  // (closed shapes) rather than along y (plane, disc).
  bool Closed = true;
};

// Builds a shape. Triangles face outwards; none is degenerate.
Shape_Geometry Build_Shape(const Shape_Params& params);

// Pushes each vertex by up to `amount` metres with smooth value noise of its position,
// so that vertices in one place move alike and the surface stays closed; `axes` weighs
// the push on each axis.
void Apply_Noise(Shape_Geometry& geometry, float amount, Vector3 axes, float cell_size, uint32_t seed);

// A repeatable hash of an integer lattice point and a seed, in [0, 1).
float Lattice_Hash(int x, int y, int z, uint32_t seed);

}  // namespace Engine
