// The icon recipes of content/icons/: pictures drawn by our own code from vector shapes,
// so every icon and UI piece is authored as text and drawn crisp at any size.
//
//   { "Size": [128, 128],             pixels (default 128 x 128)
//     "Slice": 24,                    optional: border in pixels kept unstretched when
//                                     the picture is drawn larger (panels, buttons)
//     "Shapes": [                     painted in order, later over earlier
//       { "Type": "Circle", "Center": [64, 64], "Radius": 40,
//         "Fill": "#f2c14e",          any shape: fill colour (none when absent)
//         "Gradient": "Linear",       "None" (default), "Linear" or "Radial": the fill
//         "Fill_To": "#c98a1b",       blends to Fill_To across the shape, along
//         "Gradient_Direction": [0, 1],  this direction (default down) when linear
//         "Stroke": "#5b3a0a", "Stroke_Width": 6 },   an outline centred on the edge
//       { "Type": "Ellipse", "Center": [..], "Radii": [rx, ry], "Rotation": 20 },
//       { "Type": "Rounded_Rect", "Center": [..], "Size": [w, h], "Radius": 12, "Rotation": -30 },
//       { "Type": "Polygon", "Points": [[x, y], ...] },
//       { "Type": "Star", "Center": [..], "Radius": 30, "Inner_Radius": 14, "Corners": 5, "Rotation": 0 },
//       { "Type": "Line", "Points": [[x, y], ...], "Width": 8 },        a thick polyline, round ends
//       { "Type": "Arc", "Center": [..], "Radius": 30, "Start": 200, "End": 340, "Width": 8 },
//       { "Type": "Include", "Icon": "Badge", "Offset": [0, 0], "Scale": 1 }   another recipe's shapes
//     ] }
//
// Coordinates are pixels from the top-left corner, y down; angles are degrees, clockwise
// on the picture, 0 pointing right. "Comment" keys are ignored in the file and in any
// shape. Anything else unknown or out of range refuses the recipe with a message naming
// file, shape, field.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace Engine {

enum class e_Icon_Shape { Circle, Ellipse, Rounded_Rect, Polygon, Star, Line, Arc, Include };

template <>
struct Enum_Names<e_Icon_Shape> {
  static constexpr std::string_view Names[] = {"Circle", "Ellipse", "Rounded_Rect", "Polygon",
                                               "Star",   "Line",    "Arc",          "Include"};
};

enum class e_Icon_Gradient { None, Linear, Radial };

template <>
struct Enum_Names<e_Icon_Gradient> {
  static constexpr std::string_view Names[] = {"None", "Linear", "Radial"};
};

// One shape of a recipe, as authored.
struct Icon_Shape {
  std::string Comment;
  e_Icon_Shape Type = e_Icon_Shape::Circle;
  Vector2 Center;
  float Radius = 0;
  Vector2 Radii;
  Vector2 Size;
  float Rotation = 0;
  std::vector<Vector2> Points;
  float Inner_Radius = 0;
  int Corners = 5;
  float Width = 0;
  float Start = 0;
  float End = 360;
  Color Fill = Color::Clear();
  e_Icon_Gradient Gradient = e_Icon_Gradient::None;
  Color Fill_To = Color::Clear();
  Vector2 Gradient_Direction{0, 1};
  Color Stroke = Color::Clear();
  float Stroke_Width = 0;
  std::string Icon;
  Vector2 Offset;
  float Scale = 1;

  static void Describe(Record_Builder<Icon_Shape>& r) {
    r.Field("Comment", &Icon_Shape::Comment)
        .Field("Type", &Icon_Shape::Type)
        .Field("Center", &Icon_Shape::Center)
        .Field("Radius", &Icon_Shape::Radius)
        .Field("Radii", &Icon_Shape::Radii)
        .Field("Size", &Icon_Shape::Size)
        .Field("Rotation", &Icon_Shape::Rotation)
        .Field("Points", &Icon_Shape::Points)
        .Field("Inner_Radius", &Icon_Shape::Inner_Radius)
        .Field("Corners", &Icon_Shape::Corners)
        .Field("Width", &Icon_Shape::Width)
        .Field("Start", &Icon_Shape::Start)
        .Field("End", &Icon_Shape::End)
        .Field("Fill", &Icon_Shape::Fill)
        .Field("Gradient", &Icon_Shape::Gradient)
        .Field("Fill_To", &Icon_Shape::Fill_To)
        .Field("Gradient_Direction", &Icon_Shape::Gradient_Direction)
        .Field("Stroke", &Icon_Shape::Stroke)
        .Field("Stroke_Width", &Icon_Shape::Stroke_Width)
        .Field("Icon", &Icon_Shape::Icon)
        .Field("Offset", &Icon_Shape::Offset)
        .Field("Scale", &Icon_Shape::Scale);
  }
};

// A recipe ready to draw: includes replaced by their shapes, stars by their polygons.
struct Icon_Recipe {
  int Width = 128;
  int Height = 128;
  int Slice = 0;
  std::vector<Icon_Shape> Shapes;  // no Include or Star left
};

// Finds an included recipe by name: the parsed recipe, or null with the reason.
using Icon_Include = std::function<const Icon_Recipe*(std::string_view name, std::string& error)>;

// Reads a recipe's JSON. `file_label` starts every message. On failure returns false
// with the first problem and how many more were found in `error`.
bool Parse_Icon_Recipe(const Json& file, std::string_view file_label, const Icon_Include& include, Icon_Recipe& out,
                       std::string& error);

}  // namespace Engine
