// The UI's two fonts (regular and bold DejaVu Sans) as signed-distance glyphs in one
// texture, so text stays sharp at every size and can carry an outline; and the layout
// of rich text in a box: word wrap, the nine alignments, colour runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/alignment.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

// One glyph: its box from the pen on the baseline and its place in the atlas, in
// pixels of the base size (y up).
struct Font_Glyph {
  float Advance = 0;
  float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
  bool Visible = false;  // spaces and the like have no picture
};

// A glyph laid out on the screen.
struct Glyph_Quad {
  Engine::Vector2 Min, Max;  // pixels, y up
  float U0, V0, U1, V1;
  Engine::Color Color;
};

// The next character of UTF-8 text from byte `i`, which moves past it; a malformed byte
// reads as U+FFFD and moves on by one.
uint32_t Next_Codepoint(std::string_view s, size_t& i);

class Font_Atlas {
 public:
  static constexpr float Base_Pixels = 48;  // the size the glyphs are made at
  static constexpr int Spread = 8;          // base pixels of distance each side of an edge
  // The system's DejaVu Sans (fonts-dejavu-core), which the game reads.
  static constexpr const char* Regular_File = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* Bold_File = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  Font_Atlas();
  ~Font_Atlas();
  Font_Atlas(const Font_Atlas&) = delete;
  Font_Atlas& operator=(const Font_Atlas&) = delete;

  // Reads both font files and makes every glyph; false with the reason.
  bool Load(const std::filesystem::path& regular, const std::filesystem::path& bold, std::string& error);

  // The glyph of a character (a '?' for one the font lacks).
  const Font_Glyph& Glyph(bool bold, uint32_t codepoint) const;
  // Whether the font made a glyph of the character (else Glyph gives the '?').
  bool Has_Glyph(bool bold, uint32_t codepoint) const;
  // The extra advance between two characters, base pixels.
  float Kerning(bool bold, uint32_t left, uint32_t right) const;
  // Height of a line, and the baseline's depth below the line's top, base pixels.
  float Line_Height(bool bold) const;
  float Ascent(bool bold) const;

  // Lays `runs` out inside `box` at `pixels` tall, wrapping words at the box's width.
  void Layout(const std::vector<Engine::Text_Run>& runs, float pixels, bool bold, const Engine::Rect& box,
              Engine::e_Alignment alignment, std::vector<Glyph_Quad>& out) const;

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  // One byte a texel: the distance from the nearest edge, 128 on it.
  const std::vector<uint8_t>& Pixels() const { return Pixels_; }

 private:
  struct Face;
  std::unique_ptr<Face> Faces_[2];
  int Width_ = 0, Height_ = 0;
  std::vector<uint8_t> Pixels_;
};
