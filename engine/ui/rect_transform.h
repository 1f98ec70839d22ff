// Where UI elements lie: anchored rectangles in canvas units, and their screen pixels.
//
// An element's rectangle is laid out inside its parent's: the anchors are points of the
// parent's rectangle (0..1 shares of its size; apart, they stretch the element with the
// parent), Size_Delta is the size beyond the anchors' span, and Anchored_Position places
// the pivot relative to the anchors' reference point (the anchors lerped by the pivot).
// The object's local scale (x, y) then scales the element and everything below it about
// its pivot; its position and rotation play no part. Screen pixels run x right, y up,
// from the bottom-left corner. An object without a Rect_Transform takes its parent's
// rectangle unchanged, and the object with the Canvas fills the screen.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class Canvas;

// An axis-aligned rectangle.
struct Rect {
  Vector2 Min, Max;
  // Width and height.
  Vector2 Size() const { return Max - Min; }
  // The middle point.
  Vector2 Center() const { return (Min + Max) * 0.5f; }
  // Whether `point` is inside or on the edge.
  bool Contains(Vector2 point) const {
    return point.x >= Min.x && point.x <= Max.x && point.y >= Min.y && point.y <= Max.y;
  }
  bool operator==(const Rect&) const = default;
};

// How one element's own space maps to the screen: its rectangle is [0, Size] in its own
// canvas units, and a point p of it is at Origin + Scale * p (per axis) in pixels.
struct Ui_Frame {
  Vector2 Origin;
  Vector2 Scale{1, 1};
  Vector2 Size;

  // The rectangle in screen pixels.
  Rect Screen_Rect() const;
  // The frame of the canvas on `canvas`, filling a screen of `screen_pixels`.
  static Ui_Frame Of_Canvas(const Canvas& canvas, Vector2 screen_pixels);
  // The frame of `child` placed inside this frame of its parent (the one layout rule).
  Ui_Frame Child(const Scene_Object& child) const;
  // The frame of `object`, worked out from its nearest canvas above; an object under no
  // canvas is placed on the screen at one pixel per unit.
  static Ui_Frame Of(const Scene_Object& object, Vector2 screen_pixels);
};

class Rect_Transform : public Component {
 public:
  Vector2 Anchor_Min{0.5f, 0.5f};
  Vector2 Anchor_Max{0.5f, 0.5f};
  Vector2 Pivot{0.5f, 0.5f};
  Vector2 Anchored_Position;
  Vector2 Size_Delta{100, 100};

  // The size in canvas units inside a parent rectangle of `parent_size`.
  Vector2 Size_In(Vector2 parent_size) const;
  // The element's rectangle in screen pixels, on the world's screen.
  Rect Screen_Rect() const;
  // The element's frame on the world's screen (its size in its own units, pixels per unit).
  Ui_Frame Frame() const;

  static void Describe(Class_Builder<Rect_Transform>& c) {
    c.Field("Anchor_Min", &Rect_Transform::Anchor_Min)
        .Field("Anchor_Max", &Rect_Transform::Anchor_Max)
        .Field("Pivot", &Rect_Transform::Pivot)
        .Field("Anchored_Position", &Rect_Transform::Anchored_Position)
        .Field("Size_Delta", &Rect_Transform::Size_Delta);
  }
};

// Per-axis product.
constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace Engine
