#include "engine/render/icon_recipe.h"

#include <cmath>

namespace Engine {

namespace {

void Check(Read_Context& context, bool ok, const char* field, const std::string& message) {
  if (ok) return;
  context.Push_Field(field);
  context.Error(message);
  context.Pop_Field();
}

bool Positive(Vector2 v) { return v.x > 0 && v.y > 0; }

void Validate(const Icon_Shape& s, const Json& json, Read_Context& context) {
  Check(context, json.contains("Type"), "Type", "is missing");
  Check(context, s.Stroke_Width >= 0, "Stroke_Width", "must not be negative");
  Check(context, s.Gradient_Direction.Sqr_Magnitude() > 0, "Gradient_Direction", "must not be zero");
  switch (s.Type) {
    case e_Icon_Shape::Circle: Check(context, s.Radius > 0, "Radius", "must be above 0"); break;
    case e_Icon_Shape::Ellipse: Check(context, Positive(s.Radii), "Radii", "must be above 0"); break;
    case e_Icon_Shape::Rounded_Rect:
      Check(context, Positive(s.Size), "Size", "must be above 0");
      Check(context, s.Radius >= 0, "Radius", "must not be negative");
      break;
    case e_Icon_Shape::Polygon: Check(context, s.Points.size() >= 3, "Points", "needs at least 3 points"); break;
    case e_Icon_Shape::Star:
      Check(context, s.Radius > 0, "Radius", "must be above 0");
      Check(context, s.Inner_Radius > 0 && s.Inner_Radius < s.Radius, "Inner_Radius", "must be between 0 and Radius");
      Check(context, s.Corners >= 3 && s.Corners <= 32, "Corners", "must be 3 to 32");
      break;
    case e_Icon_Shape::Line:
      Check(context, s.Points.size() >= 2, "Points", "needs at least 2 points");
      Check(context, s.Width > 0, "Width", "must be above 0");
      break;
    case e_Icon_Shape::Arc:
      Check(context, s.Radius > 0, "Radius", "must be above 0");
      Check(context, s.Width > 0, "Width", "must be above 0");
      Check(context, s.End > s.Start && s.End - s.Start <= 360, "End", "must be after Start, by at most 360");
      break;
    case e_Icon_Shape::Include:
      Check(context, !s.Icon.empty(), "Icon", "names no icon");
      Check(context, s.Scale > 0, "Scale", "must be above 0");
      break;
  }
  if (s.Type != e_Icon_Shape::Include && s.Type != e_Icon_Shape::Line && s.Type != e_Icon_Shape::Arc)
    Check(context, s.Fill.a > 0 || s.Stroke.a > 0, "Fill", "a shape needs a Fill or a Stroke");
  if (s.Type == e_Icon_Shape::Line || s.Type == e_Icon_Shape::Arc)
    Check(context, s.Fill.a > 0 || s.Stroke.a > 0, "Fill", "a line needs a Fill (its colour) or a Stroke");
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
  if (!file.is_object()) {
    error = context.File + ": expected an object with \"Shapes\"";
    return false;
  }
  const Json* shapes = nullptr;
  for (auto it = file.begin(); it != file.end(); ++it) {
    const std::string& key = it.key();
    context.Push_Field(key);
    if (key == "Comment") {
    } else if (key == "Shapes") {
      shapes = &it.value();
    } else if (key == "Size") {
      Vector2 size{128, 128};
      Field_Codec<Vector2>::Read(it.value(), size, context);
      if (size.x < 1 || size.y < 1 || size.x > 1024 || size.y > 1024 || size.x != std::floor(size.x) ||
          size.y != std::floor(size.y))
        context.Error("must be whole pixels, 1 to 1024");
      out.Width = static_cast<int>(size.x);
      out.Height = static_cast<int>(size.y);
    } else if (key == "Slice") {
      Field_Codec<int>::Read(it.value(), out.Slice, context);
      if (out.Slice < 0) context.Error("must not be negative");
    } else {
      context.Pop_Field();
      context.Error("unknown field \"" + key + "\"");
      continue;
    }
    context.Pop_Field();
  }
  if (2 * out.Slice >= std::min(out.Width, out.Height)) Check(context, false, "Slice", "must be below half the size");
  if (!shapes || !shapes->is_array() || shapes->empty())
    context.Error("\"Shapes\" must be an array of at least one shape");

  for (size_t i = 0; shapes && shapes->is_array() && i < shapes->size(); ++i) {
    const Json& json = (*shapes)[i];
    context.Push_Field("Shapes");
    context.Push_Field("[" + std::to_string(i) + "]");
    size_t errors_before = context.Errors().size();
    Icon_Shape shape;
    if (!json.is_object()) context.Error("expected an object");
    else Read_Fields(Record_Fields<Icon_Shape>(), &shape, json, context, "Comment");
    if (json.is_object()) Validate(shape, json, context);
    if (context.Errors().size() == errors_before) {
      if (shape.Type == e_Icon_Shape::Include) {
        std::string why;
        const Icon_Recipe* other = include ? include(shape.Icon, why) : nullptr;
        if (!other)
          Check(context, false, "Icon", why.empty() ? "icon \"" + shape.Icon + "\" cannot be included here" : why);
        else
          for (const Icon_Shape& s : other->Shapes) out.Shapes.push_back(Placed(s, shape.Offset, shape.Scale));
      } else if (shape.Type == e_Icon_Shape::Star) {
        shape.Points = Star_Points(shape);
        shape.Type = e_Icon_Shape::Polygon;
        shape.Rotation = 0;
        out.Shapes.push_back(std::move(shape));
      } else {
        out.Shapes.push_back(std::move(shape));
      }
    }
    context.Pop_Field();
    context.Pop_Field();
  }

  if (context.Failed()) {
    error.clear();
    for (const std::string& e : context.Errors()) error += (error.empty() ? "" : "\n") + e;
    out = {};
    return false;
  }
  return true;
}

}  // namespace Engine
