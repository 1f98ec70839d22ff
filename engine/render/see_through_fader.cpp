#include "engine/render/see_through_fader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"

namespace Engine {

namespace {

// The two tests below in the shape's own space, where `a` and `b` (or `origin` and
// `delta`) are the segment placed by the inverse of the shape's matrix.
bool Local_Segment_Meets_Box(Vector3 a, Vector3 b, const Mesh_Bounds& bounds) {
  // In the box's own space this is a slab test on an axis-aligned box.
  float start[3] = {a.x, a.y, a.z}, delta[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  float low[3] = {bounds.Min.x, bounds.Min.y, bounds.Min.z}, high[3] = {bounds.Max.x, bounds.Max.y, bounds.Max.z};
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(delta[i]) < 1e-9f) {
      if (start[i] < low[i] || start[i] > high[i]) return false;
      continue;
    }
    float t0 = (low[i] - start[i]) / delta[i], t1 = (high[i] - start[i]) / delta[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Whether one of the segments from `origin` along `deltas` crosses a triangle: one pass
// over the triangles, each segment tested as Segment_Meets_Mesh tests it alone.
bool Local_Segments_Meet_Mesh(Vector3 origin, const Vector3* deltas, size_t count, const Mesh_Data& mesh) {
  const std::vector<Mesh_Vertex>& v = mesh.Vertices;
  for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
    // Moller and Trumbore's test, both faces, along the segment only.
    Vector3 p0 = v[mesh.Indices[i]].Position, e1 = v[mesh.Indices[i + 1]].Position - p0,
            e2 = v[mesh.Indices[i + 2]].Position - p0;
    Vector3 s = origin - p0;
    Vector3 q = Cross(s, e1);
    for (size_t k = 0; k < count; ++k) {
      const Vector3 delta = deltas[k];
      Vector3 h = Cross(delta, e2);
      float det = Dot(e1, h);
      if (std::fabs(det) < 1e-12f) continue;
      float inv = 1 / det;
      float u = Dot(s, h) * inv;
      if (u < 0 || u > 1) continue;
      float w = Dot(delta, q) * inv;
      if (w < 0 || u + w > 1) continue;
      float t = Dot(e2, q) * inv;
      if (t >= 0 && t <= 1) return true;
    }
  }
  return false;
}

}  // namespace

bool Segment_Meets_Box(Vector3 from, Vector3 to, const Mesh_Bounds& bounds, const Matrix4& local_to_world) {
  Matrix4 to_local = local_to_world.Inverse();
  return Local_Segment_Meets_Box(to_local.Transform_Point(from), to_local.Transform_Point(to), bounds);
}

bool Segment_Meets_Mesh(Vector3 from, Vector3 to, const Mesh_Data& mesh, const Matrix4& local_to_world) {
  Matrix4 to_local = local_to_world.Inverse();
  Vector3 origin = to_local.Transform_Point(from), delta = to_local.Transform_Point(to) - origin;
  return Local_Segments_Meet_Mesh(origin, &delta, 1, mesh);
}

namespace {
float Distance_To_Segment(Vector3 point, Vector3 a, Vector3 b) {
  Vector3 ab = b - a;
  float length = ab.Sqr_Magnitude();
  float t = length > 0 ? Clamp01(Dot(point - a, ab) / length) : 0;
  return Distance(point, a + ab * t);
}
}  // namespace

uint32_t See_Through_Fader::Fading_Layer_Mask() const {
  const Physics_World& physics = Physics_World::Of(World());
  uint32_t mask = 0;
  for (int layer = 0; layer < physics.Layer_Count() && layer < Max_Physics_Layers; ++layer)
    if (std::find(Layers.begin(), Layers.end(), physics.Layer_Name(layer)) != Layers.end()) mask |= 1u << layer;
  return mask;
}

bool See_Through_Fader::Covers(const Mesh_Renderer& renderer, Vector3 eye) const {
  return Covers(renderer, eye, Fading_Layer_Mask());
}

bool See_Through_Fader::Covers(const Mesh_Renderer& renderer, Vector3 eye, uint32_t fading_layers) const {
  const int layer = renderer.Object().Layer();
  const bool fading = layer >= 0 && layer < Max_Physics_Layers && (fading_layers >> layer & 1u);
  if (renderer.Mesh.empty() || !fading) return false;
  const Scene_Object& prop = renderer.Object();
  if (prop.Is_Under(Object())) return false;
  const Mesh_Data& mesh = Shape_Of(renderer);
  Matrix4 model = prop.Transform().Local_To_World();
  const Engine::Transform& self = Transform();
  // Most props are nowhere near the sight lines: their ball rules them out at once.
  Vector3 middle = self.Position() + self.Up() * (Height * 0.5f);
  Vector3 center = model.Transform_Point(mesh.Bounds.Center());
  Vector3 scale = prop.Transform().Lossy_Scale();
  float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  float reach = mesh.Bounds.Radius() * largest + Height * 0.5f + Clearance;
  if (Distance_To_Segment(center, eye, middle) > reach) return false;
  // Sideways as the camera sees it, level with the ground.
  Vector3 side = Cross(Vector3::Up(), self.Position() - eye);
  side.y = 0;
  side = side.Sqr_Magnitude() > 0 ? side.Normalized() * Clearance : Vector3{};
  // The sight lines in the prop's own space, its matrix inverted once for all of them;
  // those that cross its box are tested against its triangles together.
  const Matrix4 to_local = model.Inverse();
  const Vector3 local_eye = to_local.Transform_Point(eye);
  Vector3 crossing_box[9];
  size_t crossing = 0;
  for (float share : {0.15f, 0.5f, 0.95f})
    for (float across : {0.0f, -1.0f, 1.0f}) {
      Vector3 point = self.Position() + self.Up() * (Height * share) + side * across;
      // Stop short of the object, so a prop it stands against does not count.
      Vector3 towards = point - eye;
      float length = towards.Magnitude();
      if (length <= Clearance) continue;
      Vector3 end = eye + towards * ((length - Clearance) / length);
      const Vector3 local_end = to_local.Transform_Point(end);
      if (Local_Segment_Meets_Box(local_eye, local_end, mesh.Bounds)) crossing_box[crossing++] = local_end - local_eye;
    }
  return crossing > 0 && Local_Segments_Meet_Mesh(local_eye, crossing_box, crossing, mesh);
}

const Mesh_Data& See_Through_Fader::Shape_Of(const Mesh_Renderer& renderer) const {
  if (!renderer.Shape_ || renderer.Shape_Name_ != renderer.Mesh) {
    renderer.Shape_ = &Mesh_Library::Of(World()).Get(renderer.Mesh, World().Log());
    renderer.Shape_Name_ = renderer.Mesh;
  }
  return *renderer.Shape_;
}

void See_Through_Fader::On_Create() { Mesh_Library::Of(World()).Prepare_All(); }

void See_Through_Fader::On_Late_Update(float dt) {
  Render_Registry& registry = Render_Registry::Of(World());
  // Without a main camera this stays empty, so whatever is faded comes back.
  Covering_.clear();
  if (const Camera* camera = registry.Main_Camera()) {
    Vector3 eye = camera->Transform().Position();
    const uint32_t fading_layers = Fading_Layer_Mask();
    for (Mesh_Renderer* r : registry.Meshes.Items())
      if (Covers(*r, eye, fading_layers)) Covering_.push_back(r);
  }
  float lowest = Clamp01(Fade_Alpha);
  // With the defaults of 0.3 and 0.25, a frame of 0.05 seconds gives 0.7 * 0.05 / 0.25 = 0.14, so
  // five such frames go the whole way. Zero seconds makes the change in one frame.
  float step = Fade_Seconds > 0 ? (1 - lowest) * dt / Fade_Seconds : 1;
  for (Mesh_Renderer* r : Covering_) {
    // A second entry would raise the same Fade twice a frame on the way back.
    bool listed = std::any_of(Faded_.begin(), Faded_.end(), [r](const Ref<Mesh_Renderer>& f) { return f.Get() == r; });
    if (!listed) Faded_.emplace_back(r);
    r->Fade = std::max(lowest, r->Fade - step);
  }
  // The rest come back; those fully back leave the list.
  std::erase_if(Faded_, [&](const Ref<Mesh_Renderer>& ref) {
    Mesh_Renderer* r = ref.Get();
    if (!r) return true;
    if (std::find(Covering_.begin(), Covering_.end(), r) != Covering_.end()) return false;
    r->Fade = std::min(1.0f, r->Fade + step);
    return r->Fade >= 1;
  });
}

void See_Through_Fader::On_Disable() {
  for (const Ref<Mesh_Renderer>& ref : Faded_)
    if (Mesh_Renderer* r = ref.Get()) r->Fade = 1;
  Faded_.clear();
}

}  // namespace Engine
