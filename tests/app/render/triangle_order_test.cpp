// The order a mesh's triangles are drawn in, GPU-free: highest first, ties as authored.
#include "app/render/triangle_order.h"

#include <gtest/gtest.h>

namespace {

// One flat triangle a part, at the heights given, in the order given; triangle i's first
// index is 3 * i.
Engine::Mesh_Data Layers(std::initializer_list<float> heights) {
  Engine::Mesh_Data mesh;
  for (float y : heights) {
    for (Engine::Vector3 p : {Engine::Vector3{0, y, 0}, Engine::Vector3{0, y, 1}, Engine::Vector3{1, y, 0}}) {
      mesh.Vertices.push_back({p, {0, 1, 0}, Engine::Color::White()});
      mesh.Indices.push_back(static_cast<uint32_t>(mesh.Vertices.size() - 1));
    }
  }
  return mesh;
}

TEST(Triangle_Order, Higher_Layers_Go_First_And_Ties_Keep_Their_Order) {
  struct Case {
    const char* what;
    std::initializer_list<float> heights;
    std::vector<uint32_t> first_indices;  // of the triangles, in the order drawn
  } cases[] = {
      {"a ground authored bottom up", {-2, -0.6f, 0, 0.05f}, {9, 6, 3, 0}},
      {"already highest first", {3, 1, -1}, {0, 3, 6}},
      {"two in one plane keep the authored order", {0, 1, 0}, {3, 0, 6}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> indices = Highest_First_Indices(Layers(c.heights));
    ASSERT_EQ(indices.size(), c.first_indices.size() * 3) << c.what;
    for (size_t t = 0; t < c.first_indices.size(); ++t)
      for (uint32_t corner = 0; corner < 3; ++corner)
        EXPECT_EQ(indices[t * 3 + corner], c.first_indices[t] + corner) << c.what << ", triangle " << t;
  }
}

TEST(Triangle_Order, A_Triangle_Counts_By_Its_Centre) {
  // A wall from 0 to 3 (centre 1) and a floor at 1.5: the floor goes first, though the
  // wall reaches higher.
  Engine::Mesh_Data mesh = Layers({0, 1.5f});
  mesh.Vertices[2].Position.y = 3;
  std::vector<uint32_t> indices = Highest_First_Indices(mesh);
  EXPECT_EQ(indices, (std::vector<uint32_t>{3, 4, 5, 0, 1, 2}));
}

}  // namespace
