// Props between the camera and the player turn see-through while they cover it: which
// props cover (sight lines against mesh boxes and triangles, authored layers only), and
// the fade's pace there and back.
#include "engine/render/see_through_fader.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace {

constexpr float Frame = 1 / 60.0f;

TEST(Sight_Line, Meets_A_Placed_Box) {
  Engine::Mesh_Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
  Engine::Matrix4 at_origin = Engine::Matrix4::Identity();
  // A box 4 wide along x, 1 deep, turned 90 degrees: it now spans z from -2 to 2.
  Engine::Matrix4 turned = Engine::Matrix4::TRS({10, 0, 0}, Engine::Quaternion::Euler({0, 90, 0}), {4, 1, 1});
  struct Case {
    Engine::Vector3 From, To;
    const Engine::Matrix4* Box;
    bool Meets;
  };
  for (const Case& c : {
           Case{{-3, 0, 0}, {3, 0, 0}, &at_origin, true},         // straight through
           Case{{-3, 0.8f, 0}, {3, 0.8f, 0}, &at_origin, false},  // passes above
           Case{{-3, 0, 0}, {-1, 0, 0}, &at_origin, false},       // stops short
           Case{{0, 0, 0}, {0, 0, 0.1f}, &at_origin, true},       // starts inside
           Case{{7, 0, 1.8f}, {13, 0, 1.8f}, &turned, true},      // the turned box's long side
           Case{{7, 0, 2.3f}, {13, 0, 2.3f}, &turned, false},     // just past its end
       })
    EXPECT_EQ(Engine::Segment_Meets_Box(c.From, c.To, unit, *c.Box), c.Meets)
        << c.From.x << "," << c.From.y << "," << c.From.z << " -> " << c.To.x << "," << c.To.y << "," << c.To.z;
}

TEST(Sight_Line, Meets_A_Mesh_Only_Where_Its_Triangles_Are) {
  // One upright triangle in the x-y plane, placed 5 m along z and doubled in size.
  Engine::Mesh_Data mesh;
  for (Engine::Vector3 p : {Engine::Vector3{0, 0, 0}, Engine::Vector3{1, 0, 0}, Engine::Vector3{0, 1, 0}})
    mesh.Vertices.push_back({p, {0, 0, 1}, Engine::Color::White()});
  mesh.Indices = {0, 1, 2};
  Engine::Matrix4 placed = Engine::Matrix4::TRS({0, 0, 5}, Engine::Quaternion::Identity(), {2, 2, 2});
  struct Case {
    Engine::Vector3 From, To;
    bool Meets;
  };
  for (const Case& c : {
           Case{{0.4f, 0.4f, 0}, {0.4f, 0.4f, 10}, true},     // through its face
           Case{{0.4f, 0.4f, 10}, {0.4f, 0.4f, 0}, true},     // and from behind
           Case{{1.6f, 1.6f, 0}, {1.6f, 1.6f, 10}, false},    // the empty half of its box
           Case{{0.4f, 0.4f, 0}, {0.4f, 0.4f, 4.9f}, false},  // stops short
       })
    EXPECT_EQ(Engine::Segment_Meets_Mesh(c.From, c.To, mesh, placed), c.Meets)
        << c.From.x << "," << c.From.y << "," << c.From.z << " -> " << c.To.z;
}

class See_Through : public ::testing::Test {
 protected:
  See_Through() {
    auto& eye = World.Create_Object("Camera");
    eye.Transform().Set_Position({0, 10, -10});
    eye.Transform().Set_Euler_Angles({45, 0, 0});
    eye.Add_Component<Engine::Camera>();
    Player = &World.Create_Object("Player");
    Fader = &Player->Add_Component<Engine::See_Through_Fader>();
    Fader->Layers = {"Structure", "Entity"};
    Fader->Fade_Alpha = 0.3f;
    Fader->Fade_Seconds = 0.2f;
  }
  // A chest-sized block (the "Box" mesh) scaled up to a wall 2.2 m tall.
  Engine::Mesh_Renderer& Prop(Engine::Vector3 at, const char* layer = "Structure",
                              Engine::Scene_Object* parent = nullptr) {
    auto& o = World.Create_Object("Prop", parent);
    o.Set_Layer(Engine::Physics_World::Of(World).Layer_Index(layer));
    o.Transform().Set_Position(at);
    o.Transform().Set_Local_Scale({4, 4, 4});
    auto& r = o.Add_Component<Engine::Mesh_Renderer>();
    r.Mesh = "Box";
    return r;
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / Frame + 0.5f); i < n; ++i) World.Step_Frame(Frame);
  }
  Engine::Runtime World{std::filesystem::path(KELVAR_SOURCE_DIR) / "content"};
  Engine::Scene_Object* Player = nullptr;
  Engine::See_Through_Fader* Fader = nullptr;
};

TEST_F(See_Through, Only_Props_On_Its_Layers_In_The_Sight_Line_Cover) {
  Engine::Vector3 eye{0, 10, -10};
  EXPECT_TRUE(Fader->Covers(Prop({0, 0, -1.5f}), eye)) << "between the camera and the player";
  EXPECT_TRUE(Fader->Covers(Prop({0, 0, -1.5f}, "Entity"), eye));
  EXPECT_FALSE(Fader->Covers(Prop({0, 0, -1.5f}, "Ground"), eye)) << "the ground never fades";
  EXPECT_FALSE(Fader->Covers(Prop({5, 0, -1.5f}), eye)) << "beside the sight lines";
  EXPECT_FALSE(Fader->Covers(Prop({0, 0, 3}), eye)) << "behind the player";
  EXPECT_FALSE(Fader->Covers(Prop({0, 0, -1.5f}, "Structure", Player), eye)) << "the player's own parts";
}

TEST_F(See_Through, A_Covering_Prop_Fades_Smoothly_And_Comes_Back_When_Clear) {
  Engine::Mesh_Renderer& wall = Prop({0, 0, -1.5f});
  Engine::Mesh_Renderer& aside = Prop({6, 0, -1.5f});
  Run(0.1f);
  EXPECT_GT(wall.Fade, 0.3f) << "on its way, not at once";
  EXPECT_LT(wall.Fade, 1);
  Run(0.2f);
  EXPECT_FLOAT_EQ(wall.Fade, 0.3f);
  EXPECT_FLOAT_EQ(wall.Drawn_Alpha(), 0.3f);
  EXPECT_FLOAT_EQ(wall.Color.a, 1) << "the authored colour stays";
  EXPECT_FLOAT_EQ(aside.Fade, 1);

  Player->Transform().Set_Position({-8, 0, 4});  // walks out from behind it
  Run(0.1f);
  EXPECT_GT(wall.Fade, 0.3f);
  EXPECT_LT(wall.Fade, 1);
  Run(0.2f);
  EXPECT_FLOAT_EQ(wall.Fade, 1);

  Player->Transform().Set_Position({0, 0, 0});
  Run(0.3f);
  ASSERT_FLOAT_EQ(wall.Fade, 0.3f);
  Player->Set_Active(false);
  EXPECT_FLOAT_EQ(wall.Fade, 1) << "a fader that stops gives every prop back";
}

TEST_F(See_Through, Frames_That_Take_No_Time_Move_No_Fade) {
  Engine::Mesh_Renderer& wall = Prop({0, 0, -1.5f});
  for (int i = 0; i < 5; ++i) World.Step_Frame(0);
  EXPECT_FLOAT_EQ(wall.Fade, 1);
  Run(0.3f);
  ASSERT_FLOAT_EQ(wall.Fade, 0.3f);
  Player->Transform().Set_Position({-8, 0, 4});
  Run(0.1f);
  EXPECT_NEAR(wall.Fade, 0.65f, 0.05f) << "back at the authored pace, however many frames covered it";
}

TEST_F(See_Through, A_Prop_Destroyed_While_Faded_Is_Forgotten) {
  Engine::Mesh_Renderer& wall = Prop({0, 0, -1.5f});
  Run(0.3f);
  ASSERT_LT(wall.Fade, 1);
  World.Destroy(wall.Object());
  Run(0.1f);
  Player->Set_Active(false);  // walks the list of faded props: must not touch the dead one
  SUCCEED();
}

}  // namespace
