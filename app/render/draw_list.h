// What one frame draws, sorted into batches: every visible object sharing one mesh and
// one material is one batch, which the renderer draws as one instanced call. Built
// without a GPU, so batching and culling can be tested and measured on their own.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_data.h"

namespace Engine {
class Render_Registry;
}  // namespace Engine

// The six planes bounding what a view (or the sun's shadow box) sees.
class Frustum {
 public:
  // From an OpenGL clip matrix (projection x view).
  static Frustum From_Matrix(const Engine::Matrix4& view_projection);
  // Whether any of the ball lies inside.
  bool Sees_Sphere(Engine::Vector3 center, float radius) const;
  // Whether any of `mesh`, placed by `local_to_world`, lies inside: its box first (out
  // when all corners are outside one plane, in when all are inside every plane), and for
  // a box across the edge, whether any vertex is inside. A mesh without vertices counts
  // as its box.
  bool Sees_Mesh(const Engine::Mesh_Data& mesh, const Engine::Matrix4& local_to_world) const;

 private:
  struct Plane {
    Engine::Vector3 Normal;  // unit, pointing inwards
    float D = 0;
  };
  Plane Planes_[6];
};

// Everything but the instance that decides how a mesh is shaded.
struct Material_Key {
  std::string Texture;
  Engine::Vector2 Texture_Offset;
  bool Receive_Shadows = true;
  bool operator==(const Material_Key&) const = default;
};

// One object in a batch: where it is and its tint.
struct Mesh_Instance {
  Engine::Matrix4 Model;
  Engine::Color Tint;
};

struct Draw_Batch {
  std::string Mesh;
  Material_Key Material;
  std::vector<Mesh_Instance> Instances;
  float Farthest = 0;  // distance of its farthest instance from the camera (transparent order)
  float Largest = 0;   // radius of the ball round its largest instance (opaque order)
};

struct Draw_List {
  // Smallest first: props stand on the ground and paths lie over it, so drawn before
  // them they let the depth test skip shading the ground they cover. Batches of one size
  // keep the order their first object became live.
  std::vector<Draw_Batch> Opaque;
  std::vector<Draw_Batch> Transparent;     // far to near, and so are the instances in each
  std::vector<Draw_Batch> Shadow_Casters;  // one per mesh: only depth matters to the sun
  size_t Culled = 0;                       // objects outside the view
};

class Draw_List_Builder {
 public:
  // A mesh, by name.
  using Mesh_Lookup = std::function<const Engine::Mesh_Data&(const std::string& mesh)>;

  // Sorts the live mesh renderers of `registry` into `out`: those that `view` sees
  // into the opaque or transparent batches, and (when `shadow` is given) the opaque
  // ones that cast shadows, that `view` sees and that the sun's box sees into the shadow
  // casters. Only what the view sees casts: the shadow of a prop out of sight would be a
  // dark shape with nothing to explain it at the screen's edge.
  void Build(const Engine::Render_Registry& registry, const Frustum& view, const Frustum* shadow,
             Engine::Vector3 camera_position, const Mesh_Lookup& meshes, Draw_List& out);

 private:
  // Points into the renderers' own fields, which hold still while a list is built.
  struct Key {
    const std::string* Mesh;
    const std::string* Texture;  // null for shadow casters
    Engine::Vector2 Texture_Offset;
    bool Receive_Shadows = false;
  };
  struct Key_Hash {
    size_t operator()(const Key& k) const;
  };
  struct Key_Equal {
    bool operator()(const Key& a, const Key& b) const;
  };
  std::unordered_map<Key, size_t, Key_Hash, Key_Equal> Opaque_Index_, Transparent_Index_, Shadow_Index_;
};
