/*
 * Sorts a mesh's index triples by height and leaves its vertices untouched.
 */
#include "app/render/triangle_order.h"

#include <algorithm>
#include <numeric>

using namespace Engine;

std::vector<uint32_t> Highest_First_Indices(const Mesh_Data& mesh) {
  size_t count = mesh.Triangle_Count();
  std::vector<float> height(count);
  // The sum of three corners ranks triangles just as their centres would, without dividing by
  // three.
  for (size_t t = 0; t < count; ++t)
    for (size_t corner = 0; corner < 3; ++corner) height[t] += mesh.Vertices[mesh.Indices[t * 3 + corner]].Position.y;
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  // Heights 1, 5, 5 give the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return height[a] > height[b]; });
  std::vector<uint32_t> indices;
  indices.reserve(count * 3);
  for (size_t t : order) indices.insert(indices.end(), mesh.Indices.begin() + t * 3, mesh.Indices.begin() + t * 3 + 3);
  return indices;
}
