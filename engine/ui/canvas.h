// The root of a UI tree: it fills the screen and sets how canvas units map to pixels.
//
// The canvas is designed at Reference_Resolution. On a screen of another size its units
// scale by exp(lerp(log(width / reference width), log(height / reference height),
// Match_Width_Or_Height)): 0 keeps the width in proportion, 1 the height, 0.5 a blend.
// With Fit_Reference on, they scale by the smaller of the two ratios instead, so the whole
// designed screen fits on any screen, from a narrow phone to a landscape desktop window:
// nothing laid out for the reference is cut off.
// On a screen wider than tall (Is_Landscape) a canvas with a Landscape_Reference is
// designed at that instead, by the same rule: a portrait design fitted to a landscape
// height would shrink to a third, so the landscape screen gets a design of its own, and
// Landscape_Placement (landscape_placement.h) moves the elements to match.
// A canvas inside another canvas fills the screen on its own.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

// Whether a screen of `screen_pixels` is wider than tall: the one orientation rule.
constexpr bool Is_Landscape(Vector2 screen_pixels) { return screen_pixels.x > screen_pixels.y; }

class Canvas : public Component {
 public:
  Vector2 Reference_Resolution{1080, 1920};  // canvas units of the designed screen (portrait)
  Vector2 Landscape_Reference;               // the design on landscape screens; none when zero
  float Match_Width_Or_Height = 0.5f;        // 0..1
  bool Fit_Reference = false;                // the whole reference always fits (see above)
  int Sort_Order = 0;                        // canvases of higher order are drawn later, on top

  // The designed screen for a screen of `screen_pixels`.
  Vector2 Reference_For(Vector2 screen_pixels) const;
  // Pixels per canvas unit on a screen of `screen_pixels`.
  float Scale_Factor(Vector2 screen_pixels) const;
  // Pixels per canvas unit on the world's screen.
  float Scale_Factor() const;

  // Known to the world's UI walk from creation to destruction.
  void On_Create() override;
  void On_Destroy() override;

  static void Describe(Class_Builder<Canvas>& c) {
    c.Field("Reference_Resolution", &Canvas::Reference_Resolution)
        .Field("Landscape_Reference", &Canvas::Landscape_Reference)
        .Field("Match_Width_Or_Height", &Canvas::Match_Width_Or_Height)
        .Field("Fit_Reference", &Canvas::Fit_Reference)
        .Field("Sort_Order", &Canvas::Sort_Order);
  }
};

}  // namespace Engine
