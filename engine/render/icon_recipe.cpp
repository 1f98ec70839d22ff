/*
 * Turns the JSON of an icon into a flat list of shapes to draw. Parse_Icon_Recipe works in passes
 * that share one Read_Context: the fields are read into Icon_File, each shape is validated, and
 * Append_Shape then writes the result, unfolding includes and stars. A pass runs only if the ones
 * before it raised no error, so the appending code can rely on checked values. On failure the
 * caller gets the error text and a default recipe.
 */
#include "engine/render/icon_recipe.h"

#include <cmath>

namespace Engine {

namespace {

bool Positive(Vector2 v) { return v.x > 0 && v.y > 0; }

// The JSON is needed beside the record because a shape without a "Type" would pass as a Circle,
// the default.
void Validate(const Icon_Shape& s, const Json& json, Read_Context& context) {
  context.Check(json.contains("Type"), "Type", "is missing");
  context.Check(s.Stroke_Width >= 0, "Stroke_Width", "must not be negative");
  context.Check(s.Gradient_Direction.Sqr_Magnitude() > 0, "Gradient_Direction", "must not be zero");
  switch (s.Type) {
    case e_Icon_Shape::Circle: context.Check(s.Radius > 0, "Radius", "must be above 0"); break;
    case e_Icon_Shape::Ellipse: context.Check(Positive(s.Radii), "Radii", "must be above 0"); break;
    case e_Icon_Shape::Rounded_Rect:
      context.Check(Positive(s.Size), "Size", "must be above 0");
      context.Check(s.Radius >= 0, "Radius", "must not be negative");
      break;
    case e_Icon_Shape::Polygon: context.Check(s.Points.size() >= 3, "Points", "needs at least 3 points"); break;
    case e_Icon_Shape::Star:
      context.Check(s.Radius > 0, "Radius", "must be above 0");
      context.Check(s.Inner_Radius > 0 && s.Inner_Radius < s.Radius, "Inner_Radius", "must be between 0 and Radius");
      context.Check(s.Corners >= 3 && s.Corners <= 32, "Corners", "must be 3 to 32");
      break;
    case e_Icon_Shape::Line:
      context.Check(s.Points.size() >= 2, "Points", "needs at least 2 points");
      context.Check(s.Width > 0, "Width", "must be above 0");
      break;
    case e_Icon_Shape::Arc:
      context.Check(s.Radius > 0, "Radius", "must be above 0");
      context.Check(s.Width > 0, "Width", "must be above 0");
      // Angles are not wrapped, so an arc across 0 is written past 360: Start 300 with End 400
      // passes as 100 degrees, while End 40 is refused.
      context.Check(s.End > s.Start && s.End - s.Start <= 360, "End", "must be after Start, by at most 360");
      break;
    case e_Icon_Shape::Include:
      context.Check(!s.Icon.empty(), "Icon", "names no icon");
      context.Check(s.Scale > 0, "Scale", "must be above 0");
      break;
  }
  // A colour with alpha 0 counts as absent. An Include is exempt because its paint comes with the
  // included shapes.
  if (s.Type != e_Icon_Shape::Include && s.Type != e_Icon_Shape::Line && s.Type != e_Icon_Shape::Arc)
    context.Check(s.Fill.a > 0 || s.Stroke.a > 0, "Fill", "a shape needs a Fill or a Stroke");
  if (s.Type == e_Icon_Shape::Line || s.Type == e_Icon_Shape::Arc)
    context.Check(s.Fill.a > 0 || s.Stroke.a > 0, "Fill", "a line needs a Fill (its colour) or a Stroke");
}

// The polygon of a star's outline, corners first, pointing up at no rotation.
std::vector<Vector2> Star_Points(const Icon_Shape& s) {
  std::vector<Vector2> points;
  for (int i = 0; i < 2 * s.Corners; ++i) {
    // With y down, -90 degrees is up. For 5 corners and no rotation the step is 180 / 5 = 36
    // degrees: point 0 lies at -90 on Radius, point 1 at -54 on Inner_Radius, and so on for 10
    // points.
    float a = (s.Rotation - 90 + 180.0f * static_cast<float>(i) / static_cast<float>(s.Corners)) * Deg_To_Rad;
    float r = i % 2 == 0 ? s.Radius : s.Inner_Radius;
    points.push_back({s.Center.x + r * std::cos(a), s.Center.y + r * std::sin(a)});
  }
  return points;
}

// A shape of an included recipe, moved and scaled into the including one.
Icon_Shape Placed(Icon_Shape s, Vector2 offset, float scale) {
  // Points are scaled about the included picture's origin, then shifted: (10, 20) at scale 2 and
  // offset (5, 5) lands on (25, 45). Lengths are only scaled, and angles stay because both axes
  // scale alike.
  auto place = [&](Vector2 p) { return offset + p * scale; };
  s.Center = place(s.Center);
  for (Vector2& p : s.Points) p = place(p);
  s.Radius *= scale;
  s.Radii = s.Radii * scale;
  s.Size = s.Size * scale;
  s.Inner_Radius *= scale;
  s.Width *= scale;
  s.Stroke_Width *= scale;
  return s;
}

// Adds one checked shape: the shapes of the recipe it includes, a star's polygon, or
// itself.
void Append_Shape(Icon_Shape shape, const Icon_Include& include, Icon_Recipe& out, Read_Context& context) {
  if (shape.Type == e_Icon_Shape::Include) {
    std::string why;
    const Icon_Recipe* other = include ? include(shape.Icon, why) : nullptr;
    if (!other) {
      Field_Scope field(context, "Icon");
      context.Error(why.empty() ? "icon \"" + shape.Icon + "\" cannot be included here" : why);
      return;
    }
    // The included recipe holds no Include or Star any more, so one level of copying is enough. Of
    // the including shape only Offset and Scale count here.
    for (const Icon_Shape& s : other->Shapes) out.Shapes.push_back(Placed(s, shape.Offset, shape.Scale));
    return;
  }
  if (shape.Type == e_Icon_Shape::Star) {
    // Star_Points reads Rotation, so it must run before the reset below; the points then already
    // contain the turn.
    shape.Points = Star_Points(shape);
    shape.Type = e_Icon_Shape::Polygon;
    shape.Rotation = 0;
  }
  out.Shapes.push_back(std::move(shape));
}

// A whole recipe file as authored.
struct Icon_File {
  std::string Comment;
  Vector2 Size{128, 128};
  int Slice = 0;
  std::vector<Icon_Shape> Shapes;

  static void Describe(Record_Builder<Icon_File>& r) {
    r.Field("Comment", &Icon_File::Comment)
        .Field("Size", &Icon_File::Size)
        .Field("Slice", &Icon_File::Slice)
        .Field("Shapes", &Icon_File::Shapes);
  }
};

}  // namespace

bool Parse_Icon_Recipe(const Json& file, std::string_view file_label, const Icon_Include& include, Icon_Recipe& out,
                       std::string& error) {
  out = {};
  Read_Context context;
  context.File = std::string(file_label);
  if (!context.Check(file.is_object(), "expected an object with \"Shapes\"")) {
    error = context.Errors_Text();
    return false;
  }
  Icon_File authored;
  Read_Fields(Record_Fields<Icon_File>(), &authored, file, context);
  // The checks below read the JSON alongside the records, so they need its shape right.
  if (!context.Failed()) {
    const Vector2 size = authored.Size;
    context.Check(size.x >= 1 && size.y >= 1 && size.x <= 1024 && size.y <= 1024 && size.x == std::floor(size.x) &&
                      size.y == std::floor(size.y),
                  "Size", "must be whole pixels, 1 to 1024");
    out.Width = static_cast<int>(size.x);
    out.Height = static_cast<int>(size.y);
    out.Slice = authored.Slice;
    context.Check(out.Slice >= 0, "Slice", "must not be negative");
    // The two borders must leave a middle to stretch: at 128 x 128 a Slice of 63 passes (126 <
    // 128) and 64 is refused.
    context.Check(2 * out.Slice < std::min(out.Width, out.Height), "Slice", "must be below half the size");
    context.Check(!authored.Shapes.empty(), "\"Shapes\" must be an array of at least one shape");
    Field_Scope list(context, "Shapes");
    for (size_t i = 0; i < authored.Shapes.size(); ++i) {
      Field_Scope item(context, i);
      Validate(authored.Shapes[i], file["Shapes"][i], context);
    }
  }
  if (!context.Failed()) {
    Field_Scope list(context, "Shapes");
    for (size_t i = 0; i < authored.Shapes.size(); ++i) {
      Field_Scope item(context, i);
      Append_Shape(std::move(authored.Shapes[i]), include, out, context);
    }
  }

  if (context.Failed()) {
    error = context.Errors_Text();
    // An include can fail after earlier shapes were added, so the half-built recipe is dropped.
    out = {};
    return false;
  }
  return true;
}

}  // namespace Engine
