// Sorting a frame into batches, GPU-free: one batch per mesh and material, culling, the
// blended ones apart and far to near, and the sun's casters per mesh.
#include "app/render/draw_list.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"

namespace {

// A test puts its objects in World with Add, calls Build once, and reads the result from List.
// Build adds a camera component to the same object each time it runs, so a second call in one test
// would leave that object with two.
class Batching : public ::testing::Test {
 protected:
  // Returns the renderer so that a test can change a single property before Build reads it. The
  // mesh name is also the object's name, and several objects may share it.
  Engine::Mesh_Renderer& Add(const std::string& mesh, Engine::Vector3 at) {
    auto& o = World.Create_Object(mesh);
    o.Transform().Set_Position(at);
    auto& r = o.Add_Component<Engine::Mesh_Renderer>();
    r.Mesh = mesh;
    return r;
  }
  // Shadow casters are gathered against the frustum passed in; the tests that are not about
  // shadows leave it null. The mesh lookup answers every name with Unit_Mesh, so batches differ by
  // name while their boxes have the same size before scaling.
  void Build(const Frustum* shadow = nullptr) {
    Engine::Camera& camera = Camera_Object.Add_Component<Engine::Camera>();
    Frustum view = Frustum::From_Matrix(camera.View_Projection({540, 960}));
    Builder.Build(
        Engine::Render_Registry::Of(World), view, shadow, camera.Transform().Position(),
        [this](const std::string&) -> const Engine::Mesh_Data& { return Unit_Mesh; }, List);
  }
  // Counts the objects drawn, however they are grouped, so a test can tell a lost object from one
  // that merely went to another batch.
  static size_t Instances(const std::vector<Draw_Batch>& batches) {
    size_t n = 0;
    for (const auto& b : batches) n += b.Instances.size();
    return n;
  }

  Engine::Runtime World;
  // Must stay declared after World, since members are initialised in that order and this one
  // creates an object in it. From (0, 10, -10), tilted down by 45 degrees, the camera looks
  // straight at the origin, which is why the tests place their visible objects near there.
  Engine::Scene_Object& Camera_Object = [this]() -> Engine::Scene_Object& {
    auto& o = World.Create_Object("Camera");
    o.Transform().Set_Position({0, 10, -10});
    o.Transform().Set_Euler_Angles({45, 0, 0});
    return o;
  }();
  // Has bounds but no vertices or indices, so culling goes by the box alone: one unit each way,
  // standing on the ground.
  Engine::Mesh_Data Unit_Mesh{{}, {}, {{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}}};
  Draw_List_Builder Builder;
  Draw_List List;
};

TEST_F(Batching, Objects_Of_One_Mesh_And_Material_Are_One_Batch) {
  for (int i = 0; i < 5; ++i) Add("Tree", {static_cast<float>(i), 0, 0});
  Add("Rock", {1, 0, 1});
  Add("Tree", {2, 0, 2}).Color = {1, 0.5f, 0.5f, 1};  // a tint rides on the instance
  Add("Tree", {3, 0, 2}).Texture = "Grass";           // another texture is another material
  Add("Tree", {4, 0, 2}).Texture_Offset = {0, 0.5f};
  Add("Tree", {4, 0, 3}).Receive_Shadows = false;
  Build();
  // The five plain trees and the tinted one share a batch of 6. Rock, the Grass texture, the
  // texture offset and the tree that receives no shadows make a batch of 1 each: 5 batches, 10
  // instances. The boxes are equally large, so the batches stay in the order their first objects
  // were added.
  ASSERT_EQ(List.Opaque.size(), 5u);
  EXPECT_EQ(List.Opaque[0].Mesh, "Tree");
  EXPECT_EQ(List.Opaque[0].Instances.size(), 6u);
  EXPECT_EQ(List.Opaque[1].Mesh, "Rock");
  EXPECT_EQ(List.Opaque[2].Material.Texture, "Grass");
  EXPECT_EQ(Instances(List.Opaque), 10u);
  EXPECT_TRUE(List.Transparent.empty());
}

TEST_F(Batching, Small_Opaque_Batches_Go_Before_Large_Ones) {
  Add("Ground", {0, 0, 0}).Object().Transform().Set_Local_Scale({40, 1, 40});
  Add("Paths", {0, 0, 0}).Object().Transform().Set_Local_Scale({20, 1, 20});
  Add("Tree", {1, 0, 0});
  Add("Rock", {2, 0, 0});
  // Tree was added before Rock, and its first object is just as large, so only this doubled one
  // can put Rock ahead of it.
  Add("Tree", {3, 0, 0}).Object().Transform().Set_Local_Scale({2, 2, 2});  // a batch counts by its largest
  Build();
  std::vector<std::string> order;
  for (const auto& b : List.Opaque) order.push_back(b.Mesh);
  EXPECT_EQ(order, (std::vector<std::string>{"Rock", "Tree", "Paths", "Ground"}));
}

TEST_F(Batching, Hidden_And_Unseen_Objects_Are_Left_Out) {
  Add("Tree", {0, 0, 0});
  Add("Tree", {0, 0, 0}).Object().Set_Active(false);
  Add("Tree", {0, 0, 0}).Set_Enabled(false);
  Add("Tree", {0, 0, 0}).Color.a = 0;
  Add("Tree", {0, 0, -40});  // behind the camera
  Add("Tree", {300, 0, 0});  // far to the side
  Build();
  EXPECT_EQ(Instances(List.Opaque), 1u);
  // Only the two objects outside the view count as culled. The inactive, disabled and fully
  // transparent ones are dropped without being counted.
  EXPECT_EQ(List.Culled, 2u);
}

TEST_F(Batching, Blended_Objects_Come_Apart_Far_To_Near) {
  Add("Glass", {0, 0, 0}).Color.a = 0.5f;
  // Added after the nearer Glass at z 0, so the order expected below can only come from sorting.
  // The camera stands at z -10, which makes Bubble at z 20 the farthest of all.
  Add("Glass", {0, 0, 12}).Color.a = 0.5f;
  Add("Bubble", {0, 0, 20}).Color.a = 0.5f;
  Add("Glass", {0, 0, 6});
  Build();
  ASSERT_EQ(List.Transparent.size(), 2u);
  EXPECT_EQ(List.Transparent[0].Mesh, "Bubble");
  ASSERT_EQ(List.Transparent[1].Instances.size(), 2u);
  // Row 2, column 3 of the model matrix is the z of the object's position.
  EXPECT_FLOAT_EQ(List.Transparent[1].Instances[0].Model(2, 3), 12) << "the farther one first";
  EXPECT_EQ(Instances(List.Opaque), 1u);
}

TEST_F(Batching, The_Sun_Sees_Opaque_Casters_In_View_By_Mesh_Alone) {
  Add("Tree", {0, 0, 0});
  Add("Tree", {1, 0, 0}).Texture = "Grass";
  Add("Tree", {2, 0, 0}).Cast_Shadows = false;
  Add("Tree", {3, 0, 0}).Color.a = 0.5f;
  Add("Tree", {0, 0, -40});            // out of view: its shadow would be a stray shape at the edge
  Add("Tree", {4, 0, 0}).Fade = 0.3f;  // faded for the player's sake: still casts
  // Reaches 100 units each way and so holds every object here, including the tree at z -40. That
  // tree can only be left out by the camera's own view.
  Frustum everything = Frustum::From_Matrix(Engine::Matrix4::Orthographic(-100, 100, -100, 100, -100, 100));
  Build(&everything);
  // Three casters remain: the plain tree, the Grass one and the faded one. They share one batch
  // although their textures differ, which would split them among the opaque batches.
  ASSERT_EQ(List.Shadow_Casters.size(), 1u);
  EXPECT_EQ(List.Shadow_Casters[0].Instances.size(), 3u);
}

TEST_F(Batching, A_Faded_Prop_Is_Drawn_Blended_With_Its_Fade) {
  Engine::Mesh_Renderer& faded = Add("Palm", {0, 0, 0});
  faded.Color = {1, 0.5f, 0.5f, 1};
  faded.Fade = 0.4f;
  Add("Palm", {1, 0, 0}).Fade = 0;
  Build();
  EXPECT_TRUE(List.Opaque.empty());
  ASSERT_EQ(List.Transparent.size(), 1u);
  ASSERT_EQ(List.Transparent[0].Instances.size(), 1u) << "faded out entirely: not drawn";
  Engine::Color tint = List.Transparent[0].Instances[0].Tint;
  // The tint's alpha is the colour's alpha times the fade, 1 * 0.4, while green stays at 0.5.
  EXPECT_FLOAT_EQ(tint.a, 0.4f);
  EXPECT_FLOAT_EQ(tint.g, 0.5f);
  EXPECT_FLOAT_EQ(faded.Color.a, 1) << "the authored colour is left alone";
}

TEST(Frustum_Test, A_Mesh_Across_The_Edge_Is_Seen_Only_Where_A_Part_Of_It_Is) {
  Engine::World world;
  auto& eye = world.Create_Object("Camera");
  eye.Transform().Set_Position({0, 10, -10});
  eye.Transform().Set_Euler_Angles({45, 0, 0});
  Frustum view = Frustum::From_Matrix(eye.Add_Component<Engine::Camera>().View_Projection({540, 960}));
  // A long box across the left edge of the view; where its vertices lie decides.
  auto mesh = [](std::vector<Engine::Vector3> points) {
    Engine::Mesh_Data m;
    for (Engine::Vector3 p : points) m.Vertices.push_back({p, {0, 1, 0}, Engine::Color::White()});
    // The box is the same whichever points are given, and part of it is in view at the origin. A
    // test of the box alone would therefore answer yes for all three meshes placed there.
    m.Bounds = {{-30, 0, -0.5f}, {0, 1, 0.5f}};
    return m;
  };
  Engine::Matrix4 at_origin = Engine::Matrix4::Identity();
  EXPECT_FALSE(view.Sees_Mesh(mesh({{-30, 0, -0.5f}, {-28, 1, 0.5f}}), at_origin)) << "its parts are all out of sight";
  EXPECT_TRUE(view.Sees_Mesh(mesh({{-30, 0, -0.5f}, {0, 1, 0.5f}}), at_origin)) << "one end is in sight";
  EXPECT_TRUE(view.Sees_Mesh(mesh({}), at_origin)) << "no vertices: the box decides";
  // Moves the box itself out of view, from x -230 to -200.
  Engine::Matrix4 far_away = Engine::Matrix4::TRS({-200, 0, 0}, Engine::Quaternion::Identity(), {1, 1, 1});
  EXPECT_FALSE(view.Sees_Mesh(mesh({{0, 1, 0.5f}}), far_away));

  // Triangles: a quad far wider than the view, seen through its middle, with all four
  // corners out of sight, is seen; the same quad moved off to the left is not.
  Engine::Mesh_Data quad;
  for (Engine::Vector3 p : {Engine::Vector3{-40, 0, -2}, {40, 0, -2}, {40, 0, 2}, {-40, 0, 2}})
    quad.Vertices.push_back({p, {0, 1, 0}, Engine::Color::White()});
  // Two triangles that share the diagonal from corner 0 to corner 2 and together fill the quad.
  // With no corner in sight, only they can show that it crosses the view.
  quad.Indices = {0, 2, 1, 0, 3, 2};
  quad.Bounds = {{-40, 0, -2}, {40, 0, 2}};
  EXPECT_TRUE(view.Sees_Mesh(quad, at_origin)) << "a river across the whole view";
  // The quad now spans x from -110 to -30, wholly to the left of the view.
  Engine::Matrix4 left = Engine::Matrix4::TRS({-70, 0, 0}, Engine::Quaternion::Identity(), {1, 1, 1});
  EXPECT_FALSE(view.Sees_Mesh(quad, left));
}

}  // namespace
