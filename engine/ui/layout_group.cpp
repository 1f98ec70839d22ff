#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// The children the group places, in order.
template <class F>
void For_Each_Laid_Out_Child(const Scene_Object& group, F visit) {
  for (size_t i = 0; i < group.Child_Count(); ++i) {
    Scene_Object& child = *group.Child(i);
    if (!child.Active_In_Hierarchy()) continue;
    if (auto* rect = child.Get_Component<Rect_Transform>()) visit(*rect);
  }
}

}  // namespace

void Layout_Group::Lay_Out() {
  // Layout space: x from the group's left edge, y down from its top edge.
  Vector2 size = Ui_Frame::Of(Object(), Pointer_Dispatch::Of(World()).Screen_Size()).Size;
  Vector2 lead{Padding.Left, Padding.Top};
  Vector2 room = size - lead - Vector2{Padding.Right, Padding.Bottom};
  Vector2 point = Alignment_Point(Child_Alignment);
  Vector2 share{point.x, 1.0f - point.y};  // of the free space before the block, per axis
  const bool control[2] = {Control_Child_Width, Control_Child_Height};
  const int main = Axis_, cross = 1 - Axis_;

  int count = 0;
  float own_length = 0;
  For_Each_Laid_Out_Child(Object(), [&](Rect_Transform& rect) {
    Vector2 own = rect.Size_In(size);
    own_length += Along(own, main);
    ++count;
  });
  if (count == 0) return;
  float gaps = Spacing * static_cast<float>(count - 1);
  float shared_length = std::max(0.0f, (Along(room, main) - gaps) / static_cast<float>(count));
  float block = (control[main] ? shared_length * static_cast<float>(count) : own_length) + gaps;
  float cursor = Along(lead, main) + (Along(room, main) - block) * Along(share, main);

  For_Each_Laid_Out_Child(Object(), [&](Rect_Transform& rect) {
    Vector2 extent = rect.Size_In(size);
    if (control[main]) Along(extent, main) = shared_length;
    if (control[cross]) Along(extent, cross) = std::max(0.0f, Along(room, cross));
    Vector2 place;  // the child's top-left corner in layout space
    Along(place, main) = cursor;
    Along(place, cross) = Along(lead, cross) + (Along(room, cross) - Along(extent, cross)) * Along(share, cross);
    cursor += Along(extent, main) + Spacing;
    // Anchored at the group's top-left corner, the pivot's offset from it is:
    rect.Anchor_Min = rect.Anchor_Max = {0, 1};
    rect.Size_Delta = extent;
    rect.Anchored_Position = {place.x + extent.x * rect.Pivot.x, -(place.y + extent.y) + extent.y * rect.Pivot.y};
  });
}

}  // namespace Engine
