/*
 * Computes grey-scale pictures from hashed lattice noise and keeps them as GL textures by name. A
 * painter maps a point (u, v) in the unit square to a brightness; Paint_Procedural_Texture samples
 * it at each pixel and clamps the result, so painters may overshoot 1 slightly. Texture_Cache
 * paints a name the first time it is asked for and answers from its map afterwards. Creating and
 * deleting the textures needs a current GL context.
 */
#include "app/render/procedural_textures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/mesh_shapes.h"

using namespace Gl;

namespace {

constexpr int Texture_Size = 128;

// Smooth noise that repeats every `period` lattice cells, in [0, 1].
float Tiled_Noise(float x, float y, int period, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float u = x - fx, v = y - fy;
  // Eases the blend so that its slope is zero at the lattice points and no creases show there:
  // 0.25 becomes 0.0625 * 2.5 = 0.156.
  u = u * u * (3 - 2 * u);
  v = v * v * (3 - 2 * v);
  auto h = [&](int dx, int dy) {
    // The second modulo brings negative cells into range, as C++ keeps the sign: with period 4,
    // cell -1 gives -1, then 3. Cell 4 wraps to 0, so the far edge meets the near one.
    int cx = ((ix + dx) % period + period) % period, cy = ((iy + dy) % period + period) % period;
    return Engine::Lattice_Hash(cx, cy, 0, seed);
  };
  return Engine::Lerp(Engine::Lerp(h(0, 0), h(1, 0), u), Engine::Lerp(h(0, 1), h(1, 1), u), v);
}

// Octaves of tiled noise at `cells` across the texture, in [0, 1].
float Fractal(float u, float v, int cells, uint32_t seed, int octaves = 3) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    // Doubling a whole number of cells keeps each octave's period whole, so the sum still repeats
    // at the texture's edge. Three octaves weigh 1 + 0.5 + 0.25 = 1.75, and dividing by that
    // brings the sum back to [0, 1].
    int period = cells << o;
    sum += amplitude * Tiled_Noise(u * static_cast<float>(period), v * static_cast<float>(period), period, seed + o);
    weight += amplitude;
    amplitude *= 0.5f;
  }
  return sum / weight;
}

// Distance to the nearest of a repeating scatter of points, and to the second nearest.
void Cells(float u, float v, int cells, uint32_t seed, float& nearest, float& second) {
  // Larger than any distance the search can meet: a point in the 3 by 3 block is at most 2 cells
  // away on each axis, about 2.83 in all.
  nearest = second = 10;
  float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int gx = cx + dx, gy = cy + dy;
      // The wrapped cell picks the random offset while the unwrapped one places the point. With 5
      // cells, column -1 borrows the offset of column 4 but lies left of the edge, so shapes carry
      // on across the seam.
      int wx = (gx % cells + cells) % cells, wy = (gy % cells + cells) % cells;
      float px = static_cast<float>(gx) + Engine::Lattice_Hash(wx, wy, 1, seed);
      float py = static_cast<float>(gy) + Engine::Lattice_Hash(wx, wy, 2, seed);
      float d = std::hypot(px - x, py - y);
      if (d < nearest) {
        second = nearest;
        nearest = d;
      } else if (d < second) {
        second = d;
      }
    }
}

using Painter = float (*)(float u, float v);

float Grass(float u, float v) {
  float blotch = Fractal(u, v, 4, 11);
  // At Texture_Size pixels a side each texel falls in its own hash cell (texel 5 samples 5.5, cut
  // to 5), which gives single-texel specks.
  float blades = Engine::Lattice_Hash(static_cast<int>(u * Texture_Size), static_cast<int>(v * Texture_Size), 0, 12);
  return 0.86f + 0.12f * blotch + (blades > 0.93f ? 0.06f : 0.0f);
}
float Sand(float u, float v) {
  float grain = Engine::Lattice_Hash(static_cast<int>(u * Texture_Size), static_cast<int>(v * Texture_Size), 0, 21);
  return 0.9f + 0.07f * Fractal(u, v, 3, 22) + 0.04f * grain;
}
float Dirt(float u, float v) { return 0.8f + 0.2f * Fractal(u, v, 5, 31, 4); }
float Stone(float u, float v) {
  float nearest, second;
  Cells(u, v, 5, 41, nearest, second);
  // The two distances are equal on the border between stones, so the gap is 0 there and the joint
  // is darkest. A gap of 0.05 gives 0.3, and the full stone shade is reached at one sixth of a
  // cell.
  float mortar = std::clamp((second - nearest) * 6.0f, 0.0f, 1.0f);
  return (0.7f + 0.25f * mortar) * (0.9f + 0.1f * Fractal(u, v, 8, 42));
}
float Wood(float u, float v) {
  // Fourteen whole waves across u make the grain meet itself at the edge; the noise bends it by up
  // to three waves.
  float grain = std::sin((u * 14 + Fractal(u, v, 2, 51) * 3) * 2 * Engine::Pi);
  return 0.84f + 0.08f * grain + 0.06f * Fractal(u, v, 8, 52);
}
float Planks(float u, float v) {
  float row = v * 4;
  // Distance to the nearer edge of one of four rows: at row 2.02 it is 0.02, below 0.04, so the
  // texel is part of the dark seam.
  float seam = std::min(row - std::floor(row), std::ceil(row) - row);
  float shade = Engine::Lattice_Hash(static_cast<int>(std::floor(row)), 0, 0, 61);
  return (seam < 0.04f ? 0.6f : 0.85f + 0.1f * shade) + 0.05f * Wood(u, v) - 0.04f;
}
float Water(float u, float v) {
  // Long along v (the way a river is laid out), narrow across it.
  float streak = Tiled_Noise(u * 24, v * 3, 24, 71) * 0.6f + Tiled_Noise(u * 48, v * 6, 48, 72) * 0.4f;
  // Cubing holds middling noise down so that only strong streaks stand out: 0.5 adds about 0.05,
  // while 1 adds 0.4 and is clamped to white later.
  return 0.82f + 0.18f * std::pow(streak, 3.0f) * 2.2f;
}

// Both the lookup and the list of names read this table, so a new painter is added here. The error
// text in Texture_Cache::Get spells the names out and has to be kept in step.
constexpr std::pair<std::string_view, Painter> Painters[] = {{"Grass", Grass}, {"Sand", Sand}, {"Dirt", Dirt},
                                                             {"Stone", Stone}, {"Wood", Wood}, {"Planks", Planks},
                                                             {"Water", Water}};

Painter Painter_Named(std::string_view name) {
  for (const auto& [text, painter] : Painters)
    if (text == name) return painter;
  return nullptr;
}

}  // namespace

bool Paint_Procedural_Texture(std::string_view name, int size, std::vector<uint8_t>& rgba) {
  // An unknown name is turned away before `rgba` is touched.
  Painter paint = Painter_Named(name);
  if (!paint) return false;
  rgba.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples at pixel centres; adding 0.5 before the cast below rounds to the nearest level,
      // and 1.0 gives 255.5, cut to 255.
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      auto value = static_cast<uint8_t>(std::clamp(paint(u, v), 0.0f, 1.0f) * 255.0f + 0.5f);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = value;
      p[3] = 255;
    }
  return true;
}

std::vector<std::string_view> Procedural_Texture_Names() {
  std::vector<std::string_view> names;
  for (const auto& [name, painter] : Painters) names.push_back(name);
  return names;
}

void Texture_Cache::Prepare_All() {
  for (std::string_view name : Procedural_Texture_Names()) Get(std::string(name));
}

Texture_Cache::~Texture_Cache() {
  for (auto& [name, texture] : Textures_)
    if (texture) glDeleteTextures(1, &texture);
}

GLuint Texture_Cache::Get(const std::string& name) {
  auto it = Textures_.find(name);
  if (it != Textures_.end()) return it->second;
  std::vector<uint8_t> rgba;
  GLuint texture = 0;
  if (Paint_Procedural_Texture(name, Texture_Size, rgba)) {
    glGenTextures(1, &texture);
    // This replaces the texture bound on the active unit, so callers bind what they need after
    // calling Get, as Draw_Lit does.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Texture_Size, Texture_Size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  } else {
    Log_.Error("Texture \"" + name +
               "\" is not one the renderer makes (Grass, Sand, Dirt, Stone, Wood, Planks, "
               "Water); the mesh is drawn untextured");
  }
  // A failed name is stored as 0 too, which is what keeps the error from being logged again on
  // each draw.
  Textures_.emplace(name, texture);
  return texture;
}
