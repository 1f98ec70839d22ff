/*
 * Turns the live mesh renderers into sorted batches for one frame. Build poses each renderer,
 * tests its bounding ball and then its mesh against the view, files it under a key of mesh and
 * material, and sorts once all are filed. The index maps hold positions in the output vectors, so
 * sorting has to come last: afterwards those positions no longer match. The shadow list is filled
 * in the same pass, from renderers that passed the view test.
 */
#include "app/render/draw_list.h"

#include <algorithm>
#include <iterator>

#include "engine/render/character_pose.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"

using namespace Engine;

Frustum Frustum::From_Matrix(const Matrix4& m) {
  Frustum f;
  // Each plane is the last row of the clip matrix plus or minus another row.
  for (int i = 0; i < 6; ++i) {
    // Planes come in pairs, one pair a row: i = 2 and 3 both use row 1, as w + y >= 0 and w - y >=
    // 0, the bottom and top of the view.
    int row = i / 2;
    float sign = i % 2 == 0 ? 1.0f : -1.0f;
    Vector3 n{m(3, 0) + sign * m(row, 0), m(3, 1) + sign * m(row, 1), m(3, 2) + sign * m(row, 2)};
    float d = m(3, 3) + sign * m(row, 3);
    float length = n.Magnitude();
    // Dividing by the length makes D a true distance, which the radius test needs. A plane without
    // a direction becomes one that everything lies inside, so it culls nothing.
    f.Planes_[i] = length > 0 ? Plane{n / length, d / length} : Plane{{0, 0, 0}, 1};
  }
  return f;
}

// Errs towards seeing: a ball outside near a corner of the frustum may lie behind no single plane
// by its full radius and still pass.
bool Frustum::Sees_Sphere(Vector3 center, float radius) const {
  for (const Plane& p : Planes_)
    if (Dot(p.Normal, center) + p.D < -radius) return false;
  return true;
}

bool Frustum::Sees_Mesh(const Mesh_Data& mesh, const Matrix4& local_to_world) const {
  const Mesh_Bounds& b = mesh.Bounds;
  Vector3 corners[8];
  // The bits of i choose the side on each axis: 5, binary 101, takes Max.x, Min.y and Max.z.
  for (int i = 0; i < 8; ++i)
    corners[i] = local_to_world.Transform_Point(
        {i & 1 ? b.Max.x : b.Min.x, i & 2 ? b.Max.y : b.Min.y, i & 4 ? b.Max.z : b.Min.z});
  bool across = false;
  for (const Plane& p : Planes_) {
    int outside = 0;
    for (Vector3 c : corners) outside += Dot(p.Normal, c) + p.D < 0 ? 1 : 0;
    if (outside == 8) return false;
    across = across || outside > 0;
  }
  if (!across || mesh.Vertices.empty()) return true;
  // The box's corners are mostly empty space (a crown, a leaning trunk): the mesh is in
  // sight only when some part of it may be. A triangle may be unless its three corners
  // lie beyond one plane; judging corners alone would lose a large quad (a river, a
  // path) seen through its middle with every corner out of sight.
  auto beyond = [](const Plane& p, Vector3 w) { return Dot(p.Normal, w) + p.D < 0; };
  // Transforms on demand, since a triangle in sight usually ends the search early.
  auto at = [&](uint32_t index) { return local_to_world.Transform_Point(mesh.Vertices[index].Position); };
  if (mesh.Indices.size() < 3)  // points only: each is a part
    return std::any_of(mesh.Vertices.begin(), mesh.Vertices.end(), [&](const Mesh_Vertex& v) {
      Vector3 w = local_to_world.Transform_Point(v.Position);
      return std::none_of(std::begin(Planes_), std::end(Planes_), [&](const Plane& p) { return beyond(p, w); });
    });
  for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
    Vector3 a = at(mesh.Indices[t]), b = at(mesh.Indices[t + 1]), c = at(mesh.Indices[t + 2]);
    if (std::none_of(std::begin(Planes_), std::end(Planes_),
                     [&](const Plane& p) { return beyond(p, a) && beyond(p, b) && beyond(p, c); }))
      return true;
  }
  return false;
}

// Hashes the names pointed to, not the pointers: each renderer has its own strings, and equal
// names must land in one batch. Whatever Key_Equal treats as equal has to hash alike here.
size_t Draw_List_Builder::Key_Hash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(*k.Mesh);
  if (k.Texture) h = h * 31 + std::hash<std::string>()(*k.Texture);
  h = h * 31 + std::hash<float>()(k.Texture_Offset.x);
  h = h * 31 + std::hash<float>()(k.Texture_Offset.y);
  return h * 2 + (k.Receive_Shadows ? 1 : 0);
}

bool Draw_List_Builder::Key_Equal::operator()(const Key& a, const Key& b) const {
  return *a.Mesh == *b.Mesh && (a.Texture == nullptr) == (b.Texture == nullptr) &&
         (!a.Texture || *a.Texture == *b.Texture) && a.Texture_Offset == b.Texture_Offset &&
         a.Receive_Shadows == b.Receive_Shadows;
}

namespace {
// The first three columns are the images of the unit axes, so their lengths are the scales. The
// largest keeps a ball big enough under uneven scaling: scales 1, 3, 2 turn radius 0.5 into 1.5.
float Largest_Scale(const Matrix4& m) {
  float sx = Vector3{m(0, 0), m(1, 0), m(2, 0)}.Sqr_Magnitude();
  float sy = Vector3{m(0, 1), m(1, 1), m(2, 1)}.Sqr_Magnitude();
  float sz = Vector3{m(0, 2), m(1, 2), m(2, 2)}.Sqr_Magnitude();
  return std::sqrt(std::max({sx, sy, sz}));
}
}  // namespace

void Draw_List_Builder::Build(const Render_Registry& registry, const Frustum& view, const Frustum* shadow,
                              Vector3 camera_position, const Mesh_Lookup& meshes, Draw_List& out) {
  out.Opaque.clear();
  out.Transparent.clear();
  out.Shadow_Casters.clear();
  out.Culled = 0;
  // Stale entries would point at batches just cleared, and their keys at names in renderers that
  // may be gone.
  Opaque_Index_.clear();
  Transparent_Index_.clear();
  Shadow_Index_.clear();

  auto batch_of = [](std::unordered_map<Key, size_t, Key_Hash, Key_Equal>& index, std::vector<Draw_Batch>& batches,
                     const Key& key, const Mesh_Renderer& r) -> Draw_Batch& {
    // A new key is given the position of the batch about to be appended. Positions survive the
    // vector growing; the returned reference holds just until the next batch is added.
    auto [it, added] = index.try_emplace(key, batches.size());
    if (added) {
      Draw_Batch& b = batches.emplace_back();
      b.Mesh = r.Mesh;
      if (key.Texture) b.Material = {r.Texture, r.Texture_Offset, r.Receive_Shadows};
    }
    return batches[it->second];
  };

  for (const Mesh_Renderer* r : registry.Meshes.Items()) {
    if (r->Mesh.empty() || r->Color.a <= 0) continue;
    Matrix4 model = Posed_Local_To_World(r->Object());
    const Mesh_Data& mesh = meshes(r->Mesh);
    const Mesh_Bounds& b = mesh.Bounds;
    Vector3 center = model.Transform_Point(b.Center());
    float radius = b.Radius() * Largest_Scale(model);
    // The drawn alpha picks the list, while the authored one decides on skipping and shadows. With
    // an authored alpha of 1 and a drawn alpha of 0.4, a prop goes to the transparent batches and
    // still casts.
    Color tint = r->Color;
    tint.a = r->Drawn_Alpha();
    Key key{&r->Mesh, &r->Texture, r->Texture_Offset, r->Receive_Shadows};

    bool seen = view.Sees_Sphere(center, radius) && view.Sees_Mesh(mesh, model);
    if (!seen) {
      ++out.Culled;
    } else if (tint.a >= 1) {
      Draw_Batch& batch = batch_of(Opaque_Index_, out.Opaque, key, *r);
      batch.Instances.push_back({model, tint});
      batch.Largest = std::max(batch.Largest, radius);
    } else if (tint.a > 0) {
      Draw_Batch& batch = batch_of(Transparent_Index_, out.Transparent, key, *r);
      batch.Instances.push_back({model, tint});
      batch.Farthest = std::max(batch.Farthest, Distance(center, camera_position));
    }
    // A prop faded to let the player be seen keeps its shadow: its authored colour is opaque.
    if (shadow && seen && r->Cast_Shadows && r->Color.a >= 1 && shadow->Sees_Sphere(center, radius))
      batch_of(Shadow_Index_, out.Shadow_Casters, Key{&r->Mesh, nullptr, {}, false}, *r)
          .Instances.push_back({model, tint});
  }

  std::stable_sort(out.Opaque.begin(), out.Opaque.end(),
                   [](const Draw_Batch& a, const Draw_Batch& b) { return a.Largest < b.Largest; });
  // The last column of a model matrix is where its origin lies in the world.
  auto distance = [&](const Mesh_Instance& i) {
    return Distance({i.Model(0, 3), i.Model(1, 3), i.Model(2, 3)}, camera_position);
  };
  for (Draw_Batch& batch : out.Transparent)
    std::sort(batch.Instances.begin(), batch.Instances.end(),
              [&](const Mesh_Instance& a, const Mesh_Instance& b) { return distance(a) > distance(b); });
  // A batch is one draw call, so its farthest instance places it as a whole.
  std::stable_sort(out.Transparent.begin(), out.Transparent.end(),
                   [](const Draw_Batch& a, const Draw_Batch& b) { return a.Farthest > b.Farthest; });
}
