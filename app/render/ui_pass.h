// The UI over the scene: every canvas's images (icon atlas pictures, plain boxes, nine-
// sliced panels, horizontal, vertical and radial fills) and texts (signed-distance
// glyphs with colour runs, in the player's language: engine/ui/translations.h; light
// text outlined for legibility), faded by their canvas groups, in canvas order then
// hierarchy order, and over them the keys' focus as a ring round the focused control.
// One vertex stream, one draw call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/render/font_atlas.h"
#include "app/render/icon_atlas.h"
#include "app/render/render_stats.h"
#include "app/render/shader_program.h"
#include "engine/core/log.h"
#include "engine/ui/ui_walk.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class Ui_Pass {
 public:
  ~Ui_Pass();
  bool Init(std::string& error);
  // Draws the world's UI on a screen of `screen` pixels. `atlas_scale` is how many
  // atlas pixels one recipe pixel became.
  void Draw(Engine::World& world, Engine::Vector2 screen, const Icon_Atlas& atlas, float atlas_scale,
            GLuint atlas_texture, const Font_Atlas& font, GLuint font_texture, Render_Stats& stats);

 private:
  struct Vertex {
    float X, Y, U, V;
    uint8_t Color[4];    // premultiplied
    uint8_t Outline[4];  // premultiplied; text only
    float Mode;          // 0 picture, 1 text
  };
  // A screen rectangle and the atlas rectangle drawn into it.
  struct Quad {
    float X0, Y0, X1, Y1;
    float U0, V0, U1, V1;
  };

  void Add_Image(const Engine::Ui_Element& e, const Engine::Image& image, const Icon_Atlas& atlas, float atlas_scale,
                 Engine::Log& log);
  // Draws `text` showing `shown` (its words in the player's language).
  void Add_Text(const Engine::Ui_Element& e, const Engine::Text& text, std::string_view shown, const Font_Atlas& font);
  void Add_Quad(const Quad& q, const uint8_t color[4], const uint8_t outline[4], float mode);
  void Add_Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
  void Add_Radial(const Quad& q, float amount, int origin, const uint8_t color[4]);
  void Add_Focus_Ring(const Engine::Rect& around, Engine::Vector2 screen, const Icon_Atlas& atlas);

  Shader_Program Program_;
  GLuint Vertex_Array_ = 0;
  GLuint Buffer_ = 0;
  std::vector<Vertex> Vertices_;
  std::vector<Engine::Ui_Element> Elements_;
  std::vector<Glyph_Quad> Glyphs_;
};
