// What the face holds of a tree walk stays what a fresh walk finds, in its order, through
// every change the tree can go through between two asks.
#include "game/face/found_below.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/runtime.h"

namespace {

// A component class of this test's own, so a search by type can only find what the tests below
// add.
class Marker : public Engine::Component {};

// A root with two marked children (the second with a marked child of its own), a marked
// object outside it and a marked one built apart, not yet in the world.
struct Marked_Tree {
  // Declared first because the members below are initialised from it in order. It is also
  // destroyed last, after Built, which was made with a reference to it.
  Engine::Runtime World;
  Engine::Scene_Object& Root = World.Create_Object("Root");
  Engine::Scene_Object& A = World.Create_Object("A", &Root);
  Engine::Scene_Object& B = World.Create_Object("B", &Root);
  Engine::Scene_Object& B1 = World.Create_Object("B1", &B);
  Engine::Scene_Object& Stray = World.Create_Object("Stray");
  std::unique_ptr<Engine::Scene_Object> Built = std::make_unique<Engine::Scene_Object>(World, "Built");
  Marked_Tree() {
    // Root itself gets no marker, so the walk below it starts out as A, B, B1. Stray and Built are
    // marked too, which lets them change the answer as soon as they come under Root.
    for (Engine::Scene_Object* o : {&A, &B, &B1, &Stray, Built.get()}) o->Add_Component<Marker>();
  }
  // The expected answer, collected anew on each call with nothing kept in between, so no change
  // needs a hand-written list.
  std::vector<Marker*> Walked() const {
    std::vector<Marker*> found;
    Root.Get_Components_In_Children(found);
    return found;
  }
};

// Takes the holder by reference, so what it keeps from one ask is still there at the next.
std::vector<Marker*> Found(Found_Below<Marker>& held, const Engine::Scene_Object& root) {
  std::vector<Marker*> found;
  held.All(root, found);
  return found;
}

struct Tree_Change {
  std::string Name;
  std::function<void(Marked_Tree&)> Change;
};

class Found_Below_After : public testing::TestWithParam<Tree_Change> {};

TEST_P(Found_Below_After, Finds_What_A_Fresh_Walk_Finds) {
  Marked_Tree tree;
  Found_Below<Marker> held;
  // This first ask gives the holder something to hold. Without it the ask after the change would
  // be its first, and could not show a stale answer.
  ASSERT_EQ(Found(held, tree.Root), tree.Walked());
  GetParam().Change(tree);
  EXPECT_EQ(Found(held, tree.Root), tree.Walked());
  const std::vector<Marker*> walked = tree.Walked();
  // front() must not be called on an empty vector, so an empty walk expects a null pointer
  // instead.
  EXPECT_EQ(held.First(tree.Root), walked.empty() ? nullptr : walked.front());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Found_Below_After,
    testing::Values(Tree_Change{"Component_Added", [](Marked_Tree& t) { t.A.Add_Component<Marker>(); }},
                    Tree_Change{"Built_Object_Attached",
                                [](Marked_Tree& t) { t.World.Attach(std::move(t.Built), &t.A, nullptr); }},
                    Tree_Change{"Moved_In", [](Marked_Tree& t) { t.Stray.Set_Parent(&t.A); }},
                    Tree_Change{"Moved_Out", [](Marked_Tree& t) { t.B1.Set_Parent(nullptr); }},
                    Tree_Change{"Reordered", [](Marked_Tree& t) { t.B.Set_Sibling_Index(0); }},
                    Tree_Change{"Component_Marked_For_Destruction",
                                [](Marked_Tree& t) { t.World.Destroy(*t.A.Get_Component<Marker>()); }},
                    Tree_Change{"Object_Destroyed",
                                [](Marked_Tree& t) {
                                  // The frame lets the destruction be carried out before the
                                  // second ask; the component case above asks straight after
                                  // Destroy.
                                  t.World.Destroy(t.B);
                                  t.World.Step_Frame(1 / 60.f);
                                }},
                    Tree_Change{"Hidden", [](Marked_Tree& t) { t.B.Set_Active(false); }},
                    Tree_Change{"Root_Hidden", [](Marked_Tree& t) { t.Root.Set_Active(false); }},
                    Tree_Change{"Shown_Again",
                                [](Marked_Tree& t) {
                                  // Nobody asks while B is hidden, so what is held dates from
                                  // before both switches.
                                  t.B.Set_Active(false);
                                  t.World.Step_Frame(1 / 60.f);
                                  t.B.Set_Active(true);
                                }}),
    [](const testing::TestParamInfo<Tree_Change>& info) { return info.param.Name; });

// Asked below another object, it walks that one.
TEST(Found_Below, Follows_The_Root_It_Is_Asked_Below) {
  Marked_Tree tree;
  Found_Below<Marker> held;
  ASSERT_EQ(Found(held, tree.Root), tree.Walked());
  // B carries a marker and comes before its child B1, so its own is first: a walk includes the
  // object it starts from.
  EXPECT_EQ(held.First(tree.B), tree.B.Get_Component<Marker>());
  EXPECT_EQ(Found(held, tree.Stray), std::vector<Marker*>{tree.Stray.Get_Component<Marker>()});
}

}  // namespace
