// The shared helpers: turns, colour tags, tag search and layers.
#include "game/util/kelvar_utils.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

TEST(Kelvar_Utils, Rotates_Counter_Clockwise_In_Degrees) {
  // A turn of 90 degrees takes (1, 0) to (0, 1), which fixes both the unit and the direction: a
  // clockwise turn would give (0, -1).
  Engine::Vector2 r = Kelvar_Utils::Rotate({1, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 1, 1e-6);
  Engine::Vector3 z = Kelvar_Utils::Rotate_Z({1, 0, 5}, 90);
  EXPECT_NEAR(z.x, 0, 1e-6);
  EXPECT_NEAR(z.y, 1, 1e-6);
  // Compared exactly, because a turn about z has no reason to touch z, while x and y pass through
  // sine and cosine and need a tolerance.
  EXPECT_EQ(z.z, 5);
}

TEST(Kelvar_Utils, Marks_Up_Only_The_Lower_Case_Colour_Tags) {
  EXPECT_EQ(Kelvar_Utils::Markup_Richtext("Cut <red>wood</red> and <blue>stone</blue>!"),
            "Cut <color=#BF3939>wood</color> and <color=#0089E7>stone</color>!");
  EXPECT_EQ(Kelvar_Utils::Markup_Richtext("<RED>x</RED><Blue>y</Blue>"), "<RED>x</RED><Blue>y</Blue>");
  // Each tag is replaced by itself without looking for its partner, so unbalanced input gives
  // unbalanced output.
  EXPECT_EQ(Kelvar_Utils::Markup_Richtext("<red><red></red>"), "<color=#BF3939><color=#BF3939></color>");
}

TEST(Kelvar_Utils, Finds_Colour_Tags_That_Do_Not_Pair_Up) {
  struct Case {
    const char* Text;
    const char* Problem;
  };
  // A closing tag is held against the innermost open one, and the first mismatch is what gets
  // reported: in "<red><blue>x</red></blue>" blue is still open when </red> arrives.
  for (Case c :
       {Case{"No tags at all", ""}, Case{"Build a <red>bridge</red>", ""}, Case{"<blue>a <red>b</red> c</blue>", ""},
        Case{"Coins <color=#FFD700>120</color>", ""}, Case{"1 < 2 and 3 > 2, <b>not ours</b>", ""},
        Case{"Build a <red>bridge", "<red> does not close"}, Case{"a bridge</red>", "</red> closes no tag"},
        Case{"<red>a</blue>", "</blue> closes <red>"}, Case{"<red><blue>x</red></blue>", "</red> closes <blue>"},
        Case{"<color=#BF3939>x", "<color> does not close"}, Case{"<red>x</red></red>", "</red> closes no tag"}})
    EXPECT_EQ(Kelvar_Utils::Markup_Problem(c.Text), c.Problem) << c.Text;
  // Opening tags are listed in reading order, without the value after "=" and without foreign tags
  // such as <b>.
  EXPECT_EQ(Kelvar_Utils::Markup_Tags("<blue>a <red>b</red></blue> <color=#FFFFFF>c</color> <b>d</b>"),
            (std::vector<std::string>{"blue", "red", "color"}));
}

TEST(Kelvar_Utils, Finds_Tagged_Descendants_Depth_First_Never_The_Parent) {
  Engine::Runtime world;
  auto& parent = world.Create_Object("P");
  parent.Set_Tag("T");
  EXPECT_TRUE(Kelvar_Utils::FindObjectsWithTag(parent, "T").empty());
  auto& a = world.Create_Object("A", &parent);
  auto& a1 = world.Create_Object("A1", &a);
  auto& b = world.Create_Object("B", &parent);
  a.Set_Tag("T");
  a1.Set_Tag("T");
  b.Set_Tag("T");
  // Tags are matched by case, so "t" must not turn up in the search for "T".
  world.Create_Object("C", &parent).Set_Tag("t");
  EXPECT_EQ(Kelvar_Utils::FindObjectsWithTag(parent, "T"), (std::vector<Engine::Scene_Object*>{&a, &a1, &b}));
  Kelvar_Utils::Set_Layer_Recursive(parent, 3);
  EXPECT_EQ(a1.Layer(), 3);
  // The three are A, B and C; A1 is a grandchild and does not count.
  EXPECT_EQ(Kelvar_Utils::Get_Children_List(parent).size(), 3u);
}

}  // namespace
