// Static colliders are looked at only when their objects may have moved: every kind of
// move made by code, anywhere up the chain, must still reach Bullet at the next step,
// also after many idle steps and when an object moves again before anything reads it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics/physics_scene.h"

namespace {

using namespace Physics_Test;

class Static_Collider_Sync : public Physics_Fixture {
 protected:
  void SetUp() override { Content.Write("physics_layers.json", R"({"Layers": ["Default", "Hidden"]})"); }

  // Base > Arm > Post (a 1 m box), with the post at (0, 0.5, 0) in the world.
  void Build() {
    Base = &Make("Base", {0, 0, 0});
    Arm = &Make("Arm", {0, 0, 0}, Base);
    Post = &Make("Post", {0, 0.5f, 0}, Arm);
    Box = &Add_Box(*Post, {1, 1, 1});
    Elsewhere = &Make("Elsewhere", {20, 0, 0});
    Run_Frames(30);
  }
  // Whether a ray straight down at x hits the post.
  bool Post_At(float x, uint32_t mask = 1u) {
    Engine::Raycast_Hit hit;
    return Physics().Raycast({x, 10, 0}, {0, -1, 0}, 20, mask, hit) && hit.Collider == Box;
  }

  Engine::Scene_Object *Base = nullptr, *Arm = nullptr, *Post = nullptr, *Elsewhere = nullptr;
  Engine::Box_Collider* Box = nullptr;
};

TEST_F(Static_Collider_Sync, Moves_Anywhere_Up_The_Chain_Reach_The_Next_Step) {
  struct Move {
    const char* Name;
    std::function<void()> Apply;
    float Expected_X;
  };
  const std::vector<Move> moves = {
      {"moving the base",
       [&] {
         Base->Transform().Set_Local_Position({5, 0, 0});
       },
       5},
      {"moving the base again",
       [&] {
         Base->Transform().Set_Local_Position({6, 0, 0});
       },
       6},
      {"moving the arm then the base before a step",
       [&] {
         Arm->Transform().Set_Local_Position({1, 0, 0});
         Base->Transform().Set_Local_Position({2, 0, 0});
       },
       3},
      {"turning the base half round",
       [&] {
         Base->Transform().Set_Euler_Angles({0, 180, 0});
       },
       1},
      {"moving the post itself in the world",
       [&] {
         Post->Transform().Set_Position({-8, 0.5f, 0});
       },
       -8},
      // The post sits 9 m behind the turned arm; under an unturned parent it is 9 m ahead.
      {"moving the arm to a parent elsewhere, keeping its local pose", [&] { Arm->Set_Parent(Elsewhere, false); },
       20 + 1 + 9},
  };
  Build();
  ASSERT_TRUE(Post_At(0));
  for (const Move& move : moves) {
    move.Apply();
    Run_Until_Next_Step();
    float x = Post->Transform().Position().x;
    ASSERT_NEAR(x, move.Expected_X, 1e-3f) << move.Name << " (the test's own arithmetic)";
    EXPECT_TRUE(Post_At(x)) << move.Name << ": the collider is where its object is";
    EXPECT_FALSE(Post_At(x + 2) || Post_At(x - 2)) << move.Name << ": and nowhere else";
    Run_Frames(20);  // idle steps between moves
  }
}

TEST_F(Static_Collider_Sync, A_Layer_Change_Reaches_The_Next_Step) {
  Build();
  Post->Set_Layer(Physics().Layer_Index("Hidden"));
  Run_Until_Next_Step();
  EXPECT_FALSE(Post_At(0, 1u << Physics().Layer_Index("Default")));
  EXPECT_TRUE(Post_At(0, 1u << Physics().Layer_Index("Hidden")));
}

}  // namespace
