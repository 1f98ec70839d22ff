// Pictures in the world: particles (soft dots from the "Particle" icon) and sprite
// renderers, drawn from the icon atlas far to near in one instanced call, lit by nothing
// but faded by the fog.
#pragma once

#include <string>
#include <vector>

#include "app/render/frame_context.h"
#include "app/render/icon_atlas.h"
#include "app/render/render_stats.h"
#include "app/render/shader_program.h"
#include "engine/core/log.h"

namespace Engine {
class Render_Registry;
}

class Billboard_Pass {
 public:
  ~Billboard_Pass();
  bool Init(std::string& error);
  // Draws every live particle and sprite of `registry`; `atlas_texture` holds `atlas`.
  void Draw(const Engine::Render_Registry& registry, const Icon_Atlas& atlas, GLuint atlas_texture, Engine::Log& log,
            const Frame_Context& frame, Render_Stats& stats);

 private:
  // One quad: its centre, its half-extent axes, its picture and colour (premultiplied in the shader).
  struct Billboard {
    Engine::Vector3 Center;
    Engine::Vector3 Right;
    Engine::Vector3 Up;
    float Uv[4];
    Engine::Color Color;
  };

  Shader_Program Program_;
  GLuint Vertex_Array_ = 0;
  GLuint Instance_Buffer_ = 0;
  std::vector<Billboard> Billboards_;
};
