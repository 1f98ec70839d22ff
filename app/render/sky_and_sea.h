// The sky behind everything (a gradient with a glow round the sun and soft drifting
// clouds) and the sea around the island (a wide animated surface at the water level,
// see-through near the shore and mirror-like far out, breaking into foam along the
// island's shore).
#pragma once

#include <string>

#include "app/render/frame_context.h"
#include "app/render/render_stats.h"
#include "app/render/shader_program.h"
#include "engine/core/math.h"
#include "engine/render/environment.h"

class Sky_And_Sea {
 public:
  ~Sky_And_Sea();
  // Builds the shaders and the sea's grid; false with the reason.
  bool Init(std::string& error);
  // Fills the background: drawn after the opaque meshes, at the far plane with the
  // depth test on, so only the pixels nothing covers pay for its clouds.
  void Draw_Sky(const Frame_Context& frame, Render_Stats& stats);
  // The sea the environment describes, blended over what is under it.
  void Draw_Sea(const Frame_Context& frame, const Engine::Environment& env, Render_Stats& stats);

 private:
  Shader_Program Sky_;
  Shader_Program Sea_;
  GLuint Empty_Array_ = 0;  // the sky's triangle is made in its vertex shader
  GLuint Sea_Array_ = 0;
  GLuint Sea_Buffer_ = 0;
  GLsizei Sea_Vertex_Count_ = 0;
};
