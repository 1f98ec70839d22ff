// Another place for a UI element on landscape screens (Is_Landscape, canvas.h).
//
// While the screen is wider than tall, the element's Rect_Transform takes the anchors,
// pivot, position and size given here; when it is not, it takes back the ones it had
// before. The element follows the screen at once: when it is enabled and in every frame
// tick, before the layout groups lay out in the late tick, so a window resized at run
// time is laid out again in the same frame. For elements whose placement no code
// writes (a layout group's children are placed by their group).
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class Rect_Transform;

class Landscape_Placement : public Component {
 public:
  Vector2 Anchor_Min{0.5f, 0.5f};
  Vector2 Anchor_Max{0.5f, 0.5f};
  Vector2 Pivot{0.5f, 0.5f};
  Vector2 Anchored_Position;
  Vector2 Size_Delta{100, 100};

  void On_Enable() override { Follow_Screen(); }
  void On_Update(float) override { Follow_Screen(); }

  static void Describe(Class_Builder<Landscape_Placement>& c) {
    c.Field("Anchor_Min", &Landscape_Placement::Anchor_Min)
        .Field("Anchor_Max", &Landscape_Placement::Anchor_Max)
        .Field("Pivot", &Landscape_Placement::Pivot)
        .Field("Anchored_Position", &Landscape_Placement::Anchored_Position)
        .Field("Size_Delta", &Landscape_Placement::Size_Delta);
  }

 private:
  struct Placement {
    Vector2 Anchor_Min, Anchor_Max, Pivot, Anchored_Position, Size_Delta;
  };
  static Placement Of(const Rect_Transform& rect);
  static void Put(const Placement& placement, Rect_Transform& rect);
  // Gives the element the placement for the screen it is on.
  void Follow_Screen();

  bool Landscape_ = false;  // which placement the element has
  Placement Portrait_{};    // the element's own, kept while it is placed for landscape
};

}  // namespace Engine
