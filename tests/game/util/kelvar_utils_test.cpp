// The shared helpers: turns, colour tags, tag search and layers.
#include "game/util/kelvar_utils.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

TEST(Kelvar_Utils, Rotates_Counter_Clockwise_In_Degrees) {
  Engine::Vector2 r = Kelvar_Utils::Rotate({1, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 1, 1e-6);
  Engine::Vector3 z = Kelvar_Utils::Rotate_Z({1, 0, 5}, 90);
  EXPECT_NEAR(z.x, 0, 1e-6);
  EXPECT_NEAR(z.y, 1, 1e-6);
  EXPECT_EQ(z.z, 5);
}

TEST(Kelvar_Utils, Marks_Up_Only_The_Lower_Case_Colour_Tags) {
  EXPECT_EQ(Kelvar_Utils::Markup_Richtext("Cut <red>wood</red> and <blue>stone</blue>!"),
            "Cut <color=#BF3939>wood</color> and <color=#0089E7>stone</color>!");
  EXPECT_EQ(Kelvar_Utils::Markup_Richtext("<RED>x</RED><Blue>y</Blue>"), "<RED>x</RED><Blue>y</Blue>");
  EXPECT_EQ(Kelvar_Utils::Markup_Richtext("<red><red></red>"), "<color=#BF3939><color=#BF3939></color>");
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
  world.Create_Object("C", &parent).Set_Tag("t");
  EXPECT_EQ(Kelvar_Utils::FindObjectsWithTag(parent, "T"), (std::vector<Engine::Scene_Object*>{&a, &a1, &b}));
  Kelvar_Utils::Set_Layer_Recursive(parent, 3);
  EXPECT_EQ(a1.Layer(), 3);
  EXPECT_EQ(Kelvar_Utils::Get_Children_List(parent).size(), 3u);
}

}  // namespace
