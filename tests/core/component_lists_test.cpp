// World::All<T>: the world's components of a type, kept as components come and go, hold
// what a walk of the whole scene graph finds, in tree order and then in joining order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

// Checks that a world's per-type component list stays right while the world changes. Each case
// starts from the same four tags, reads the list once, applies one change, then compares the list
// twice: its labels in order against the case's expectation, and its pointers, order aside,
// against a recursive walk of the scenes. A separate test makes the same kind of check for a
// derived type, whose list must ignore plain tags added later.
class Tag : public Engine::Component {
 public:
  explicit Tag(std::string name) : Label(std::move(name)) {}
  std::string Label;
};
class Special_Tag : public Tag {
 public:
  using Tag::Tag;
};
class Other : public Engine::Component {};

using Engine::Scene_Object;

struct World_Change {
  const char* Name;
  // Runs after the list of Tag was first read.
  std::function<void(Engine::Runtime&)> Change;
  std::vector<std::string> Expected;  // the labels All<Tag>() then gives, in order
};

// Two roots, the second inactive, with tags on them and below them:
//   A [a1] -> B [b1 b2*] ; C (inactive) [c1]     (* a Special_Tag)
void Build(Engine::Runtime& world) {
  Scene_Object& a = world.Create_Object("A");
  a.Add_Component<Tag>("a1");
  Scene_Object& b = world.Create_Object("B", &a);
  b.Add_Component<Tag>("b1");
  b.Add_Component<Other>();
  b.Add_Component<Special_Tag>("b2");
  Scene_Object& c = world.Create_Object("C");
  // Inactive before c1 is added, so c1 appearing in the list shows that inactive objects count.
  c.Set_Active(false);
  c.Add_Component<Tag>("c1");
}

// Searches the first scene only and dereferences the result unchecked, so the path must exist
// there.
Scene_Object& Find(Engine::Runtime& world, const std::string& path) { return *world.Scene_At(0)->Find(path); }

// The label must be on that very object: with no match, the end iterator would be dereferenced.
Tag& Find_Tag(Engine::Runtime& world, const std::string& path, const std::string& label) {
  std::vector<Tag*> tags;
  Find(world, path).Get_Components(tags);
  return **std::find_if(tags.begin(), tags.end(), [&](Tag* t) { return t->Label == label; });
}

// Late joiners go to the end wherever they sit in the tree: a2 is on A, yet follows c1, which is
// on C.
const World_Change Changes[] = {
    {"Nothing", [](Engine::Runtime&) {}, {"a1", "b1", "b2", "c1"}},
    {"A_Component_Is_Made_In_The_Scene",
     [](Engine::Runtime& w) { Find(w, "A").Add_Component<Tag>("a2"); },
     {"a1", "b1", "b2", "c1", "a2"}},
    {"A_Component_Joins_Below_An_Inactive_Object",
     [](Engine::Runtime& w) { w.Create_Object("D", &Find(w, "C")).Add_Component<Special_Tag>("d1"); },
     {"a1", "b1", "b2", "c1", "d1"}},
    {"A_Built_Subtree_Joins_Only_When_Attached",
     [](Engine::Runtime& w) {
       auto built = std::make_unique<Scene_Object>(w, "E");
       built->Add_Component<Tag>("e1");
       auto child = std::make_unique<Scene_Object>(w, "F");
       child->Add_Component<Tag>("f1");
       built->Add_Child_Before_Attach(std::move(child));
       // Never attached, and freed when the lambda returns, so its label must not turn up in the
       // list.
       auto detached = std::make_unique<Scene_Object>(w, "Detached");
       detached->Add_Component<Tag>("never");
       w.Attach(std::move(built), &Find(w, "A/B"), nullptr);
     },
     {"a1", "b1", "b2", "c1", "e1", "f1"}},
    {"A_Component_Is_Destroyed", [](Engine::Runtime& w) { w.Destroy(Find_Tag(w, "A/B", "b1")); }, {"a1", "b2", "c1"}},
    {"An_Object_Is_Destroyed_With_Its_Subtree",
     [](Engine::Runtime& w) {
       w.Destroy(Find(w, "A"));
       // The object's removal is checked after a frame, whereas the single component destroyed in
       // the case above must be gone at once.
       w.Step_Frame(1 / 60.0f);
     },
     {"c1"}},
    {"Many_Go_And_One_Comes",
     [](Engine::Runtime& w) {
       w.Destroy(Find_Tag(w, "A", "a1"));
       w.Destroy(Find(w, "A/B"));
       w.Step_Frame(1 / 60.0f);
       Find(w, "C").Add_Component<Tag>("c2");
     },
     {"c1", "c2"}},
    {"A_Scene_Is_Unloaded",
     [](Engine::Runtime& w) {
       w.Create_Scene("Second");
       // g1 has to be placed before the unload, while index 1 still means the new scene.
       w.Create_Object("G", nullptr, w.Scene_At(1)).Add_Component<Tag>("g1");
       w.Unload_Scene(*w.Scene_At(0));
       w.Step_Frame(1 / 60.0f);
     },
     {"g1"}},
};

class Component_Lists_Test : public testing::TestWithParam<World_Change> {};

TEST_P(Component_Lists_Test, The_List_Holds_What_A_Walk_Of_The_World_Finds) {
  Engine::Runtime world;
  Build(world);
  // This first read must come before the change; otherwise the case would not test how an existing
  // list is kept up to date.
  ASSERT_EQ(world.All<Tag>().size(), 4u);
  GetParam().Change(world);

  std::vector<std::string> listed;
  for (Tag* tag : world.All<Tag>()) listed.push_back(tag->Label);
  EXPECT_EQ(listed, GetParam().Expected);

  std::vector<Tag*> walked;
  for (size_t s = 0; s < world.Scene_Count(); ++s)
    for (size_t r = 0; r < world.Scene_At(s)->Root_Count(); ++r)
      world.Scene_At(s)->Root(r)->Get_Components_In_Children(walked, true);
  // Sorting a copy leaves the world's own list in order; both sides are sorted by address because
  // joining order can differ from tree order.
  std::vector<Tag*> kept = world.All<Tag>();
  std::sort(walked.begin(), walked.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, walked);
}

INSTANTIATE_TEST_SUITE_P(Changes, Component_Lists_Test, testing::ValuesIn(Changes),
                         [](const auto& info) { return std::string(info.param.Name); });

// A list of a derived class holds only those, and is kept apart from the base's.
TEST(Component_Lists, A_Derived_Class_Has_A_List_Of_Its_Own) {
  Engine::Runtime world;
  Build(world);
  ASSERT_EQ(world.All<Special_Tag>().size(), 1u);
  EXPECT_EQ(world.All<Special_Tag>()[0]->Label, "b2");
  Find(world, "C").Add_Component<Special_Tag>("c2");
  Find(world, "C").Add_Component<Tag>("c3");
  std::vector<std::string> special;
  for (Special_Tag* tag : world.All<Special_Tag>()) special.push_back(tag->Label);
  EXPECT_EQ(special, (std::vector<std::string>{"b2", "c2"}));
  // Four built tags plus c2 and c3: a Special_Tag counts as a Tag too.
  EXPECT_EQ(world.All<Tag>().size(), 6u);
  EXPECT_EQ(world.All<Other>().size(), 1u);
}

}  // namespace
