/*
 * Turns mesh data into vertex arrays and keeps them by name. Get uploads a mesh when its name is
 * first asked for, and Prepare_All does the same for the folder's names ahead of time. Upload
 * enables the instance attributes but gives them no source, so Point_Instances has to run before a
 * draw. The GL context must be current for all of this, the destructor included.
 */
#include "app/render/gpu_mesh_cache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/render/draw_list.h"
#include "app/render/triangle_order.h"

using namespace Gl;

namespace {
// What a vertex is on the GPU: 28 bytes.
struct Packed_Vertex {
  float Position[3];
  float Normal[3];
  uint8_t Color[4];
};

// Adding a half before the cast rounds to nearest: 0.5 becomes 128. The clamp keeps the result
// within a byte.
uint8_t To_Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Gpu_Mesh Upload(const Engine::Mesh_Data& data) {
  std::vector<Packed_Vertex> vertices;
  vertices.reserve(data.Vertices.size());
  for (const auto& v : data.Vertices)
    vertices.push_back({{v.Position.x, v.Position.y, v.Position.z},
                        {v.Normal.x, v.Normal.y, v.Normal.z},
                        {To_Byte(v.Color.r), To_Byte(v.Color.g), To_Byte(v.Color.b), To_Byte(v.Color.a)}});
  Gpu_Mesh mesh;
  // Borrowed, not copied, so the mesh data must outlive this record.
  mesh.Data = &data;
  mesh.Index_Count = static_cast<GLsizei>(data.Indices.size());
  glGenVertexArrays(1, &mesh.Vertex_Array);
  // Bound before the buffers, because it records the index buffer binding and the attribute
  // pointers set below.
  glBindVertexArray(mesh.Vertex_Array);
  glGenBuffers(1, &mesh.Vertex_Buffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.Vertex_Buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Packed_Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.Index_Buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Index_Buffer);
  // Index_Count came from data.Indices, so the reordered list must hold the same number of
  // indices.
  std::vector<uint32_t> indices = Highest_First_Indices(data);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // Each pointer call captures the buffer now bound to GL_ARRAY_BUFFER, so binding the instance
  // buffer later leaves these three attributes alone.
  auto stride = static_cast<GLsizei>(sizeof(Packed_Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Packed_Vertex, Position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Packed_Vertex, Normal)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps bytes 0 to 255 onto 0 to 1 in the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Packed_Vertex, Color)));
  // Four locations for the matrix columns and one for the tint. Divisor 1 moves them on once per
  // instance instead of once per vertex.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(Instance_Model_Location + i);
    glVertexAttribDivisor(Instance_Model_Location + i, 1);
  }
  glBindVertexArray(0);
  return mesh;
}
}  // namespace

Gpu_Mesh_Cache::~Gpu_Mesh_Cache() {
  for (auto& [name, mesh] : Meshes_) {
    glDeleteBuffers(1, &mesh.Vertex_Buffer);
    glDeleteBuffers(1, &mesh.Index_Buffer);
    glDeleteVertexArrays(1, &mesh.Vertex_Array);
  }
}

const Gpu_Mesh& Gpu_Mesh_Cache::Get(const std::string& name) {
  auto it = Meshes_.find(name);
  if (it != Meshes_.end()) return it->second;
  // Map entries don't move when others are added, so references handed out earlier stay valid.
  return Meshes_.emplace(name, Upload(Library_.Get(name, Log_))).first->second;
}

void Gpu_Mesh_Cache::Prepare_All() {
  for (const std::string& name : Library_.File_Names()) Get(name);
}

void Gpu_Mesh_Cache::Point_Instances(size_t byte_offset) {
  auto stride = static_cast<GLsizei>(sizeof(Mesh_Instance));
  // A mat4 attribute takes one location per column: column 2 goes to location 5 and starts 32
  // bytes into Model.
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(
        Instance_Model_Location + column, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(byte_offset + offsetof(Mesh_Instance, Model) + column * 4 * sizeof(float)));
  glVertexAttribPointer(Instance_Tint_Location, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(byte_offset + offsetof(Mesh_Instance, Tint)));
}
