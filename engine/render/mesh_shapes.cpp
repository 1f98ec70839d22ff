/*
 * Turns a shape choice with its size and divisions into an indexed triangle mesh, and can then
 * roughen it with noise. Build_Shape picks a builder: boxy and flat shapes write faces or grids
 * directly, while round ones first make a profile of radius and height points that Lathe sweeps
 * around y. The builders pay no heed to winding or collapsed triangles, so Orient has to run after
 * them. Apply_Noise is a separate step on the finished geometry and moves positions only.
 */
#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

class Geometry_Builder {
 public:
  explicit Geometry_Builder(Shape_Geometry& g) : G_(g) {}
  uint32_t Vertex(Vector3 p, Vector3 n) {
    G_.Positions.push_back(p);
    G_.Normals.push_back(n.Normalized());
    return static_cast<uint32_t>(G_.Positions.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { G_.Indices.insert(G_.Indices.end(), {a, b, c}); }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A flat convex face; its normal points away from the shape's centre.
  void Face(std::initializer_list<Vector3> corners) {
    std::vector<Vector3> p(corners);
    Vector3 n{};
    // Summing over the whole fan keeps the normal usable when corners coincide: with a box taper
    // of 0 a side's second triangle has no area, and the first still gives the direction.
    for (size_t i = 1; i + 1 < p.size(); ++i) n += Cross(p[i] - p[0], p[i + 1] - p[0]);
    Vector3 centroid{};
    for (Vector3 c : p) centroid += c;
    // Shapes are centred on the origin, so an outward normal agrees with the centroid; only the
    // sign counts, so the sum is not divided.
    if (Dot(n, centroid) < 0) n = -n;
    uint32_t first = Vertex(p[0], n);
    for (size_t i = 1; i < p.size(); ++i) Vertex(p[i], n);
    for (uint32_t i = 1; i + 1 < p.size(); ++i) Triangle(first, first + i, first + i + 1);
  }

 private:
  Shape_Geometry& G_;
};

// One point of a profile turned around the y axis: radius and height in metres, and
// the outward normal in that plane.
struct Profile_Point {
  // Two points may share a place but differ in normal; that is how a profile makes a sharp rim.
  float Rho, Y, N_Rho, N_Y;
};

// Turns a profile around y. The x radius is `radius_x`; z is stretched to `radius_z`.
void Lathe(Geometry_Builder& b, const std::vector<Profile_Point>& profile, int segments, float radius_x,
           float radius_z) {
  float z_scale = radius_x > 0 ? radius_z / radius_x : 1.0f;
  uint32_t base = 0;
  for (size_t k = 0; k < profile.size(); ++k) {
    const Profile_Point& p = profile[k];
    for (int i = 0; i < segments; ++i) {
      float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(segments);
      float c = std::cos(a), s = std::sin(a);
      // Stretching z by a factor divides the normal's z by that factor; Vertex then restores unit
      // length.
      uint32_t index = b.Vertex({p.Rho * c, p.Y, p.Rho * s * z_scale},
                                {p.N_Rho * c, p.N_Y, z_scale > 0 ? p.N_Rho * s / z_scale : 0});
      if (k == 0 && i == 0) base = index;
    }
  }
  // The modulo joins the last segment to the ring's first vertex: with 12 segments, i = 12 reads
  // vertex 0.
  auto at = [&](size_t k, int i) { return base + static_cast<uint32_t>(k * segments + (i % segments)); };
  for (size_t k = 0; k + 1 < profile.size(); ++k)
    for (int i = 0; i < segments; ++i) b.Quad(at(k, i), at(k, i + 1), at(k + 1, i + 1), at(k + 1, i));
}

// A quarter arc of `steps` pieces around (center_rho, center_y) from angle a0 to a1.
void Arc(std::vector<Profile_Point>& out, float center_rho, float center_y, float radius_rho, float radius_y, float a0,
         float a1, int steps) {
  for (int k = 0; k <= steps; ++k) {
    float a = Lerp(a0, a1, static_cast<float>(k) / static_cast<float>(steps));
    float c = std::cos(a), s = std::sin(a);
    // An ellipse's normal divides each component by its radius; on a circle this is just (c, s). A
    // zero radius skips the division.
    Vector2 n = Vector2{radius_rho > 0 ? c / radius_rho : c, radius_y > 0 ? s / radius_y : s}.Normalized();
    out.push_back({center_rho + radius_rho * c, center_y + radius_y * s, n.x, n.y});
  }
}

// Only the top corners scale with `taper`: 0 brings them together in a tip, above 1 the top
// overhangs the base.
void Build_Box(Geometry_Builder& b, Vector3 h, float taper) {
  float tx = h.x * taper, tz = h.z * taper;
  Vector3 b0{-h.x, -h.y, -h.z}, b1{h.x, -h.y, -h.z}, b2{h.x, -h.y, h.z}, b3{-h.x, -h.y, h.z};
  Vector3 t0{-tx, h.y, -tz}, t1{tx, h.y, -tz}, t2{tx, h.y, tz}, t3{-tx, h.y, tz};
  b.Face({b0, b1, b2, b3});
  b.Face({t0, t1, t2, t3});
  b.Face({b0, b1, t1, t0});
  b.Face({b1, b2, t2, t1});
  b.Face({b2, b3, t3, t2});
  b.Face({b3, b0, t0, t3});
}

void Build_Wedge(Geometry_Builder& b, Vector3 h) {
  Vector3 b0{-h.x, -h.y, -h.z}, b1{h.x, -h.y, -h.z}, b2{h.x, -h.y, h.z}, b3{-h.x, -h.y, h.z};
  Vector3 r0{0, h.y, -h.z}, r1{0, h.y, h.z};
  b.Face({b0, b1, b2, b3});
  b.Face({b0, b3, r1, r0});
  b.Face({b1, b2, r1, r0});
  b.Face({b0, b1, r0});
  b.Face({b3, b2, r1});
}

// Each side is a grid on the sharp box, whose points are then pulled to `r` from the nearest point
// of the inner box, rounding edges and corners alike. On a border shared by two sides both compute
// the same place and normal, so the join does not show.
void Build_Rounded_Box(Geometry_Builder& b, Vector3 h, float radius, int segments) {
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  Vector3 inner = h - Vector3{r, r, r};
  int steps = std::max(1, segments / 6);
  // Grid lines of one axis: flat in the middle, bunched where the corners curve.
  auto lines = [&](float in) {
    std::vector<float> v;
    // Tangent spacing gives equal angles along the curve, up to 45 degrees where the next side
    // takes over. With in = 0.8, r = 0.2 and 2 steps the lines lie at 0.8, 0.883 and 1, and
    // mirrored.
    for (int k = steps; k >= 0; --k) v.push_back(-(in + r * std::tan(Pi / 4 * static_cast<float>(k) / steps)));
    for (int k = 0; k <= steps; ++k) v.push_back(in + r * std::tan(Pi / 4 * static_cast<float>(k) / steps));
    // Lines coincide when r or the inner extent is 0, and would make strips without area.
    v.erase(std::unique(v.begin(), v.end(), [](float a, float c) { return std::fabs(a - c) < 1e-6f; }), v.end());
    return v;
  };
  const float half[3] = {h.x, h.y, h.z};
  const float in[3] = {inner.x, inner.y, inner.z};
  std::vector<float> axis_lines[3] = {lines(inner.x), lines(inner.y), lines(inner.z)};
  for (int n = 0; n < 3; ++n)
    for (int sign = -1; sign <= 1; sign += 2) {
      int a = (n + 1) % 3, c = (n + 2) % 3;
      const auto& la = axis_lines[a];
      const auto& lc = axis_lines[c];
      std::vector<uint32_t> grid;
      for (float u : la)
        for (float v : lc) {
          float p[3];
          p[n] = static_cast<float>(sign) * half[n];
          p[a] = u;
          p[c] = v;
          float q[3], d[3];
          for (int i = 0; i < 3; ++i) {
            q[i] = std::clamp(p[i], -in[i], in[i]);
            d[i] = p[i] - q[i];
          }
          Vector3 dir = Vector3{d[0], d[1], d[2]}.Normalized();
          Vector3 face{};
          (n == 0 ? face.x : n == 1 ? face.y : face.z) = static_cast<float>(sign);
          if (dir.Sqr_Magnitude() == 0) dir = face;
          Vector3 pos = r > 0 ? Vector3{q[0], q[1], q[2]} + dir * r : Vector3{p[0], p[1], p[2]};
          grid.push_back(b.Vertex(pos, r > 0 ? dir : face));
        }
      size_t w = lc.size();
      for (size_t i = 0; i + 1 < la.size(); ++i)
        for (size_t j = 0; j + 1 < w; ++j)
          b.Quad(grid[i * w + j], grid[i * w + j + 1], grid[(i + 1) * w + j + 1], grid[(i + 1) * w + j]);
    }
}

void Build_Plane(Geometry_Builder& b, Vector3 h, int segments) {
  uint32_t first = 0;
  for (int i = 0; i <= segments; ++i)
    for (int j = 0; j <= segments; ++j) {
      float u = static_cast<float>(i) / segments, v = static_cast<float>(j) / segments;
      uint32_t index = b.Vertex({Lerp(-h.x, h.x, u), 0, Lerp(-h.z, h.z, v)}, Vector3::Up());
      if (i == 0 && j == 0) first = index;
    }
  auto at = [&](int i, int j) { return first + static_cast<uint32_t>(i * (segments + 1) + j); };
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < segments; ++j) b.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
}

// A flat cap from the axis out to `radius` at height `y`, in rings about two metres
// apart, so that wide caps (a broad flat disc) have no long thin triangles to shade unevenly.
void Cap(std::vector<Profile_Point>& out, float radius, float y, float n_y, bool outwards) {
  int rings = std::max(1, static_cast<int>(std::lround(radius / 2.0f)));
  for (int k = 0; k <= rings; ++k) {
    float t = static_cast<float>(outwards ? k : rings - k) / static_cast<float>(rings);
    out.push_back({radius * t, y, 0, n_y});
  }
}

std::vector<Profile_Point> Cylinder_Profile(Vector3 h, float taper) {
  float r = h.x, top = h.x * taper;
  // Perpendicular to the slanting side: r = 1, top = 0 and h.y = 1 give a side along (-1, 2) and a
  // normal along (1, 0.5).
  Vector2 side = Vector2{1, (r - top) / (2 * h.y)}.Normalized();
  std::vector<Profile_Point> p;
  Cap(p, r, -h.y, -1, true);
  // The rim is repeated with the side's normal to keep the edge sharp; the quads between the
  // coinciding rings have no area and Orient drops them.
  p.push_back({r, -h.y, side.x, side.y});
  p.push_back({top, h.y, side.x, side.y});
  Cap(p, top, h.y, 1, false);
  return p;
}

std::vector<Profile_Point> Rounded_Cylinder_Profile(Vector3 h, float radius, int segments) {
  float r = std::clamp(radius, 0.0f, std::min(h.x, h.y));
  int steps = std::max(2, segments / 4);
  std::vector<Profile_Point> p;
  Cap(p, h.x - r, -h.y, -1, true);
  p.pop_back();  // the arc starts there
  // Nothing is needed between the two arcs: the quads from the end of one to the start of the
  // other form the straight side.
  Arc(p, h.x - r, -h.y + r, r, r, -Pi / 2, 0, steps);
  Arc(p, h.x - r, h.y - r, r, r, 0, Pi / 2, steps);
  std::vector<Profile_Point> top;
  Cap(top, h.x - r, h.y, 1, false);
  p.insert(p.end(), top.begin() + 1, top.end());
  return p;
}

std::vector<Profile_Point> Sphere_Profile(Vector3 h, int rings) {
  std::vector<Profile_Point> p;
  Arc(p, 0, 0, h.x, h.y, -Pi / 2, Pi / 2, rings);
  return p;
}

std::vector<Profile_Point> Hemisphere_Profile(Vector3 h, int rings) {
  std::vector<Profile_Point> p{{0, -h.y, 0, -1}, {h.x, -h.y, 0, -1}};
  // The arc is centred on the base, so its height radius is the full 2 * h.y and the dome ends at
  // h.y.
  Arc(p, 0, -h.y, h.x, 2 * h.y, 0, Pi / 2, std::max(2, rings / 2));
  return p;
}

std::vector<Profile_Point> Capsule_Profile(Vector3 h, int rings) {
  // Half extents of 0.5 and 1 give round caps and a straight side from -0.5 to 0.5; a shape wider
  // than tall gets flattened caps and no straight side.
  float cap = std::min(h.x, h.y);
  int steps = std::max(2, rings / 2);
  std::vector<Profile_Point> p;
  Arc(p, 0, -h.y + cap, h.x, cap, -Pi / 2, 0, steps);
  Arc(p, 0, h.y - cap, h.x, cap, 0, Pi / 2, steps);
  return p;
}

std::vector<Profile_Point> Torus_Profile(Vector3 h, int rings) {
  // At most half the outer radius, so the hole never turns inside out. Half extents of 1 and 0.25
  // put the tube's centre at 0.75 and the inner edge at 0.5.
  float tube = std::min(h.y, h.x * 0.5f);
  std::vector<Profile_Point> p;
  Arc(p, h.x - tube, 0, tube, tube, -Pi, Pi, std::max(3, rings));
  return p;
}

// Drops degenerate triangles and turns each to face along its vertices' normals.
void Orient(Shape_Geometry& g) {
  std::vector<uint32_t> kept;
  kept.reserve(g.Indices.size());
  for (size_t t = 0; t + 2 < g.Indices.size(); t += 3) {
    uint32_t a = g.Indices[t], b = g.Indices[t + 1], c = g.Indices[t + 2];
    Vector3 face = Cross(g.Positions[b] - g.Positions[a], g.Positions[c] - g.Positions[a]);
    // The cross product's length is twice the triangle's area. The vertices of a dropped triangle
    // stay, which keeps the other indices valid.
    if (face.Sqr_Magnitude() < 1e-14f) continue;
    // This trusts the vertex normals, so a builder must give outward ones whatever winding it
    // uses.
    if (Dot(face, g.Normals[a] + g.Normals[b] + g.Normals[c]) < 0) std::swap(b, c);
    kept.insert(kept.end(), {a, b, c});
  }
  g.Indices = std::move(kept);
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

float Value_Noise(Vector3 p, uint32_t seed) {
  // Floor keeps negative positions right: -0.3 lies in cell -1 at fraction 0.7, where a plain cast
  // would give cell 0.
  float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  int x = static_cast<int>(fx), y = static_cast<int>(fy), z = static_cast<int>(fz);
  float u = Smooth(p.x - fx), v = Smooth(p.y - fy), w = Smooth(p.z - fz);
  auto h = [&](int dx, int dy, int dz) { return Lattice_Hash(x + dx, y + dy, z + dz, seed); };
  float x00 = Lerp(h(0, 0, 0), h(1, 0, 0), u), x10 = Lerp(h(0, 1, 0), h(1, 1, 0), u);
  float x01 = Lerp(h(0, 0, 1), h(1, 0, 1), u), x11 = Lerp(h(0, 1, 1), h(1, 1, 1), u);
  return Lerp(Lerp(x00, x10, v), Lerp(x01, x11, v), w);
}

}  // namespace

float Lattice_Hash(int x, int y, int z, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
               static_cast<uint32_t>(z) * 0xcb1ab31fu ^ (seed + 0x9e3779b9u);
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // The 24 bits kept fit a float exactly, so the largest result stays just under 1 instead of
  // rounding up to it.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

Shape_Geometry Build_Shape(const Shape_Params& params) {
  Shape_Geometry g;
  Geometry_Builder b(g);
  Vector3 h = params.Size * 0.5f;
  int around = std::max(3, params.Segments);
  int rings = std::max(2, params.Rings);
  float taper = std::max(0.0f, params.Taper);
  switch (params.Shape) {
    case e_Mesh_Shape::Box: Build_Box(b, h, taper); break;
    case e_Mesh_Shape::Rounded_Box: Build_Rounded_Box(b, h, params.Radius, around); break;
    case e_Mesh_Shape::Wedge: Build_Wedge(b, h); break;
    case e_Mesh_Shape::Sphere: Lathe(b, Sphere_Profile(h, rings), around, h.x, h.z); break;
    case e_Mesh_Shape::Hemisphere: Lathe(b, Hemisphere_Profile(h, rings), around, h.x, h.z); break;
    case e_Mesh_Shape::Cylinder: Lathe(b, Cylinder_Profile(h, taper), around, h.x, h.z); break;
    case e_Mesh_Shape::Rounded_Cylinder:
      Lathe(b, Rounded_Cylinder_Profile(h, params.Radius, around), around, h.x, h.z);
      break;
    case e_Mesh_Shape::Cone: Lathe(b, Cylinder_Profile(h, 0), around, h.x, h.z); break;
    case e_Mesh_Shape::Capsule: Lathe(b, Capsule_Profile(h, rings), around, h.x, h.z); break;
    case e_Mesh_Shape::Torus: Lathe(b, Torus_Profile(h, rings), around, h.x, h.z); break;
    case e_Mesh_Shape::Disc: {
      std::vector<Profile_Point> disc;
      Cap(disc, h.x, 0, 1, true);
      Lathe(b, disc, around, h.x, h.z);
      g.Closed = false;
      break;
    }
    case e_Mesh_Shape::Plane:
      // Reads Segments afresh, since a plane may have a single division where round shapes need at
      // least 3.
      Build_Plane(b, h, std::max(1, params.Segments));
      g.Closed = false;
      break;
  }
  Orient(g);
  return g;
}

void Apply_Noise(Shape_Geometry& g, float amount, Vector3 axes, float cell_size, uint32_t seed) {
  if (amount <= 0 || cell_size <= 0) return;
  for (Vector3& p : g.Positions) {
    // Taken from the position, not the vertex normal: coinciding vertices on a sharp edge have
    // different normals and would be pushed apart, opening a crack.
    Vector3 direction = g.Closed ? p.Normalized() : Vector3::Up();
    // Maps [0, 1) to [-1, 1), so the push also goes inwards: noise of 0.75 with an amount of 0.1
    // gives 0.05 m outwards at full axis weight.
    float n = Value_Noise(p / cell_size, seed) * 2 - 1;
    p += Scale(direction, axes) * (n * amount);
  }
}

}  // namespace Engine
