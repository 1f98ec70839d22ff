/*
 * Checks where the row and column layout groups put their children by comparing screen rects in
 * whole pixels. On the default screen one canvas unit is one pixel and y grows upwards, so a
 * column's first child has the largest y. The row is laid out by a stepped frame, the column by
 * direct calls to Lay_Out.
 */
#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include "ui_scene.h"

namespace {

using Engine::Rect;
using Engine::Scene_Object;
using Ui_Test::Ui_Scene;

Rect Rect_Of(Scene_Object& o) { return o.Get_Component<Engine::Rect_Transform>()->Screen_Rect(); }

TEST_F(Ui_Scene, Row_Spreads_Its_Children_With_Padding_Spacing_And_Alignment) {
  Scene_Object& row = Box("Row", Canvas_Object, 0, 0, 1000, 200);
  auto& layout = Add<Engine::Horizontal_Layout_Group>(row);
  // The order is left, right, top, bottom: the children end up between y = 40 and y = 200 - 30 =
  // 170.
  layout.Padding = {10, 20, 30, 40};
  layout.Spacing = 5;
  layout.Child_Alignment = Engine::e_Alignment::Middle_Center;
  layout.Control_Child_Height = true;
  Scene_Object& a = Box("A", row, 0, 0, 100, 50);
  Scene_Object& b = Box("B", row, 0, 0, 200, 60);
  // An inactive child takes neither width nor spacing: the block is 100 + 200 + 300 + 2 * 5 = 610.
  Box("Hidden", row, 0, 0, 999, 10).Set_Active(false);
  Scene_Object& c = Box("C", row, 0, 0, 300, 70);
  c.Get_Component<Engine::Rect_Transform>()->Pivot = {0.5f, 0.5f};
  World.Step_Frame(1.0f / 60);  // the late tick lays out

  // Free room 970×130; the block of 610 is centred from x = 10 + 180.
  EXPECT_EQ(Rect_Of(a), (Rect{{190, 40}, {290, 170}}));
  EXPECT_EQ(Rect_Of(b), (Rect{{295, 40}, {495, 170}}));
  EXPECT_EQ(Rect_Of(c), (Rect{{500, 40}, {800, 170}})) << "the pivot does not move the placed rect";
}

TEST_F(Ui_Scene, Column_Stacks_Top_Down_And_Controls_Width_When_Asked) {
  Scene_Object& column = Box("Column", Canvas_Object, 0, 0, 300, 1000);
  auto& layout = Add<Engine::Vertical_Layout_Group>(column);
  layout.Spacing = 10;
  Scene_Object& a = Box("A", column, 0, 0, 50, 100);
  Scene_Object& b = Box("B", column, 0, 0, 50, 200);

  layout.Control_Child_Width = true;
  layout.Lay_Out();
  EXPECT_EQ(Rect_Of(a), (Rect{{0, 900}, {300, 1000}}));
  EXPECT_EQ(Rect_Of(b), (Rect{{0, 690}, {300, 890}}));

  layout.Control_Child_Width = false;
  layout.Child_Alignment = Engine::e_Alignment::Lower_Right;
  // Puts the first sizes back, as the pass above made both children 300 wide.
  a.Get_Component<Engine::Rect_Transform>()->Size_Delta = {50, 100};
  b.Get_Component<Engine::Rect_Transform>()->Size_Delta = {50, 200};
  layout.Lay_Out();
  EXPECT_EQ(Rect_Of(a), (Rect{{250, 210}, {300, 310}}));
  EXPECT_EQ(Rect_Of(b), (Rect{{250, 0}, {300, 200}}));

  // Each child gets (1000 - 10) / 2 = 495, whatever its own height.
  layout.Control_Child_Height = true;
  layout.Lay_Out();
  EXPECT_EQ(Rect_Of(a), (Rect{{250, 505}, {300, 1000}})) << "children share the height";
  EXPECT_EQ(Rect_Of(b), (Rect{{250, 0}, {300, 495}}));
}

}  // namespace
