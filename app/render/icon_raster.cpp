/*
 * Paints the shapes of a recipe one over another, in list order, into a canvas of premultiplied
 * floats. For each shape, Bounds limits the pixels to visit, Distance tells how far a pixel centre
 * is from the edge, and that distance becomes the coverage Paint_Over blends with. Geometry is
 * worked out in recipe pixels and coverage in picture pixels, with scale converting between them.
 * Bytes are made once at the end, so layers don't add up rounding errors.
 */
#include "app/render/icon_raster.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace {

float Dot2(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// `p` turned by -degrees about `center`, into the shape's own unrotated frame.
Vector2 Unrotated(Vector2 p, Vector2 center, float degrees) {
  // The result is relative to the centre, so the ellipse and rectangle formulas can work around
  // the origin.
  Vector2 d = p - center;
  if (degrees == 0) return d;
  float a = -degrees * Deg_To_Rad, c = std::cos(a), s = std::sin(a);
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

float Segment_Distance(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 pa = p - a, ba = b - a;
  float len = Dot2(ba, ba);
  // How far along the segment the nearest point lies, held to its ends, which rounds the caps.
  // From (0,0) to (10,0), the point (13,4) gives 1.3, held to 1, and a distance of 5. A segment of
  // no length measures to its one point.
  float h = len > 0 ? std::clamp(Dot2(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
  return (pa - ba * h).Magnitude();
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The list must not
// be empty, as v[0] is read at once.
float Polygon_Distance(Vector2 p, const std::vector<Vector2>& v) {
  float d = Dot2(p - v[0], p - v[0]);
  float sign = 1;
  // j trails i by one and starts at the last point, which closes the outline.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vector2 e = v[j] - v[i], w = p - v[i];
    float len = Dot2(e, e);
    Vector2 b = w - e * (len > 0 ? std::clamp(Dot2(w, e) / len, 0.0f, 1.0f) : 0.0f);
    d = std::min(d, Dot2(b, b));
    // The sign flips for each edge crossed by a ray from p towards larger x. One comparison
    // includes equality and the other doesn't, so a corner level with p isn't counted twice. An
    // area crossed an even number of times is outside.
    bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
    if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

float Ellipse_Distance(Vector2 p, Vector2 r) {
  // A close estimate that is exact on the edge, which is all the anti-aliasing needs.
  float k0 = Vector2{p.x / r.x, p.y / r.y}.Magnitude();
  // Both radii must be above zero. With radii 10 and 5, the point (12,0) gives 1.2 and 0.12, so a
  // distance of 2.
  float k1 = Vector2{p.x / (r.x * r.x), p.y / (r.y * r.y)}.Magnitude();
  // At the centre the division would be by zero; the nearest edge there is the smaller radius
  // away.
  if (k1 == 0) return -std::min(r.x, r.y);
  return k0 * (k0 - 1) / k1;
}

float Rounded_Rect_Distance(Vector2 p, Vector2 half, float radius) {
  // A radius beyond half a side is cut down, giving a pill or a circle at most.
  float r = std::min({radius, half.x, half.y});
  Vector2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
  Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  // The first term measures outside the inner box and the second inside it. With half sides of 28
  // and radius 12, (28,0) gives 12 - 12 = 0, while the square corner (28,28) is about 5 outside.
  return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Arc_Distance(Vector2 p, const Icon_Shape& s) {
  Vector2 d = p - s.Center;
  float angle = std::atan2(d.y, d.x) * Rad_To_Deg;
  // The angle past Start, wrapped into 0 to 360. For an arc from 350 to 380, a point at 10 degrees
  // gives -340, then 20, within the sweep of 30. End must therefore not be less than Start.
  float from_start = std::fmod(angle - s.Start, 360.0f);
  if (from_start < 0) from_start += 360;
  if (from_start <= s.End - s.Start) return std::fabs(d.Magnitude() - s.Radius) - s.Width * 0.5f;
  auto end_point = [&](float degrees) {
    float a = degrees * Deg_To_Rad;
    return s.Center + Vector2{std::cos(a), std::sin(a)} * s.Radius;
  };
  // Beyond the sweep the nearer end point counts, which gives round caps.
  return std::min((p - end_point(s.Start)).Magnitude(), (p - end_point(s.End)).Magnitude()) - s.Width * 0.5f;
}

// Signed distance from the shape's edge in recipe pixels, negative inside.
float Distance(const Icon_Shape& s, Vector2 p) {
  switch (s.Type) {
    case e_Icon_Shape::Circle: return (p - s.Center).Magnitude() - s.Radius;
    case e_Icon_Shape::Ellipse: return Ellipse_Distance(Unrotated(p, s.Center, s.Rotation), s.Radii);
    case e_Icon_Shape::Rounded_Rect:
      return Rounded_Rect_Distance(Unrotated(p, s.Center, s.Rotation), s.Size * 0.5f, s.Radius);
    case e_Icon_Shape::Polygon: return Polygon_Distance(p, s.Points);
    case e_Icon_Shape::Line: {
      // With fewer than two points this stays infinite, so nothing is painted.
      float d = INFINITY;
      for (size_t i = 0; i + 1 < s.Points.size(); ++i)
        d = std::min(d, Segment_Distance(p, s.Points[i], s.Points[i + 1]));
      return d - s.Width * 0.5f;
    }
    case e_Icon_Shape::Arc: return Arc_Distance(p, s);
    default: return INFINITY;
  }
}

struct Box {
  Vector2 Min, Max;
};

// The box around the shape's filled area.
Box Bounds(const Icon_Shape& s) {
  // Turned shapes get a box that holds them at any angle: the larger radius for an ellipse, half
  // the diagonal for a rectangle, so 6 by 8 reaches 5 each way. Gradients span this box too.
  switch (s.Type) {
    case e_Icon_Shape::Circle: return {s.Center - Vector2{s.Radius, s.Radius}, s.Center + Vector2{s.Radius, s.Radius}};
    case e_Icon_Shape::Ellipse: {
      float r = std::max(s.Radii.x, s.Radii.y);
      return {s.Center - Vector2{r, r}, s.Center + Vector2{r, r}};
    }
    case e_Icon_Shape::Rounded_Rect: {
      Vector2 half = s.Size * 0.5f;
      if (s.Rotation != 0) half = Vector2{1, 1} * half.Magnitude();
      return {s.Center - half, s.Center + half};
    }
    case e_Icon_Shape::Arc: {
      float r = s.Radius + s.Width * 0.5f;
      return {s.Center - Vector2{r, r}, s.Center + Vector2{r, r}};
    }
    default: {
      // Shapes that come here need at least one point.
      Box b{s.Points.front(), s.Points.front()};
      for (Vector2 p : s.Points) {
        b.Min = {std::min(b.Min.x, p.x), std::min(b.Min.y, p.y)};
        b.Max = {std::max(b.Max.x, p.x), std::max(b.Max.y, p.y)};
      }
      float grow = s.Type == e_Icon_Shape::Line ? s.Width * 0.5f : 0;
      return {b.Min - Vector2{grow, grow}, b.Max + Vector2{grow, grow}};
    }
  }
}

Color Fill_At(const Icon_Shape& s, const Box& box, Vector2 p) {
  if (s.Gradient == e_Icon_Gradient::None) return s.Fill;
  Vector2 center = (box.Min + box.Max) * 0.5f, half = (box.Max - box.Min) * 0.5f;
  float t;
  if (s.Gradient == e_Icon_Gradient::Radial) {
    float r = std::max(half.x, half.y);
    t = r > 0 ? (p - center).Magnitude() / r : 0;
  } else {
    Vector2 dir = s.Gradient_Direction.Normalized();
    // How far the box extends along the direction, so t runs from 0 to 1 across it. With half
    // sides 20 and 10 and direction (1,0), a point 10 right of the centre gets 0.75.
    float reach = std::fabs(dir.x) * half.x + std::fabs(dir.y) * half.y;
    t = reach > 0 ? Dot2(p - center, dir) / reach * 0.5f + 0.5f : 0;
  }
  t = Clamp01(t);
  return {Lerp(s.Fill.r, s.Fill_To.r, t), Lerp(s.Fill.g, s.Fill_To.g, t), Lerp(s.Fill.b, s.Fill_To.b, t),
          Lerp(s.Fill.a, s.Fill_To.a, t)};
}

// Paints `c` with `coverage` over the premultiplied pixel `dst`.
void Paint_Over(float* dst, Color c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  float keep = 1 - a;
  // Only the new colour is multiplied by alpha, as dst already is. White at 0.5 over opaque black
  // gives 0.5 with alpha 1.
  dst[0] = c.r * a + dst[0] * keep;
  dst[1] = c.g * a + dst[1] * keep;
  dst[2] = c.b * a + dst[2] * keep;
  dst[3] = a + dst[3] * keep;
}

}  // namespace

size_t Icon_Image::Covered_Pixels() const {
  size_t n = 0;
  for (size_t i = 3; i < Pixels.size(); i += 4)
    if (Pixels[i] > 0) ++n;
  return n;
}

Icon_Image Rasterise_Icon(const Icon_Recipe& recipe, float scale) {
  Icon_Image image;
  // At least one pixel each way, however small the scale. Scale must be above zero, as it divides
  // below.
  image.Width = std::max(1, static_cast<int>(std::lround(static_cast<float>(recipe.Width) * scale)));
  image.Height = std::max(1, static_cast<int>(std::lround(static_cast<float>(recipe.Height) * scale)));
  std::vector<float> canvas(static_cast<size_t>(image.Width) * image.Height * 4, 0.0f);
  for (const Icon_Shape& s : recipe.Shapes) {
    Box fill_box = Bounds(s);
    // Half the stroke lies outside the edge, and one more picture pixel, written in recipe pixels,
    // leaves room for the soft edge.
    float reach = s.Stroke_Width * 0.5f + 1.0f / scale;
    int x0 = std::max(0, static_cast<int>(std::floor((fill_box.Min.x - reach) * scale)));
    int y0 = std::max(0, static_cast<int>(std::floor((fill_box.Min.y - reach) * scale)));
    int x1 = std::min(image.Width, static_cast<int>(std::ceil((fill_box.Max.x + reach) * scale)));
    int y1 = std::min(image.Height, static_cast<int>(std::ceil((fill_box.Max.y + reach) * scale)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // Sampled at the pixel's centre: at scale 2, pixel 0 is at 0.25.
        Vector2 p{(static_cast<float>(x) + 0.5f) / scale, (static_cast<float>(y) + 0.5f) / scale};
        float d = Distance(s, p) * scale;
        float* dst = &canvas[(static_cast<size_t>(y) * image.Width + x) * 4];
        // Coverage is 1 at half a pixel inside, 0.5 on the edge and 0 at half a pixel outside.
        if (s.Fill.a > 0) Paint_Over(dst, Fill_At(s, fill_box, p), std::clamp(0.5f - d, 0.0f, 1.0f));
        // The stroke is centred on the edge and painted after the fill, so its inner half covers
        // the fill.
        if (s.Stroke.a > 0 && s.Stroke_Width > 0)
          Paint_Over(dst, s.Stroke, std::clamp(0.5f - (std::fabs(d) - s.Stroke_Width * scale * 0.5f), 0.0f, 1.0f));
      }
  }
  image.Pixels.resize(canvas.size());
  for (size_t i = 0; i < canvas.size(); ++i)
    image.Pixels[i] = static_cast<uint8_t>(std::lround(std::clamp(canvas[i], 0.0f, 1.0f) * 255.0f));
  return image;
}
