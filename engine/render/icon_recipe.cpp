#include "engine/render/icon_recipe.h"

#include <cmath>

namespace Engine {

namespace {

bool Positive(Vector2 v) { return v.x > 0 && v.y > 0; }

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
      context.Check(s.End > s.Start && s.End - s.Start <= 360, "End", "must be after Start, by at most 360");
      break;
    case e_Icon_Shape::Include:
      context.Check(!s.Icon.empty(), "Icon", "names no icon");
      context.Check(s.Scale > 0, "Scale", "must be above 0");
      break;
  }
  if (s.Type != e_Icon_Shape::Include && s.Type != e_Icon_Shape::Line && s.Type != e_Icon_Shape::Arc)
    context.Check(s.Fill.a > 0 || s.Stroke.a > 0, "Fill", "a shape needs a Fill or a Stroke");
  if (s.Type == e_Icon_Shape::Line || s.Type == e_Icon_Shape::Arc)
    context.Check(s.Fill.a > 0 || s.Stroke.a > 0, "Fill", "a line needs a Fill (its colour) or a Stroke");
}

// The polygon of a star's outline, corners first, pointing up at no rotation.
std::vector<Vector2> Star_Points(const Icon_Shape& s) {
  std::vector<Vector2> points;
  for (int i = 0; i < 2 * s.Corners; ++i) {
    float a = (s.Rotation - 90 + 180.0f * static_cast<float>(i) / static_cast<float>(s.Corners)) * Deg_To_Rad;
    float r = i % 2 == 0 ? s.Radius : s.Inner_Radius;
    points.push_back({s.Center.x + r * std::cos(a), s.Center.y + r * std::sin(a)});
  }
  return points;
}

// A shape of an included recipe, moved and scaled into the including one.
Icon_Shape Placed(Icon_Shape s, Vector2 offset, float scale) {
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
  const Json* shapes = nullptr;
  for (auto it = file.begin(); it != file.end(); ++it) {
    const std::string& key = it.key();
    if (key == "Comment") continue;
    if (key == "Shapes") {
      shapes = &it.value();
      continue;
    }
    if (key != "Size" && key != "Slice") {
      context.Error("unknown field \"" + key + "\"");
      continue;
    }
    Field_Scope field(context, key);
    if (key == "Size") {
      Vector2 size{128, 128};
      Field_Codec<Vector2>::Read(it.value(), size, context);
      context.Check(size.x >= 1 && size.y >= 1 && size.x <= 1024 && size.y <= 1024 && size.x == std::floor(size.x) &&
                        size.y == std::floor(size.y),
                    "must be whole pixels, 1 to 1024");
      out.Width = static_cast<int>(size.x);
      out.Height = static_cast<int>(size.y);
    } else {
      Field_Codec<int>::Read(it.value(), out.Slice, context);
      context.Check(out.Slice >= 0, "must not be negative");
    }
  }
  context.Check(2 * out.Slice < std::min(out.Width, out.Height), "Slice", "must be below half the size");
  context.Check(shapes && shapes->is_array() && !shapes->empty(), "\"Shapes\" must be an array of at least one shape");

  for (size_t i = 0; shapes && shapes->is_array() && i < shapes->size(); ++i) {
    const Json& json = (*shapes)[i];
    Field_Scope list(context, "Shapes");
    Field_Scope item(context, i);
    size_t errors_before = context.Errors().size();
    Icon_Shape shape;
    if (!json.is_object()) context.Error("expected an object");
    else Read_Fields(Record_Fields<Icon_Shape>(), &shape, json, context, "Comment");
    if (json.is_object()) Validate(shape, json, context);
    if (context.Errors().size() == errors_before) {
      if (shape.Type == e_Icon_Shape::Include) {
        std::string why;
        const Icon_Recipe* other = include ? include(shape.Icon, why) : nullptr;
        if (!other) {
          Field_Scope field(context, "Icon");
          context.Error(why.empty() ? "icon \"" + shape.Icon + "\" cannot be included here" : why);
        } else {
          for (const Icon_Shape& s : other->Shapes) out.Shapes.push_back(Placed(s, shape.Offset, shape.Scale));
        }
      } else if (shape.Type == e_Icon_Shape::Star) {
        shape.Points = Star_Points(shape);
        shape.Type = e_Icon_Shape::Polygon;
        shape.Rotation = 0;
        out.Shapes.push_back(std::move(shape));
      } else {
        out.Shapes.push_back(std::move(shape));
      }
    }
  }

  if (context.Failed()) {
    error = context.Errors_Text();
    out = {};
    return false;
  }
  return true;
}

}  // namespace Engine
