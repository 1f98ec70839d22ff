/*
 * Asks the physics world questions and checks the answers: rays that report the nearest collider
 * with its point, normal and distance, spheres that list what they touch, and a scene file read
 * back field by field. The fixture names three layers, and queries pick among them with a bit
 * mask. Several tests query straight after adding colliders, with no step run in between, so a
 * query has to take in pending changes by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics/physics_scene.h"

namespace {

using namespace Physics_Test;

class Physics_Query_Test : public Physics_Fixture {
 protected:
  void SetUp() override { Content.Write("physics_layers.json", R"({"Layers": ["Default", "Ground", "Item"]})"); }
  // Bit n stands for layer index n: Item is index 2, so its mask is 4. The name has to be in the
  // layers file, since an unknown one gives -1 and a shift by that is undefined.
  uint32_t Mask(const char* layer) { return 1u << Physics().Layer_Index(layer); }
  Engine::Scene_Object& Make_On(const char* layer, const std::string& name, Vector3 position) {
    auto& o = Make(name, position);
    o.Set_Layer(Physics().Layer_Index(layer));
    return o;
  }
};

TEST_F(Physics_Query_Test, A_Ray_Reports_The_Nearest_Collider_On_The_Asked_Layers) {
  auto& ground = Make_On("Ground", "Ground", {0, 0, 0});
  auto& plane = Add<Engine::Ground_Collider>(ground);
  auto& crate = Make_On("Item", "Crate", {0, 1, 0});
  auto& box = Add_Box(crate, {2, 2, 2});
  auto& zone = Make_On("Item", "Zone", {0, 4, 0});
  auto& zone_box = Add_Box(zone, {2, 2, 2}, true);

  Engine::Raycast_Hit hit;
  ASSERT_TRUE(Physics().Raycast({0, 10, 0}, {0, -2, 0}, 20, Engine::All_Layers, hit));
  EXPECT_EQ(hit.Collider, &box) << "triggers are skipped unless asked for";
  // The crate is 2 high about y 1, so its top is at 2, which is 8 below the start of the ray.
  EXPECT_NEAR(hit.Point.y, 2, 1e-3f);
  EXPECT_NEAR(hit.Normal.y, 1, 1e-3f);
  EXPECT_NEAR(hit.Distance, 8, 1e-3f) << "in units, though the direction was not unit length";

  ASSERT_TRUE(Physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, Engine::All_Layers, hit, true));
  EXPECT_EQ(hit.Collider, &zone_box);

  ASSERT_TRUE(Physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, Mask("Ground"), hit));
  EXPECT_EQ(hit.Collider, &plane);
  EXPECT_NEAR(hit.Distance, 10, 1e-3f);

  // The crate's top is 8 away, just out of reach. A miss also clears hit.Collider, which still
  // held the plane from the ray before.
  EXPECT_FALSE(Physics().Raycast({0, 10, 0}, {0, -1, 0}, 7.9f, Engine::All_Layers, hit)) << "beyond reach";
  EXPECT_EQ(hit.Collider, nullptr);
  EXPECT_FALSE(Physics().Raycast({0, 10, 0}, {0, 0, 0}, 20, Engine::All_Layers, hit)) << "no direction";
  EXPECT_FALSE(Physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, Mask("Default"), hit));
}

TEST_F(Physics_Query_Test, A_Ray_Names_The_Collider_Of_A_Body_It_Hits_And_Follows_The_Body) {
  auto& cart = Make_On("Item", "Cart", {0, 0, 0});
  auto& body = Add_Body(cart, false, false);
  auto& hull = Add_Sphere(cart, 0.5f);
  auto& mast = Make("Mast", {0, 2, 0}, &cart);
  auto& mast_box = Add_Box(mast, {0.5f, 1, 0.5f});

  Engine::Raycast_Hit hit;
  ASSERT_TRUE(Physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, Engine::All_Layers, hit));
  EXPECT_EQ(hit.Collider, &mast_box);
  EXPECT_NEAR(hit.Point.y, 2.5f, 1e-3f);
  EXPECT_EQ(mast_box.Attached_Body(), &body);
  // At y 0 the ray passes under the mast's box, which begins at 1.5, and so meets the hull.
  ASSERT_TRUE(Physics().Raycast({-5, 0, 0}, {1, 0, 0}, 20, Mask("Item"), hit)) << "on the body's layer";
  EXPECT_EQ(hit.Collider, &hull);

  body.Set_Velocity({3, 0, 0});
  Run_Seconds(1);
  // One second at 3 units a second brings the cart to x 3, and the mast, a child with no body of
  // its own, has to come along.
  ASSERT_TRUE(Physics().Raycast({3, 10, 0}, {0, -1, 0}, 20, Engine::All_Layers, hit));
  EXPECT_EQ(hit.Collider, &mast_box);
  EXPECT_NEAR(mast.Transform().Position().x, 3, 0.01f);
}

TEST_F(Physics_Query_Test, A_Query_Between_Steps_Sees_A_Collider_Just_Added_To_A_Resting_Body) {
  auto& cart = Make_On("Item", "Cart", {0, 0, 0});
  Add_Body(cart, false, false);
  Add_Sphere(cart, 0.5f);
  Run_Seconds(0.5f);
  Engine::Raycast_Hit hit;
  // A reach of 8 from y 10 stops at 2, above the sphere's top at 0.5 but below the mast's top at
  // 2.5.
  ASSERT_FALSE(Physics().Raycast({0, 10, 0}, {0, -1, 0}, 8, Engine::All_Layers, hit)) << "the sphere is out of reach";
  // The body goes from one lone shape to a compound of two.
  auto& mast = Make("Mast", {0, 2, 0}, &cart);
  auto& mast_box = Add_Box(mast, {0.5f, 1, 0.5f});
  ASSERT_TRUE(Physics().Raycast({0, 10, 0}, {0, -1, 0}, 8, Engine::All_Layers, hit));
  EXPECT_EQ(hit.Collider, &mast_box);
  EXPECT_NEAR(hit.Point.y, 2.5f, 1e-3f);
}

TEST_F(Physics_Query_Test, A_Sphere_Finds_What_It_Really_Touches_In_Switch_On_Order) {
  auto& far_crate = Make_On("Item", "Far", {0, 0, 0});
  auto& far_box = Add_Box(far_crate, {2, 2, 2});
  auto& near_crate = Make_On("Item", "Near", {2.5f, 0, 0});
  auto& near_box = Add_Box(near_crate, {2, 2, 2});
  auto& ground = Make_On("Ground", "Ground", {0, -1, 0});
  auto& plane = Add<Engine::Ground_Collider>(ground);
  auto& zone = Make_On("Item", "Zone", {1.25f, 0, 0});
  auto& zone_box = Add_Box(zone, {0.5f, 0.5f, 0.5f}, true);

  std::vector<Engine::Collider*> found{&plane};  // replaced, not added to
  // Far ends at x 1 and Near begins at 1.5, while the sphere spans 0.75 to 1.75 and so cuts into
  // both. Its lowest point, -0.5, stays clear of the plane at -1.
  Physics().Overlap_Sphere({1.25f, 0, 0}, 0.5f, Engine::All_Layers, found);
  EXPECT_EQ(found, (std::vector<Engine::Collider*>{&far_box, &near_box}));
  Physics().Overlap_Sphere({1.25f, 0, 0}, 0.5f, Engine::All_Layers, found, true);
  EXPECT_EQ(found, (std::vector<Engine::Collider*>{&far_box, &near_box, &zone_box}));
  // Lowered and widened to reach -1.2, the sphere now dips through the plane; the mask drops the
  // crates it still touches.
  Physics().Overlap_Sphere({1.25f, -0.2f, 0}, 1, Mask("Ground"), found);
  EXPECT_EQ(found, (std::vector<Engine::Collider*>{&plane}));
  // Inside the corner's bounding box, but clear of the box itself.
  float along = 1 + 1.1f / std::sqrt(3.0f);
  // On each axis the centre lies 1.1 / sqrt(3), about 0.635, past the corner, which puts it 1.1
  // away in all and out of a radius of 1. Comparing bounding boxes alone would report the crate.
  Physics().Overlap_Sphere({-along, along, along}, 1, Engine::All_Layers, found);
  EXPECT_TRUE(found.empty());
}

TEST_F(Physics_Query_Test, Scene_Files_Name_The_Physics_Classes_And_Their_Fields) {
  Content.Write("scenes/Yard.json", R"({"Objects": [
    {"Name": "Crate", "Layer": "Item", "Position": [0, 3, 0], "Components": [
      {"Class": "Rigid_Body", "Mass": 2.5, "Is_Kinematic": false, "Use_Gravity": false,
       "Collision_Mode": "Continuous", "Freeze_Rotation_X": true, "Freeze_Rotation_Y": false,
       "Freeze_Rotation_Z": true, "Linear_Damping": 0.25, "Angular_Damping": 0.5},
      {"Class": "Box_Collider", "Size": [1, 2, 3], "Center": [0, 1, 0], "Is_Trigger": true},
      {"Class": "Sphere_Collider", "Radius": 0.75},
      {"Class": "Capsule_Collider", "Radius": 0.3, "Height": 1.5, "Direction": 2}]},
    {"Name": "Ground", "Layer": "Ground", "Components": [
      {"Class": "Ground_Collider", "Heights": [0, 1, 2, 3], "Columns": 2, "Rows": 2, "Cell_Size": 4}]}
  ]})");
  std::string error;
  Engine::Scene* yard = World().Load_Scene("Yard", error);
  ASSERT_NE(yard, nullptr) << error;
  auto& crate = *yard->Find("Crate");
  EXPECT_EQ(crate.Layer(), Physics().Layer_Index("Item"));
  auto& body = *crate.Get_Component<Engine::Rigid_Body>();
  EXPECT_EQ(body.Mass(), 2.5f);
  EXPECT_FALSE(body.Use_Gravity());
  EXPECT_EQ(body.Collision_Mode(), Engine::e_Collision_Mode::Continuous);
  EXPECT_TRUE(body.Freeze_Rotation_X());
  EXPECT_FALSE(body.Freeze_Rotation_Y());
  EXPECT_TRUE(body.Freeze_Rotation_Z());
  EXPECT_EQ(body.Linear_Damping(), 0.25f);
  EXPECT_EQ(body.Angular_Damping(), 0.5f);
  auto& box = *crate.Get_Component<Engine::Box_Collider>();
  EXPECT_EQ(box.Size(), (Vector3{1, 2, 3}));
  EXPECT_EQ(box.Center(), (Vector3{0, 1, 0}));
  EXPECT_TRUE(box.Is_Trigger());
  EXPECT_EQ(crate.Get_Component<Engine::Sphere_Collider>()->Radius(), 0.75f);
  auto& capsule = *crate.Get_Component<Engine::Capsule_Collider>();
  EXPECT_EQ(capsule.Radius(), 0.3f);
  EXPECT_EQ(capsule.Height(), 1.5f);
  EXPECT_EQ(capsule.Direction(), 2);
  auto& ground = *yard->Find("Ground")->Get_Component<Engine::Ground_Collider>();
  EXPECT_EQ(ground.Heights(), (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(ground.Columns(), 2);
  EXPECT_EQ(ground.Rows(), 2);
  EXPECT_EQ(ground.Cell_Size(), 4);

  // The loaded field stands where its heights say: they rise 1 across the columns and
  // 2 across the rows, from the object's corner.
  Engine::Raycast_Hit hit;
  // x 3 is three quarters along a 4-unit cell and z 1 a quarter, so the height is 0.75 + 0.5 =
  // 1.25. The four heights lie in one plane, so the result is the same whichever way the cell is
  // split into triangles.
  ASSERT_TRUE(Physics().Raycast({3, 10, 1}, {0, -1, 0}, 20, Mask("Ground"), hit));
  EXPECT_NEAR(hit.Point.y, 3 / 4.0f * 1 + 1 / 4.0f * 2, 1e-3f);
  EXPECT_EQ(hit.Collider, &ground);
}

}  // namespace
