// Meshes on the GPU: each mesh of content/meshes/ uploaded once, all of them before the
// first picture (Prepare_All), as a vertex array ready for instanced drawing, its
// triangles highest first (triangle_order.h). A mesh
// that cannot be built is drawn as the neutral placeholder (reported once in the log).
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "app/render/gl_api.h"
#include "engine/core/log.h"
#include "engine/render/mesh_library.h"

// One mesh's buffers.
struct Gpu_Mesh {
  GLuint Vertex_Array = 0;
  GLuint Vertex_Buffer = 0;
  GLuint Index_Buffer = 0;
  GLsizei Index_Count = 0;
  const Engine::Mesh_Data* Data = nullptr;
};

// The per-instance attributes: a model matrix (locations 3 to 6) and a tint (7), laid
// out as Mesh_Instance.
inline constexpr GLuint Instance_Model_Location = 3;
inline constexpr GLuint Instance_Tint_Location = 7;

class Gpu_Mesh_Cache {
 public:
  Gpu_Mesh_Cache(std::filesystem::path folder, Engine::Log& log) : Library_(std::move(folder)), Log_(log) {}
  ~Gpu_Mesh_Cache();
  Gpu_Mesh_Cache(const Gpu_Mesh_Cache&) = delete;
  Gpu_Mesh_Cache& operator=(const Gpu_Mesh_Cache&) = delete;

  // The mesh, uploaded on first use (the placeholder when it cannot be built).
  const Gpu_Mesh& Get(const std::string& name);
  // Uploads every mesh of the folder now, before the first picture, so that no frame
  // of play reads a mesh file or fills a buffer the first time something shows.
  void Prepare_All();

  // Points the instance attributes of the bound vertex array at the Mesh_Instance
  // records starting `byte_offset` into the bound GL_ARRAY_BUFFER.
  static void Point_Instances(size_t byte_offset);

 private:
  Engine::Mesh_Library Library_;
  Engine::Log& Log_;
  std::map<std::string, Gpu_Mesh, std::less<>> Meshes_;
};
