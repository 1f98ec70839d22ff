// The life of objects and components: hooks in order, activation of authored-inactive
// components, tick visiting, deferred destruction and weak references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

std::vector<std::string>* Journal = nullptr;
std::string Next_Name;  // the name the next Recorder takes (its hooks run inside Add_Component)

// Records every hook it receives.
class Recorder : public Engine::Component {
 public:
  std::string Tag_Name = Next_Name;
  void On_Create() override { Note("create"); }
  void On_Enable() override { Note("enable"); }
  void On_Start() override { Note("start"); }
  void On_Update(float) override { Note("update"); }
  void On_Disable() override { Note("disable"); }
  void On_Destroy() override { Note("destroy"); }
  void Note(const char* what) {
    if (Journal) Journal->push_back(Tag_Name + ":" + what);
  }
};

// Overrides no tick at all.
class Idle : public Engine::Component {};

class World_Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Journal = &Events; }
  void TearDown() override { Journal = nullptr; }
  Recorder& Add_Recorder(Engine::Scene_Object& o, std::string name) {
    Next_Name = std::move(name);
    return o.Add_Component<Recorder>();
  }
  std::vector<std::string> Events;
  Engine::World World;
};

TEST_F(World_Lifecycle, Hooks_Run_In_Life_Order) {
  auto& o = World.Create_Object("A");
  Add_Recorder(o, "a");
  World.Step_Frame(1 / 60.f);
  World.Step_Frame(1 / 60.f);
  World.Destroy(o);
  World.Step_Frame(1 / 60.f);
  std::vector<std::string> expected = {"a:create", "a:enable", "a:start",   "a:update",
                                       "a:update", "a:update", "a:disable", "a:destroy"};
  EXPECT_EQ(Events, expected);
}

TEST_F(World_Lifecycle, Authored_Inactive_Component_Is_Created_When_First_Activated) {
  auto& parent = World.Create_Object("Parent");
  parent.Set_Active(false);
  auto& child = World.Create_Object("Child", &parent);
  Add_Recorder(child, "c");
  World.Step_Frame(1 / 60.f);
  EXPECT_TRUE(Events.empty()) << "no hook may run while the parent is inactive";
  parent.Set_Active(true);
  EXPECT_EQ(Events, (std::vector<std::string>{"c:create", "c:enable"}));
  parent.Set_Active(false);
  parent.Set_Active(true);
  EXPECT_EQ(Events.back(), "c:enable");
  EXPECT_EQ(std::count(Events.begin(), Events.end(), "c:create"), 1) << "creation runs once";
}

TEST_F(World_Lifecycle, Only_Components_That_Override_A_Tick_Are_Visited) {
  for (int i = 0; i < 100; ++i) World.Create_Object("Idle").Add_Component<Idle>();
  auto& o = World.Create_Object("Busy");
  Add_Recorder(o, "b");
  EXPECT_EQ(World.Ticking_Count(Engine::e_Tick_Update), 1u);
  EXPECT_EQ(World.Ticking_Count(Engine::e_Tick_Late_Update), 0u);
  o.Set_Active(false);
  EXPECT_EQ(World.Ticking_Count(Engine::e_Tick_Update), 0u);
}

TEST_F(World_Lifecycle, Destruction_Is_Deferred_And_Refs_Read_Empty_After) {
  auto& o = World.Create_Object("Doomed");
  auto& child = World.Create_Object("Child", &o);
  auto& r = Add_Recorder(child, "r");
  Engine::Ref<Engine::Scene_Object> object_ref(&o);
  Engine::Ref<Recorder> component_ref(&r);
  World.Destroy(o);
  EXPECT_TRUE(object_ref) << "still there until the end of the frame";
  EXPECT_TRUE(o.Destroy_Pending());
  EXPECT_TRUE(child.Destroy_Pending());
  World.Step_Frame(1 / 60.f);
  EXPECT_FALSE(object_ref);
  EXPECT_FALSE(component_ref);
  EXPECT_EQ(Events.back(), "r:destroy");
}

TEST_F(World_Lifecycle, Single_Component_Destruction_Leaves_The_Object) {
  auto& o = World.Create_Object("Keeper");
  auto& r = Add_Recorder(o, "r");
  World.Destroy(r);
  EXPECT_EQ(o.Get_Component<Recorder>(), nullptr) << "a pending component is no longer found";
  World.Step_Frame(1 / 60.f);
  EXPECT_EQ(o.Component_Count(), 0u);
  EXPECT_TRUE(Engine::Ref<Engine::Scene_Object>(&o));
}

TEST_F(World_Lifecycle, Component_Lookups_Respect_Inactive_Flag) {
  auto& root = World.Create_Object("Root");
  auto& a = World.Create_Object("A", &root);
  auto& b = World.Create_Object("B", &a);
  b.Add_Component<Idle>();
  a.Set_Active(false);
  EXPECT_EQ(root.Get_Component_In_Children<Idle>(), nullptr);
  EXPECT_NE(root.Get_Component_In_Children<Idle>(true), nullptr);
  std::vector<Idle*> found;
  root.Get_Components_In_Children(found, true);
  EXPECT_EQ(found.size(), 1u);
  EXPECT_EQ(b.Get_Component_In_Parent<Idle>(true), b.Get_Component<Idle>());
  EXPECT_EQ(root.Find("A/B"), &b);
  EXPECT_EQ(b.Path(), "Root/A/B");
}

TEST_F(World_Lifecycle, Reparenting_Keeps_World_Position) {
  auto& a = World.Create_Object("A");
  a.Transform().Set_Local_Position({10, 0, 0});
  a.Transform().Set_Local_Euler_Angles({0, 90, 0});
  auto& b = World.Create_Object("B");
  b.Transform().Set_Position({1, 2, 3});
  b.Set_Parent(&a);
  Engine::Vector3 p = b.Transform().Position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
}

TEST_F(World_Lifecycle, A_Child_Moved_Among_Its_Siblings_Leaves_The_Others_In_Order) {
  auto& parent = World.Create_Object("Row");
  for (const char* name : {"A", "B", "C", "D"}) World.Create_Object(name, &parent);
  auto names = [&] {
    std::string s;
    for (size_t i = 0; i < parent.Child_Count(); ++i) s += parent.Child(i)->Name();
    return s;
  };
  parent.Find_Child("D")->Set_Sibling_Index(0);
  EXPECT_EQ(names(), "DABC");
  parent.Find_Child("D")->Set_Sibling_Index(2);
  EXPECT_EQ(names(), "ABDC");
  parent.Find_Child("A")->Set_Sibling_Index(99);
  EXPECT_EQ(names(), "BDCA") << "past the end: the last place";
  EXPECT_EQ(parent.Find_Child("C")->Sibling_Index(), 2u);
}

}  // namespace
