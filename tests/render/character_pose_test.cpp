// Drawn poses: limbs follow their animator's state through the game's pose sets, the
// rest of the scene is drawn where its transforms say, and the tool hand moves with the
// arm, as its child or beside it.
#include "engine/render/character_pose.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

class Posing : public ::testing::Test {
 protected:
  // The world is given the game's own content folder, because the controller named below is read
  // from there. Limbs are recognised by object name, so the names passed here matter.
  Posing() : World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content") {
    Model = &World.Create_Object("Model");
    auto add = [&](const char* name, Engine::Vector3 at, Engine::Scene_Object* parent) {
      auto& o = World.Create_Object(name, parent);
      o.Transform().Set_Local_Position(at);
      return &o;
    };
    Leg_L = add("Leg_L", {-0.15f, 0.62f, 0}, Model);
    Leg_R = add("Leg_R", {0.15f, 0.62f, 0}, Model);
    Arm_R = add("Arm_R", {0.36f, 1.35f, 0}, Model);
    // At rest the hand is at 1.35 - 0.55 = 0.8 up and 0.05 forward of the model's origin.
    Hand = add("Tool_Hand", {0, -0.55f, 0.05f}, Arm_R);
    Foot_L = add("Foot", {0, -0.6f, 0}, Leg_L);
    Foot_R = add("Foot", {0, -0.6f, 0}, Leg_R);
    Animator = &Model->Add_Component<Engine::Animator>();
    // An ASSERT returns from its function and cannot be used in a constructor, so a failure here
    // is recorded and the test goes on.
    EXPECT_TRUE(Animator->Set_Controller("Character"));
  }
  Engine::Vector3 Drawn_At(const Engine::Scene_Object& o) {
    // The origin of the object's own space, carried through the posed matrix, is the place where
    // the object is drawn.
    return Engine::Posed_Local_To_World(o).Transform_Point({});
  }

  Engine::Runtime World;
  Engine::Scene_Object *Model, *Leg_L, *Leg_R, *Arm_R, *Hand, *Foot_L, *Foot_R;
  Engine::Animator* Animator;
};

TEST_F(Posing, Walking_Swings_The_Legs_Opposite_Ways) {
  Animator->Play("Walk", 0, 0.25f);
  // Both feet rest at z = 0, so the sign of z alone says whether a foot is ahead or behind, and a
  // negative product means that they are on opposite sides.
  float left = Drawn_At(*Foot_L).z, right = Drawn_At(*Foot_R).z;
  EXPECT_GT(std::fabs(left - right), 0.3f);
  EXPECT_LT(left * right, 0) << "one foot ahead, the other behind";
  // The phase moves on from 0.25 to 0.75, and `left` still holds the earlier value to compare
  // signs with.
  Animator->Play("Walk", 0, 0.75f);
  EXPECT_LT(Drawn_At(*Foot_L).z * left, 0) << "half a cycle later they change over";
}

TEST_F(Posing, A_Swing_Raises_The_Hand_And_Ends_Where_It_Started) {
  Animator->Play("Idle", 0, 0);
  // Taken from the idle pose and not from the bare transforms, since idling may itself move the
  // arm a little. The final tolerance leaves room for a swing that ends slightly off it.
  Engine::Vector3 rest = Drawn_At(*Hand);
  Animator->Play("Attack_Axe", 0, 0.35f);
  EXPECT_GT(Drawn_At(*Hand).y, rest.y + 0.6f) << "the axe is raised";
  Animator->Play("Attack_Axe", 0, 1.0f);
  EXPECT_NEAR(Engine::Distance(Drawn_At(*Hand), rest), 0, 0.08f);
}

TEST_F(Posing, A_Hand_Beside_The_Arm_Is_Carried_Round_The_Shoulder_With_It) {
  auto& figure = World.Create_Object("Figure");
  figure.Transform().Set_Position({3, 0, 0});
  auto& arm = World.Create_Object("Arm_R", &figure);
  arm.Transform().Set_Local_Position({0.36f, 1.35f, 0});
  auto& beside = World.Create_Object("Tool_Hand", &figure);  // at the arm's end, not its child
  // Equals the rest position of the child hand in the fixture, 1.35 - 0.55 = 0.8 up, so both hands
  // start from the same point relative to their figures.
  beside.Transform().Set_Local_Position({0.36f, 0.8f, 0.05f});
  auto& animator = figure.Add_Component<Engine::Animator>();
  ASSERT_TRUE(animator.Set_Controller("Character"));
  for (float t : {0.2f, 0.35f, 0.6f}) {
    animator.Play("Attack_Axe", 0, t);
    Animator->Play("Attack_Axe", 0, t);
    // The figure stands 3 along x while the fixture's model is at the origin, so that offset is
    // taken off before comparing.
    Engine::Vector3 carried = Drawn_At(beside) - Engine::Vector3{3, 0, 0};
    EXPECT_NEAR(Engine::Distance(carried, Drawn_At(*Hand)), 0, 1e-4) << "as if it were the arm's child, at " << t;
  }
}

TEST_F(Posing, Objects_Without_A_Rig_Are_Drawn_Where_Their_Transform_Says) {
  auto& tree = World.Create_Object("Tree");
  auto& body = World.Create_Object("Body", &tree);  // a limb's name, but no animator above
  tree.Transform().Set_Position({4, 0, 2});
  body.Transform().Set_Local_Position({0, 1, 0});
  Engine::Matrix4 drawn = Engine::Posed_Local_To_World(body), plain = body.Transform().Local_To_World();
  // Comparing the whole matrix covers rotation and scale as well as position.
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(drawn.m[i], plain.m[i]);
}

TEST_F(Posing, A_Disabled_Animator_Leaves_The_Model_At_Rest) {
  Animator->Play("Walk", 0, 0.25f);
  // The walk phase stays set, at a point where the feet would be well apart, so a foot at z = 0
  // shows that the pose is no longer applied.
  Animator->Set_Enabled(false);
  EXPECT_NEAR(Drawn_At(*Foot_L).z, 0, 1e-5);
}

}  // namespace
