// The textures a Mesh_Renderer may name: tileable pictures made by code at start-up,
// grey-scale so that they shade the mesh's own colours rather than replace them.
//   Grass, Sand, Dirt, Stone, Wood, Planks, Water (streaks for a river to scroll)
// A texture repeats every two metres of the object's own x-z plane.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/render/gl_api.h"
#include "engine/core/log.h"

// Paints the texture `name` (size x size RGBA); false for a name it does not know.
bool Paint_Procedural_Texture(std::string_view name, int size, std::vector<uint8_t>& rgba);
// Every name Paint_Procedural_Texture knows.
std::vector<std::string_view> Procedural_Texture_Names();

class Texture_Cache {
 public:
  explicit Texture_Cache(Engine::Log& log) : Log_(log) {}
  ~Texture_Cache();
  Texture_Cache(const Texture_Cache&) = delete;
  Texture_Cache& operator=(const Texture_Cache&) = delete;

  // The texture, made on first use; 0 (untextured) for an unknown name, reported once.
  GLuint Get(const std::string& name);
  // Makes every texture now, before the first picture, so no frame of play paints one.
  void Prepare_All();

 private:
  Engine::Log& Log_;
  std::map<std::string, GLuint, std::less<>> Textures_;
};
