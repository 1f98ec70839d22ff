// World transforms are cached: after any edit of a local value, a parent or the tree,
// every object must read exactly (bit for bit) what a fresh walk up its chain gives,
// including objects whose world values were read, and so cached, before the edit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

using Engine::Matrix4;
using Engine::Quaternion;
using Engine::Scene_Object;
using Engine::Vector3;

// The world values walked up the chain from the local ones, as an uncached transform
// computes them.
Matrix4 Walked_Matrix(const Scene_Object& o) {
  // Reads local values and parents and nothing else, so a stale cached world value can't leak into
  // the expected result.
  const Engine::Transform& t = o.Transform();
  Matrix4 local = Matrix4::TRS(t.Local_Position(), t.Local_Rotation(), t.Local_Scale());
  // The parent's matrix stands on the left, so a point goes through the local transform first.
  // Results are compared bit for bit, so regrouping these products could fail the tests through
  // rounding alone.
  return o.Parent() ? Walked_Matrix(*o.Parent()) * local : local;
}
// Normalizes once per level below the root and leaves the root's rotation as stored. An extra or
// missing step would change the last bits and fail the exact comparison.
Quaternion Walked_Rotation(const Scene_Object& o) {
  Quaternion local = o.Transform().Local_Rotation();
  return o.Parent() ? (Walked_Rotation(*o.Parent()) * local).Normalized() : local;
}
// Combines scales level by level and leaves rotation out, which is what Lossy_Scale() is held to.
Vector3 Walked_Scale(const Scene_Object& o) {
  Vector3 local = o.Transform().Local_Scale();
  return o.Parent() ? Scale(Walked_Scale(*o.Parent()), local) : local;
}
// Uses the parent's matrix and not the object's own, since the local position is given in the
// parent's space. A root's position is its local one, untouched.
Vector3 Walked_Position(const Scene_Object& o) {
  Vector3 local = o.Transform().Local_Position();
  return o.Parent() ? Walked_Matrix(*o.Parent()).Transform_Point(local) : local;
}

// Compares exactly, with no tolerance. Zero and negative zero count as equal here, which is why
// the edit that stores a negative zero checks the sign bit itself.
void Expect_Same(Vector3 a, Vector3 b, const std::string& what) {
  EXPECT_EQ(a.x, b.x) << what;
  EXPECT_EQ(a.y, b.y) << what;
  EXPECT_EQ(a.z, b.z) << what;
}

// Checks every kind of world value against a fresh walk. The reads also fill the caches, so each
// call prepares the next edit: a value that edit fails to mark as stale shows up in the following
// call.
void Expect_Walked(const Scene_Object& o, const std::string& step) {
  const Engine::Transform& t = o.Transform();
  std::string where = o.Path() + " after " + step;
  Expect_Same(t.Position(), Walked_Position(o), where + ": position");
  Quaternion r = t.Rotation(), walked_r = Walked_Rotation(o);
  EXPECT_TRUE(r.x == walked_r.x && r.y == walked_r.y && r.z == walked_r.z && r.w == walked_r.w)
      << where << ": rotation";
  Expect_Same(t.Lossy_Scale(), Walked_Scale(o), where + ": scale");
  Matrix4 m = t.Local_To_World(), walked_m = Walked_Matrix(o);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], walked_m.m[i]) << where << ": matrix element " << i;
  // Three different sizes and one negative sign, so swapped axes or a lost sign would change the
  // result.
  Vector3 probe{1, -2, 3};
  Expect_Same(t.Inverse_Transform_Point(probe), walked_m.Inverse().Transform_Point(probe), where + ": inverse");
  Expect_Same(t.Transform_Point(probe), walked_m.Transform_Point(probe), where + ": point");
}

class Transform_Cache : public testing::Test {
 protected:
  // Root > Arm > Hand > Finger, and Root > Other > Leaf, all turned, moved and scaled.
  void SetUp() override {
    Root = &Make("Root", nullptr);
    Arm = &Make("Arm", Root);
    Hand = &Make("Hand", Arm);
    Finger = &Make("Finger", Hand);
    Other = &Make("Other", Root);
    Leaf = &Make("Leaf", Other);
  }
  // Made gives each object its own numbers. Hand is third, so k is 3: position {3, 1.5, -3},
  // angles {30, 75, 15}, scale {1.3, 1, 0.85}. With six objects the smallest scale is 0.7, which
  // keeps every matrix invertible; around twenty objects the z scale would reach zero.
  Scene_Object& Make(const char* name, Scene_Object* parent) {
    Scene_Object& o = World.Create_Object(name, parent);
    float k = static_cast<float>(++Made);
    o.Transform().Set_Local_Position({k, 0.5f * k, -k});
    o.Transform().Set_Local_Euler_Angles({10 * k, 25 * k, 5 * k});
    o.Transform().Set_Local_Scale({1 + 0.1f * k, 1, 1 - 0.05f * k});
    return o;
  }
  // A fixed list, not a walk of the tree, so objects are still checked after they change parents
  // or leave Root's branch.
  std::vector<Scene_Object*> All() const { return {Root, Arm, Hand, Finger, Other, Leaf}; }

  Engine::World World;
  int Made = 0;
  Scene_Object *Root = nullptr, *Arm = nullptr, *Hand = nullptr, *Finger = nullptr, *Other = nullptr, *Leaf = nullptr;
};

TEST_F(Transform_Cache, Every_Edit_Reaches_Every_Cached_Reader_Below_It) {
  struct Edit {
    const char* Name;
    std::function<void()> Apply;
  };
  // The edits add up, so their order matters. After the three parent changes Root stands alone,
  // and Other is a root holding Leaf > Arm and Hand > Finger. The last edit therefore moves five
  // of the six objects.
  const std::vector<Edit> edits = {
      {"moving the root",
       [&] {
         Root->Transform().Set_Local_Position({4, 5, 6});
       }},
      {"turning the arm",
       [&] {
         Arm->Transform().Set_Local_Rotation(Quaternion::Euler({0, 70, 20}));
       }},
      {"scaling the hand",
       [&] {
         Hand->Transform().Set_Local_Scale({2, 0.5f, 1});
       }},
      {"placing the finger in the world",
       [&] {
         Finger->Transform().Set_Position({-3, 2, 8});
       }},
      {"turning the hand in the world",
       [&] {
         Hand->Transform().Set_Euler_Angles({30, 0, 45});
       }},
      {"aiming the arm",
       [&] {
         Arm->Transform().Look_At({10, -4, 2});
       }},
      {"moving the hand to the other branch, keeping its world pose", [&] { Hand->Set_Parent(Other, true); }},
      {"moving the arm under the leaf, keeping its local values", [&] { Arm->Set_Parent(Leaf, false); }},
      {"making the other branch a root", [&] { Other->Set_Parent(nullptr); }},
      {"setting a negative zero over a zero",
       [&] {
         Finger->Transform().Set_Local_Position({0, 1, 2});
         // Equal to the stored zero under ==, so a setter that skipped equal values would drop the
         // sign.
         Finger->Transform().Set_Local_Position({-0.0f, 1, 2});
         EXPECT_TRUE(std::signbit(Finger->Transform().Local_Position().x)) << "stored as given";
       }},
      {"moving the new root twice before a read",
       [&] {
         Other->Transform().Set_Local_Position({1, 1, 1});
         // Lands on values already marked stale by the line before, with no read between; both
         // edits must show in the next read.
         Other->Transform().Set_Local_Euler_Angles({0, 180, 0});
       }},
  };
  // Fills every cache before the first edit, or that edit would have no old values to expose.
  for (Scene_Object* o : All()) Expect_Walked(*o, "building");
  for (const Edit& edit : edits) {
    edit.Apply();
    for (Scene_Object* o : All()) Expect_Walked(*o, edit.Name);
  }
}

TEST_F(Transform_Cache, A_Subtree_Read_While_Detached_Is_Recomputed_Once_Attached) {
  for (Scene_Object* o : All()) Expect_Walked(*o, "building");
  auto built = std::make_unique<Scene_Object>(World, "Built");
  built->Transform().Set_Local_Position({0, 3, 0});
  auto child = std::make_unique<Scene_Object>(World, "Built_Child");
  child->Transform().Set_Local_Position({1, 0, 0});
  // Kept because the unique_ptr gives up the object in the next call; the same is done for built
  // before Attach.
  Scene_Object& built_child = *child;
  built->Add_Child_Before_Attach(std::move(child));
  // Caches world values for a chain that ends at Built. Once attached, the chain runs Built_Child,
  // Built, Finger, Hand, Arm, Root, so the child must drop them although only its parent was
  // attached.
  Expect_Walked(built_child, "building it detached");
  Scene_Object& attached = *built;
  World.Attach(std::move(built), Finger, nullptr);
  Expect_Walked(attached, "attaching it");
  Expect_Walked(built_child, "attaching its parent");
}

}  // namespace
