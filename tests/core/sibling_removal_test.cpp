// Objects leave their parent's or scene's list in one pass however many go at once;
// every reader, also a destroy hook halfway through, must see the list as if each had
// been taken out on its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

std::string Names(const Engine::Scene_Object& parent) {
  std::string names;
  for (size_t i = 0; i < parent.Child_Count(); ++i) names += parent.Child(i)->Name();
  return names;
}

// Writes down, as it is destroyed, the children its parent has at that moment.
class Sibling_Reader : public Engine::Component {
 public:
  std::vector<std::string>* Seen = nullptr;
  void On_Destroy() override { Seen->push_back(Names(*Object().Parent())); }
};

class Sibling_Removal : public testing::Test {
 protected:
  // Parent with children named a..h.
  Engine::Scene_Object& Make_Family() {
    auto& parent = World.Create_Object("Parent");
    for (char c = 'a'; c <= 'h'; ++c) World.Create_Object(std::string(1, c), &parent);
    return parent;
  }
  Engine::Runtime World;
};

TEST_F(Sibling_Removal, The_Rest_Keep_Their_Order_Whatever_Order_Siblings_Go_In) {
  struct Case {
    const char* Destroyed;  // in the order of the Destroy calls
    const char* Left;
  };
  const std::vector<Case> cases = {
      {"abcdefgh", ""}, {"hgfedcba", ""}, {"aceg", "bdfh"}, {"hfdb", "aceg"},
      {"dahe", "bcfg"}, {"d", "abcefgh"}, {"h", "abcdefg"}, {"", "abcdefgh"},
  };
  for (const Case& c : cases) {
    Engine::Scene_Object& parent = Make_Family();
    for (const char* name = c.Destroyed; *name; ++name) World.Destroy(*parent.Find_Child(std::string(1, *name)));
    World.Step_Frame(1 / 60.f);
    EXPECT_EQ(Names(parent), c.Left) << "destroying " << c.Destroyed;
    for (size_t i = 0; i < parent.Child_Count(); ++i) EXPECT_EQ(parent.Child(i)->Sibling_Index(), i);
    World.Create_Object("z", &parent);
    EXPECT_EQ(Names(parent), std::string(c.Left) + "z") << "a newcomer goes last";
    World.Destroy(parent);
    World.Step_Frame(1 / 60.f);
  }
}

TEST_F(Sibling_Removal, A_Destroy_Hook_Sees_The_Siblings_Destroyed_Before_It_Gone) {
  Engine::Scene_Object& parent = Make_Family();
  std::vector<std::string> seen;
  for (const char* name : {"b", "c", "g"}) {
    Engine::Scene_Object& child = *parent.Find_Child(name);
    child.Add_Component<Sibling_Reader>().Seen = &seen;
    World.Destroy(child);
  }
  World.Step_Frame(1 / 60.f);
  EXPECT_EQ(seen, (std::vector<std::string>{"abcdefgh", "acdefgh", "adefgh"}));
  EXPECT_EQ(Names(parent), "adefh");
}

TEST_F(Sibling_Removal, Moving_Children_Away_Keeps_Both_Lists_In_Order) {
  Engine::Scene_Object& parent = Make_Family();
  auto& other = World.Create_Object("Other");
  for (const char* name : {"a", "h", "d", "e"}) parent.Find_Child(name)->Set_Parent(&other);
  EXPECT_EQ(Names(parent), "bcfg");
  EXPECT_EQ(Names(other), "ahde");
  other.Find_Child("h")->Set_Parent(&parent);
  EXPECT_EQ(Names(parent), "bcfgh");
}

TEST_F(Sibling_Removal, Unloading_A_Scene_Destroys_Every_Root_Once) {
  Engine::Scene& level = World.Create_Scene("Level");
  std::vector<Engine::Ref<Engine::Scene_Object>> roots;
  for (int i = 0; i < 50; ++i) roots.emplace_back(&World.Create_Object("Root", nullptr, &level));
  World.Destroy(*roots[10]);
  World.Unload_Scene(level);
  World.Step_Frame(1 / 60.f);
  for (const auto& root : roots) EXPECT_FALSE(root);
  EXPECT_EQ(World.Find_Scene("Level"), nullptr);
}

}  // namespace
