// Draws the batches of a frame's draw list: into the shadow map from the sun, then lit
// from the camera, opaque first and the blended ones after. Each batch is one
// instanced draw call; the instances of the whole frame go up in one buffer.
#pragma once

#include <string>
#include <vector>

#include "app/render/draw_list.h"
#include "app/render/frame_context.h"
#include "app/render/gpu_mesh_cache.h"
#include "app/render/procedural_textures.h"
#include "app/render/render_stats.h"
#include "app/render/shader_program.h"

class Mesh_Pass {
 public:
  ~Mesh_Pass();
  // Builds the shaders and the instance buffer; false with the reason.
  bool Init(std::string& error);
  // Sends every instance of `list` to the GPU.
  void Upload(const Draw_List& list);
  // Depth from the sun of the shadow casters (the shadow map is bound).
  void Draw_Shadow_Casters(const Draw_List& list, Gpu_Mesh_Cache& meshes, const Frame_Context& frame,
                           Render_Stats& stats);
  // The opaque batches, lit.
  void Draw_Opaque(const Draw_List& list, Gpu_Mesh_Cache& meshes, Texture_Cache& textures, const Frame_Context& frame,
                   Render_Stats& stats);
  // The blended batches, far to near (depth writes off). Each lays down its depth first,
  // so a see-through prop shows its front faces only, not its insides.
  void Draw_Transparent(const Draw_List& list, Gpu_Mesh_Cache& meshes, Texture_Cache& textures,
                        const Frame_Context& frame, Render_Stats& stats);

 private:
  void Draw_Lit(const std::vector<::Draw_Batch>& batches, size_t first_offset, Gpu_Mesh_Cache& meshes,
                Texture_Cache& textures, const Frame_Context& frame, Render_Stats& stats, bool depth_first);
  void Draw_Batch(const ::Draw_Batch& batch, size_t byte_offset, const Gpu_Mesh& mesh, Render_Stats& stats);

  Shader_Program Lit_;
  Shader_Program Depth_;
  GLuint Instance_Buffer_ = 0;
  std::vector<Mesh_Instance> Staging_;
  size_t Opaque_Offset_ = 0, Transparent_Offset_ = 0, Shadow_Offset_ = 0;  // bytes
};
