// The life of objects and components: hooks in order, activation of authored-inactive
// components, tick visiting, deferred destruction and weak references.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

// Small test components write their hooks down as text, and the tests compare that text with the
// sequence they expect; other tests read the object tree, references, scenes and services
// directly. Journal points at the fixture's Events from SetUp to TearDown, so a Recorder needs no
// link to its test. Next_Name must be set before a Recorder is added, which Add_Recorder takes
// care of. Step_Frame runs the ticks and carries out pending destruction, so checks before and
// after it differ. The teardown tests use a plain Engine::World instead of the fixture.
std::vector<std::string>* Journal = nullptr;
std::string Next_Name;  // the name the next Recorder takes (its hooks run inside Add_Component)

// Records every hook it receives.
class Recorder : public Engine::Component {
 public:
  // Read while the component is constructed, before On_Create can run inside Add_Component; a name
  // assigned to the returned reference would come too late for the create and enable entries.
  std::string Tag_Name = Next_Name;
  void On_Create() override { Note("create"); }
  void On_Enable() override { Note("enable"); }
  void On_Start() override { Note("start"); }
  void On_Update(float) override { Note("update"); }
  void On_Disable() override { Note("disable"); }
  void On_Destroy() override { Note("destroy"); }
  void Note(const char* what) {
    // Journal is null again after TearDown, yet the fixture's World is destroyed later still, so
    // hooks that run during that destruction are dropped here.
    if (Journal) Journal->push_back(Tag_Name + ":" + what);
  }
};

// Records its physics and late ticks too.
class Tick_Recorder : public Recorder {
 public:
  void On_Fixed_Update(float) override { Note("fixed"); }
  void On_Late_Update(float) override { Note("late"); }
};

// Overrides no tick at all.
class Idle : public Engine::Component {};

// A registered class with a field and an operation.
class Lamp : public Engine::Component {
 public:
  float Brightness = 1;
  void Switch_Off() { Brightness = 0; }
  static void Describe(Engine::Class_Builder<Lamp>& c) {
    c.Field("Brightness", &Lamp::Brightness).Operation<&Lamp::Switch_Off>("Switch_Off");
  }
};

class World_Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Journal = &Events; }
  void TearDown() override { Journal = nullptr; }
  template <class T = Recorder>
  T& Add_Recorder(Engine::Scene_Object& o, std::string name) {
    Next_Name = std::move(name);
    return o.Add_Component<T>();
  }
  // Declared before World and therefore destroyed after it, as members go in reverse order.
  std::vector<std::string> Events;
  Engine::Runtime World;
};

TEST_F(World_Lifecycle, Hooks_Run_In_Life_Order) {
  auto& o = World.Create_Object("A");
  Add_Recorder(o, "a");
  World.Step_Frame(1 / 60.f);
  World.Step_Frame(1 / 60.f);
  // Three updates are expected from three frames: this call only marks the object, so the third
  // frame still ticks it before disable and destroy follow.
  World.Destroy(o);
  World.Step_Frame(1 / 60.f);
  std::vector<std::string> expected = {"a:create", "a:enable", "a:start",   "a:update",
                                       "a:update", "a:update", "a:disable", "a:destroy"};
  EXPECT_EQ(Events, expected);
}

TEST_F(World_Lifecycle, The_First_Frame_Hook_Runs_Once_And_Before_Any_Tick) {
  auto& o = World.Create_Object("A");
  auto& r = Add_Recorder<Tick_Recorder>(o, "a");
  r.Set_Enabled(false);  // live twice before its first frame
  r.Set_Enabled(true);
  // Both frames last one fixed step, yet only the second writes a:fixed: in the first the physics
  // step runs before On_Start, and a component that has not started gets no tick. Start itself
  // appears once although the component was enabled twice.
  World.Step_Frame(World.Fixed_Delta_Time());  // the physics step comes before the hook
  World.Step_Frame(World.Fixed_Delta_Time());
  std::vector<std::string> expected = {"a:create", "a:enable", "a:disable", "a:enable", "a:start",
                                       "a:update", "a:late",   "a:fixed",   "a:update", "a:late"};
  EXPECT_EQ(Events, expected);
}

TEST_F(World_Lifecycle, Authored_Inactive_Component_Is_Created_When_First_Activated) {
  auto& parent = World.Create_Object("Parent");
  parent.Set_Active(false);
  auto& child = World.Create_Object("Child", &parent);
  Add_Recorder(child, "c");
  World.Step_Frame(1 / 60.f);
  EXPECT_TRUE(Events.empty()) << "no hook may run while the parent is inactive";
  // Activation runs the held-back hooks inside this call, with no frame in between; the child's
  // own flag was never touched, only the parent's.
  parent.Set_Active(true);
  EXPECT_EQ(Events, (std::vector<std::string>{"c:create", "c:enable"}));
  parent.Set_Active(false);
  parent.Set_Active(true);
  EXPECT_EQ(Events.back(), "c:enable");
  EXPECT_EQ(std::count(Events.begin(), Events.end(), "c:create"), 1) << "creation runs once";
}

// An object outside the world (built, not yet attached) runs no hook whatever its flag
// says; attached, it is created once.
TEST_F(World_Lifecycle, A_Detached_Object_Runs_No_Hook_Until_It_Is_Attached) {
  auto loose = std::make_unique<Engine::Scene_Object>(World, "Loose");
  // The reference is taken now because std::move below empties loose, while the object itself
  // lives on under its new owner.
  Engine::Scene_Object& o = *loose;
  Add_Recorder(o, "l");
  o.Set_Active(false);
  o.Set_Active(true);
  EXPECT_TRUE(Events.empty());
  EXPECT_FALSE(o.Active_In_Hierarchy());
  World.Attach(std::move(loose), &World.Create_Object("Parent"), nullptr);
  EXPECT_EQ(Events, (std::vector<std::string>{"l:create", "l:enable"}));
}

TEST_F(World_Lifecycle, Only_Components_That_Override_A_Tick_Are_Visited) {
  // A hundred idle components against one Recorder: the count must be 1, not 101, and it drops to
  // 0 as soon as the busy object is switched off.
  for (int i = 0; i < 100; ++i) World.Create_Object("Idle").Add_Component<Idle>();
  auto& o = World.Create_Object("Busy");
  Add_Recorder(o, "b");
  EXPECT_EQ(World.Ticking_Count(Engine::e_Tick::Update), 1u);
  EXPECT_EQ(World.Ticking_Count(Engine::e_Tick::Late_Update), 0u);
  o.Set_Active(false);
  EXPECT_EQ(World.Ticking_Count(Engine::e_Tick::Update), 0u);
}

TEST_F(World_Lifecycle, Destruction_Is_Deferred_And_Refs_Read_Empty_After) {
  auto& o = World.Create_Object("Doomed");
  auto& child = World.Create_Object("Child", &o);
  auto& r = Add_Recorder(child, "r");
  Engine::Ref<Engine::Scene_Object> object_ref(&o);
  Engine::Ref<Recorder> component_ref(&r);
  // The mark reaches the child at once, but both objects stay alive until the step. After it, o,
  // child and r refer to destroyed things, so the checks go through the Refs and Events alone.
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
  // Idle sits on B below the inactive A, so a search from Root finds it only when true asks for
  // inactive objects too. The upward search starts at B itself and returns B's own component. Find
  // takes a path relative to Root, without its name, whereas Path includes it.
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
  // A is moved and turned so that keeping B's local (1, 2, 3) would show: x would become 13 or 7,
  // depending on the sense of the turn. The local position has to be recomputed from A's offset
  // and rotation.
  b.Set_Parent(&a);
  Engine::Vector3 p = b.Transform().Position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
}

TEST_F(World_Lifecycle, Objects_Made_Without_A_Parent_Land_In_The_First_Scene) {
  Engine::Scene& main = World.Create_Scene("Main");
  Engine::Scene& level = World.Create_Scene("Level");
  auto& spark = World.Create_Object("Spark");
  EXPECT_EQ(spark.Scene(), &main);
  EXPECT_EQ(World.Create_Object("Marker", nullptr, &level).Scene(), &level) << "unless a scene is named";
  World.Unload_Scene(level);
  World.Step_Frame(1 / 60.f);
  EXPECT_TRUE(Engine::Ref<Engine::Scene_Object>(&spark)) << "unloading a later scene leaves it";
}

TEST_F(World_Lifecycle, A_Scene_Being_Unloaded_Is_Not_Found_By_Name) {
  Engine::Scene& old_level = World.Create_Scene("Level");
  World.Unload_Scene(old_level);
  EXPECT_EQ(World.Find_Scene("Level"), nullptr) << "its objects last the frame, but not for lookups";
  Engine::Scene& new_level = World.Create_Scene("Level");  // a level reloaded in the same frame
  EXPECT_EQ(World.Find_Scene("Level"), &new_level);
  // Two scenes carry the name Level until this step. It must drop the old one by identity, not by
  // name, or the new level would go with it.
  World.Step_Frame(1 / 60.f);
  EXPECT_EQ(World.Find_Scene("Level"), &new_level);
  EXPECT_EQ(World.Scene_Count(), 1u);
}

TEST_F(World_Lifecycle, An_Object_Is_Never_Parented_Under_Itself_Or_Its_Descendants) {
  auto& a = World.Create_Object("A");
  auto& b = World.Create_Object("B", &a);
  auto& c = World.Create_Object("C", &b);
  // Itself, its child and its grandchild are tried in turn, since accepting one of them would
  // close the tree into a loop. A refused call simply leaves A a root.
  for (Engine::Scene_Object* under : {&a, &b, &c}) {
    a.Set_Parent(under);
    EXPECT_EQ(a.Parent(), nullptr) << under->Name();
  }
  b.Set_Parent(&c);
  EXPECT_EQ(c.Path(), "A/B/C") << "the tree is unchanged";
  c.Set_Parent(&a);
  EXPECT_EQ(c.Path(), "A/C") << "a move up the tree is fine";
}

// A service that notes when it goes.
template <int N>
struct Noted_Service {
  // N only makes each instance a distinct type, because services are looked up by type and two are
  // needed at once.
  explicit Noted_Service(std::vector<std::string>& gone) : Gone(gone) {}
  ~Noted_Service() { Gone.push_back("service " + std::to_string(N)); }
  std::vector<std::string>& Gone;
};

// Notes, when its object is destroyed, whether the services are still there.
class Service_User : public Engine::Component {
 public:
  std::vector<std::string>* Gone = nullptr;
  void On_Destroy() override {
    bool there = World().Service<Noted_Service<1>>() && World().Service<Noted_Service<2>>();
    Gone->push_back(there ? "scene, services there" : "scene, a service gone");
  }
};

// Components release what they hold in the subsystems from their hooks, and a service
// set later (the game's) may use one set earlier (the runtime's) to the last.
TEST(World_Teardown, Services_Outlive_The_Scenes_And_Go_Newest_First) {
  // Lives outside the block because the component and the services write to it while the world is
  // destroyed at the closing brace, and it is read after that.
  std::vector<std::string> gone;
  {
    Engine::World world;
    world.Set_Service(std::make_unique<Noted_Service<1>>(gone));
    world.Set_Service(std::make_unique<Noted_Service<2>>(gone));
    world.Create_Object("User").Add_Component<Service_User>().Gone = &gone;
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"scene, services there", "service 2", "service 1"}));
}

TEST(World_Teardown, A_World_Without_A_Scene_Reader_Refuses_Content_With_A_Reason) {
  Engine::World world;
  std::string error;
  EXPECT_EQ(world.Load_Scene("Main", error), nullptr);
  EXPECT_NE(error, "");
  // Instantiate is given no error string here, so its reason is looked for in the log instead.
  EXPECT_EQ(world.Instantiate("Tree", nullptr), nullptr);
  EXPECT_TRUE(world.Log().Contains("Template \"Tree\" could not be made"));
  world.Release_Unused_Assets();  // nothing to release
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
  // The index counts places after the child has been taken out: from DABC, removing D leaves ABC,
  // and place 2 in that lies between B and C, giving ABDC.
  parent.Find_Child("D")->Set_Sibling_Index(2);
  EXPECT_EQ(names(), "ABDC");
  parent.Find_Child("A")->Set_Sibling_Index(99);
  EXPECT_EQ(names(), "BDCA") << "past the end: the last place";
  EXPECT_EQ(parent.Find_Child("C")->Sibling_Index(), 2u);
}

TEST_F(World_Lifecycle, A_Component_Added_By_Code_Carries_Its_Registered_Class) {
  World.Classes().Add<Lamp>("Lamp");
  auto& o = World.Create_Object("Porch");
  Lamp& lamp = o.Add_Component<Lamp>();
  ASSERT_EQ(lamp.Class(), World.Classes().Find<Lamp>());
  EXPECT_EQ(lamp.Class()->Name, "Lamp");
  const Engine::Operation_Info* off = lamp.Class()->Find_Operation("Switch_Off");
  ASSERT_NE(off, nullptr);
  // Bind ties the operation to this lamp and returns a callable, which is invoked at once;
  // Brightness starts at 1, so the 0 can only come from that call.
  off->Bind (&lamp)();
  EXPECT_EQ(lamp.Brightness, 0) << "authored callbacks reach a component added by code";
  EXPECT_EQ(o.Add_Component<Idle>().Class(), nullptr) << "an unregistered class has none";
}

}  // namespace
