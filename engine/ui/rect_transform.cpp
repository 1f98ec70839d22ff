/*
 * Works out element rectangles on demand, storing no result. Ui_Frame::Of climbs to the nearest
 * canvas, then applies Child once per object on the way back down, so each call costs the depth of
 * the hierarchy.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_dispatch.h"

namespace Engine {

Rect Ui_Frame::Screen_Rect() const {
  // A negative scale swaps the corners: origin 100, scale -1 and size 40 give 100 and 60, sorted
  // to 60..100.
  Vector2 a = Origin, b = Origin + Engine::Scale(Scale, Size);
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

Ui_Frame Ui_Frame::Of_Canvas(const Canvas& canvas, Vector2 screen_pixels) {
  float factor = canvas.Scale_Factor(screen_pixels);
  return {{0, 0}, {factor, factor}, screen_pixels / factor};
}

Ui_Frame Ui_Frame::Child(const Scene_Object& child) const {
  const Rect_Transform* rect = child.Get_Component<Rect_Transform>();
  if (!rect) return *this;
  Vector3 local_scale = child.Transform().Local_Scale();
  Vector2 scale{local_scale.x, local_scale.y};
  Vector2 size = rect->Size_In(Size);
  Vector2 anchor_min = Engine::Scale(rect->Anchor_Min, Size);
  Vector2 anchor_span = Engine::Scale(rect->Anchor_Max - rect->Anchor_Min, Size);
  // On one axis, parent size 400, anchors 0.25 and 0.75, pivot 0.5, position 10 and Size_Delta -20
  // give size 180 and pivot 100 + 100 + 10 = 210. At scale 1 the corner is 120; at scale 2 it is
  // 30, with the pivot still at 210.
  Vector2 pivot = anchor_min + Engine::Scale(anchor_span, rect->Pivot) + rect->Anchored_Position;
  // The child's point p sits at pivot + scale * (p - size * Pivot) in this frame's units.
  Vector2 corner = pivot - Engine::Scale(scale, Engine::Scale(size, rect->Pivot));
  return {Origin + Engine::Scale(Scale, corner), Engine::Scale(Scale, scale), size};
}

Ui_Frame Ui_Frame::Of(const Scene_Object& object, Vector2 screen_pixels) {
  // Tested before the parent, so a canvas nested in another starts afresh from the full screen.
  if (const Canvas* canvas = object.Get_Component<Canvas>()) return Of_Canvas(*canvas, screen_pixels);
  if (!object.Parent()) return Ui_Frame{{0, 0}, {1, 1}, screen_pixels}.Child(object);
  return Of(*object.Parent(), screen_pixels).Child(object);
}

Vector2 Rect_Transform::Size_In(Vector2 parent_size) const {
  return Engine::Scale(Anchor_Max - Anchor_Min, parent_size) + Size_Delta;
}

Ui_Frame Rect_Transform::Frame() const { return Ui_Frame::Of(Object(), Pointer_Dispatch::Of(World()).Screen_Size()); }

Rect Rect_Transform::Screen_Rect() const { return Frame().Screen_Rect(); }

}  // namespace Engine
