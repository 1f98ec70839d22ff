// The renderer: draws a world's frame after its Step_Frame, in this order:
//   the sun's shadow map, the opaque batches, the sky where they left the background
//   bare, the sea, the blended batches, particles and world sprites, then the UI on top.
// It reads only engine data (the render registry, the UI walk) and owns every GPU
// resource; a missing mesh, sprite or texture draws a neutral stand-in, logged once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/render/billboard_pass.h"
#include "app/render/draw_list.h"
#include "app/render/font_atlas.h"
#include "app/render/gpu_mesh_cache.h"
#include "app/render/icon_atlas.h"
#include "app/render/mesh_pass.h"
#include "app/render/procedural_textures.h"
#include "app/render/render_stats.h"
#include "app/render/shadow_map.h"
#include "app/render/sky_and_sea.h"
#include "app/render/ui_pass.h"
#include "engine/core/world.h"
#include "engine/render/environment.h"

class Renderer {
 public:
  // `content_root` holds meshes/ and icons/; problems with content go to `log`.
  Renderer(std::filesystem::path content_root, Engine::Log& log);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds the shaders, paints the icons and the font; needs a current OpenGL 3.3
  // context. False with the reason.
  bool Init(std::string& error);
  // Draws `world` into the bound framebuffer of `drawable` pixels.
  void Render(Engine::World& world, Engine::Vector2 drawable);
  // What the last frame drew.
  const Render_Stats& Stats() const { return Stats_; }

 private:
  void Draw_Scene(Engine::World& world, Engine::Vector2 drawable);

  std::filesystem::path Content_Root_;
  Engine::Log& Log_;
  Gpu_Mesh_Cache Meshes_;
  Texture_Cache Textures_;
  Icon_Atlas Atlas_;
  Font_Atlas Font_;
  GLuint Atlas_Texture_ = 0;
  GLuint Font_Texture_ = 0;
  Shadow_Map Shadows_;
  Mesh_Pass Mesh_Pass_;
  Sky_And_Sea Sky_And_Sea_;
  Billboard_Pass Billboards_;
  Ui_Pass Ui_;
  Draw_List_Builder Builder_;
  Draw_List List_;
  Engine::Environment Default_Environment_;  // the look when a scene has none
  Render_Stats Stats_;
};
