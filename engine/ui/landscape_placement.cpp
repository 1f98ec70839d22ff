/*
 * Swaps an element's Rect_Transform between its own placement and the landscape one, writing only
 * when the screen's orientation flips.
 */
#include "engine/ui/landscape_placement.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

Landscape_Placement::Placement Landscape_Placement::Of(const Rect_Transform& rect) {
  return {rect.Anchor_Min, rect.Anchor_Max, rect.Pivot, rect.Anchored_Position, rect.Size_Delta};
}

void Landscape_Placement::Put(const Placement& placement, Rect_Transform& rect) {
  rect.Anchor_Min = placement.Anchor_Min;
  rect.Anchor_Max = placement.Anchor_Max;
  rect.Pivot = placement.Pivot;
  rect.Anchored_Position = placement.Anchored_Position;
  rect.Size_Delta = placement.Size_Delta;
}

// A world without the pointer dispatch (a bare Engine::World) has no screen to follow.
void Landscape_Placement::Follow_Screen() {
  auto* rect = Object().Get_Component<Rect_Transform>();
  const auto* pointers = World().Service<Pointer_Dispatch>();
  if (!rect || !pointers) return;
  bool landscape = Is_Landscape(pointers->Screen_Size());
  // Without this return, a second call in landscape would save the landscape values as Portrait_
  // and lose the element's own.
  if (landscape == Landscape_) return;
  // Saved at each switch, so changes made in portrait survive a round trip, while those made in
  // landscape are overwritten on return.
  if (landscape) Portrait_ = Of(*rect);
  Put(landscape ? Placement{Anchor_Min, Anchor_Max, Pivot, Anchored_Position, Size_Delta} : Portrait_, *rect);
  Landscape_ = landscape;
}

}  // namespace Engine
