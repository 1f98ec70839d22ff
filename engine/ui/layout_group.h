// Layout groups: place the active children with a Rect_Transform in a row or a column.
//
// Children are laid out in child order, left to right or top to bottom, inside the
// group's rectangle less its padding, Spacing apart. The block of children sits in the
// free space as Child_Alignment says, and each child likewise across the row or column.
// With Control_Child_Width/Height the group sets that size: along the row or column the
// children share the free length equally; across it they fill it. Otherwise children
// keep their sizes. Children are given point anchors at the group's top-left corner.
// The layout runs in every late tick, and whenever Lay_Out is called.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/alignment.h"

namespace Engine {

// Space kept free inside a layout group's edges, in canvas units.
struct Layout_Padding {
  float Left = 0, Right = 0, Top = 0, Bottom = 0;

  static void Describe(Record_Builder<Layout_Padding>& r) {
    r.Field("Left", &Layout_Padding::Left)
        .Field("Right", &Layout_Padding::Right)
        .Field("Top", &Layout_Padding::Top)
        .Field("Bottom", &Layout_Padding::Bottom);
  }
};

class Layout_Group : public Component {
 public:
  float Spacing = 0;
  Layout_Padding Padding;
  e_Alignment Child_Alignment = e_Alignment::Upper_Left;
  bool Control_Child_Width = false;
  bool Control_Child_Height = false;

  // Places the children now.
  void Lay_Out();
  // Lays out again every frame, after the frame ticks have moved things.
  void On_Late_Update(float) override { Lay_Out(); }

  template <class T>
  static void Describe(Class_Builder<T>& c) {
    c.Field("Spacing", &Layout_Group::Spacing)
        .Field("Padding", &Layout_Group::Padding)
        .Field("Child_Alignment", &Layout_Group::Child_Alignment)
        .Field("Control_Child_Width", &Layout_Group::Control_Child_Width)
        .Field("Control_Child_Height", &Layout_Group::Control_Child_Height);
  }

 protected:
  explicit Layout_Group(int axis) : Axis_(axis) {}

 private:
  int Axis_;  // 0: a row (x), 1: a column (y)
};

// Lays its children out in a row, left to right.
class Horizontal_Layout_Group : public Layout_Group {
 public:
  Horizontal_Layout_Group() : Layout_Group(0) {}
  static void Describe(Class_Builder<Horizontal_Layout_Group>& c) { Layout_Group::Describe(c); }
};

// Lays its children out in a column, top to bottom.
class Vertical_Layout_Group : public Layout_Group {
 public:
  Vertical_Layout_Group() : Layout_Group(1) {}
  static void Describe(Class_Builder<Vertical_Layout_Group>& c) { Layout_Group::Describe(c); }
};

}  // namespace Engine
