/*
 * Rasterises a regular and a bold font into one atlas of signed distance glyphs and lays out text
 * as quads that point into it. Load must succeed before the other methods are used, since they
 * dereference the faces it fills in. Glyph sizes and metrics are stored at Base_Pixels; Layout
 * scales them by the ratio of the wanted size to that, so one atlas serves every size. Text is
 * decoded from UTF-8 by Next_Codepoint, wrapped into lines, then placed in the box by its
 * alignment.
 */
#include "app/render/font_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {

// Characters made into glyphs: printable ASCII, Latin-1, and the few symbols the game's
// texts use (bullets, ellipsis, arrows, stars, ticks, hearts, dashes, quotes, the low
// quotes German opens with, euro).
std::vector<uint32_t> Wanted_Codepoints() {
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
  for (uint32_t c :
       {0x2022u, 0x2026u, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2606u, 0x2713u, 0x2714u, 0x2715u, 0x2764u,
        0x2665u, 0x2212u, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du, 0x201Eu, 0x20ACu})
    cps.push_back(c);
  return cps;
}

}  // namespace

struct Font_Atlas::Face {
  // Info keeps pointers into these bytes and kerning still reads them after loading, so they must
  // stay unchanged as long as the face lives.
  std::vector<unsigned char> Data;
  stbtt_fontinfo Info{};
  float Scale = 1;
  float Ascent = 0, Descent = 0, Line_Gap = 0;  // base pixels
  std::unordered_map<uint32_t, Font_Glyph> Glyphs;
  // A copy of the '?' glyph, used for characters the face lacks.
  Font_Glyph Missing;
};

// Needs i < s.size(). A broken or cut-off sequence gives U+FFFD and moves on by one byte, so a
// caller's loop always advances. The bytes E2 82 AC show the steps: the lead byte leaves 2, then
// (2 << 6) | 2 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC, the euro sign.
uint32_t Next_Codepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = length == 1 ? b : b & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    unsigned char c = byte(i + k);
    if ((c >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += length;
  return cp;
}

// Defaulted here, where Face is complete, because destroying the faces needs its definition.
Font_Atlas::Font_Atlas() = default;
Font_Atlas::~Font_Atlas() = default;

bool Font_Atlas::Load(const std::filesystem::path& regular, const std::filesystem::path& bold, std::string& error) {
  struct Bitmap {
    Face* Owner;
    uint32_t Codepoint;
    int Width, Height;
    unsigned char* Pixels;
    int X = 0, Y = 0;
  };
  std::vector<Bitmap> bitmaps;
  const std::filesystem::path* files[2] = {&regular, &bold};
  for (int f = 0; f < 2; ++f) {
    auto face = std::make_unique<Face>();
    std::ifstream in(*files[f], std::ios::binary);
    face->Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face->Data.empty() ||
        !stbtt_InitFont(&face->Info, face->Data.data(), stbtt_GetFontOffsetForIndex(face->Data.data(), 0))) {
      error = files[f]->string() + ": not a font that can be read (install fonts-dejavu-core)";
      // When the second font fails, the bitmaps of the first are still waiting to be packed and
      // must be released.
      for (auto& b : bitmaps) stbtt_FreeSDF(b.Pixels, nullptr);
      return false;
    }
    face->Scale = stbtt_ScaleForPixelHeight(&face->Info, Base_Pixels);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&face->Info, &ascent, &descent, &gap);
    face->Ascent = static_cast<float>(ascent) * face->Scale;
    face->Descent = static_cast<float>(descent) * face->Scale;
    face->Line_Gap = static_cast<float>(gap) * face->Scale;
    for (uint32_t cp : Wanted_Codepoints()) {
      int index = stbtt_FindGlyphIndex(&face->Info, static_cast<int>(cp));
      // Index 0 means the font has no such glyph. Leaving it out makes Has_Glyph say so and lets
      // Missing stand in; the space is kept regardless, for its advance.
      if (index == 0 && cp != ' ') continue;
      int advance, bearing;
      stbtt_GetGlyphHMetrics(&face->Info, index, &advance, &bearing);
      Font_Glyph glyph;
      glyph.Advance = static_cast<float>(advance) * face->Scale;
      int w = 0, h = 0, x_off = 0, y_off = 0;
      unsigned char* sdf =
          stbtt_GetGlyphSDF(&face->Info, face->Scale, index, Spread, 128, 128.0f / Spread, &w, &h, &x_off, &y_off);
      // Null for a glyph without an outline, such as the space: it moves the pen but is not drawn.
      if (sdf) {
        glyph.Visible = true;
        glyph.X0 = static_cast<float>(x_off);
        glyph.X1 = static_cast<float>(x_off + w);
        // stb_truetype counts y downwards from the baseline and the layout counts upwards, hence
        // the signs: y_off -20 with h 25 gives Y1 = 20 and Y0 = -5.
        glyph.Y1 = static_cast<float>(-y_off);
        glyph.Y0 = static_cast<float>(-(y_off + h));
        bitmaps.push_back({face.get(), cp, w, h, sdf});
      }
      face->Glyphs[cp] = glyph;
    }
    auto question = face->Glyphs.find('?');
    if (question != face->Glyphs.end()) face->Missing = question->second;
    Faces_[f] = std::move(face);
  }

  // Shelves, tallest first.
  std::vector<Bitmap*> order;
  for (auto& b : bitmaps) order.push_back(&b);
  // Glyphs of like height share a shelf this way, which wastes little space above the shorter
  // ones.
  std::stable_sort(order.begin(), order.end(), [](const Bitmap* a, const Bitmap* b) { return a->Height > b->Height; });
  constexpr int Atlas_Width = 1024, Gap = 1;
  int x = 0, y = 0, shelf = 0;
  for (Bitmap* b : order) {
    // Starts a new shelf below the tallest glyph of this one: at x = 1000 a glyph 30 wide would
    // end past 1024.
    if (x + b->Width > Atlas_Width) {
      x = 0;
      y += shelf + Gap;
      shelf = 0;
    }
    b->X = x;
    b->Y = y;
    x += b->Width + Gap;
    shelf = std::max(shelf, b->Height);
  }
  Width_ = Atlas_Width;
  // Doubled up to the next power of two that holds the last shelf: 600 rows make 1024.
  Height_ = 1;
  while (Height_ < y + shelf) Height_ *= 2;
  Pixels_.assign(static_cast<size_t>(Width_) * Height_, 0);
  for (Bitmap* b : order) {
    for (int row = 0; row < b->Height; ++row)
      std::copy(b->Pixels + row * b->Width, b->Pixels + (row + 1) * b->Width,
                Pixels_.begin() + static_cast<ptrdiff_t>((b->Y + row) * Width_ + b->X));
    Font_Glyph& g = b->Owner->Glyphs[b->Codepoint];
    g.U0 = static_cast<float>(b->X) / static_cast<float>(Width_);
    g.U1 = static_cast<float>(b->X + b->Width) / static_cast<float>(Width_);
    g.V0 = static_cast<float>(b->Y) / static_cast<float>(Height_);
    g.V1 = static_cast<float>(b->Y + b->Height) / static_cast<float>(Height_);
    // Missing was copied before packing, without texture coordinates, so it is taken again now
    // that they are known.
    if (b->Codepoint == '?') b->Owner->Missing = g;
    stbtt_FreeSDF(b->Pixels, nullptr);
  }
  return true;
}

const Font_Glyph& Font_Atlas::Glyph(bool bold, uint32_t codepoint) const {
  const Face& face = *Faces_[bold ? 1 : 0];
  auto it = face.Glyphs.find(codepoint);
  return it == face.Glyphs.end() ? face.Missing : it->second;
}

bool Font_Atlas::Has_Glyph(bool bold, uint32_t codepoint) const {
  return Faces_[bold ? 1 : 0]->Glyphs.contains(codepoint);
}

// The result is in base pixels; Layout scales it to the text size.
float Font_Atlas::Kerning(bool bold, uint32_t left, uint32_t right) const {
  const Face& face = *Faces_[bold ? 1 : 0];
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&face.Info, static_cast<int>(left), static_cast<int>(right))) *
         face.Scale;
}

float Font_Atlas::Line_Height(bool bold) const {
  const Face& face = *Faces_[bold ? 1 : 0];
  // Descent is negative, below the baseline, so subtracting it adds its depth.
  return face.Ascent - face.Descent + face.Line_Gap;
}

float Font_Atlas::Ascent(bool bold) const { return Faces_[bold ? 1 : 0]->Ascent; }

// The runs are joined into one row of characters first, so kerning and wrapping work across a
// change of colour. Quads are appended to `out`, which is not cleared.
void Font_Atlas::Layout(const std::vector<Engine::Text_Run>& runs, float pixels, bool bold, const Engine::Rect& box,
                        Engine::e_Alignment alignment, std::vector<Glyph_Quad>& out) const {
  struct Character {
    uint32_t Codepoint;
    Engine::Color Color;
    float X = 0;  // pen position on its line, pixels
  };
  std::vector<Character> chars;
  for (const auto& run : runs)
    for (size_t i = 0; i < run.Text.size();) chars.push_back({Next_Codepoint(run.Text, i), run.Color});
  if (chars.empty()) return;
  float scale = pixels / Base_Pixels;

  // Lines: [first, end) with their widths; words wrap at the box's width.
  struct Line {
    size_t First, End;
    float Width;
  };
  std::vector<Line> lines;
  // Half a pixel of slack keeps text that just fits from wrapping through rounding.
  float limit = box.Size().x + 0.5f;
  size_t first = 0;
  // The equality matters: after a final newline `first` equals the size, and one more, empty line
  // is added.
  while (first <= chars.size()) {
    float pen = 0;
    size_t i = first, last_space = SIZE_MAX;
    float width_at_space = 0;
    size_t end = chars.size();
    bool wrapped = false;
    for (; i < chars.size(); ++i) {
      uint32_t cp = chars[i].Codepoint;
      if (cp == '\n') {
        end = i;
        wrapped = true;
        break;
      }
      if (cp == ' ') {
        last_space = i;
        // The width before the space, so that a line broken here is aligned without it.
        width_at_space = pen;
      }
      if (i > first) pen += Kerning(bold, chars[i - 1].Codepoint, cp) * scale;
      chars[i].X = pen;
      pen += Glyph(bold, cp).Advance * scale;
      // Breaks at the last space and lays the unfinished word out again on the next line. With
      // characters 10 wide in a box of 45, "aa bb" overflows at the last b (50 > 45.5), giving
      // "aa" of width 20 and then "bb". A word with no space before it on its line runs past the
      // edge.
      if (pen > limit && cp != ' ' && last_space != SIZE_MAX) {
        end = last_space;
        wrapped = true;
        pen = width_at_space;
        break;
      }
    }
    if (!wrapped) end = chars.size();
    float width = wrapped && end != i ? width_at_space : pen;
    lines.push_back({first, end, width});
    if (end >= chars.size()) break;
    first = end + 1;  // past the newline or the space the line broke at
    if (first > chars.size()) break;
  }

  Engine::Vector2 anchor = Engine::Alignment_Point(alignment);
  float line_height = Line_Height(bold) * scale;
  float block = line_height * static_cast<float>(lines.size());
  // The top edge of the whole block, with y upwards. In a box from 0 to 100 a block of 40 at
  // anchor 0.5 gets top 70 and covers 30 to 70.
  float top = Engine::Lerp(box.Min.y + block, box.Max.y, anchor.y);
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    // Each line is aligned by its own width, so centred lines of different lengths share a middle.
    float left = Engine::Lerp(box.Min.x, box.Max.x - line.Width, anchor.x);
    float baseline = top - Ascent(bold) * scale - line_height * static_cast<float>(l);
    for (size_t i = line.First; i < line.End; ++i) {
      const Font_Glyph& g = Glyph(bold, chars[i].Codepoint);
      if (!g.Visible) continue;
      float x = left + chars[i].X;
      out.push_back({{x + g.X0 * scale, baseline + g.Y0 * scale},
                     {x + g.X1 * scale, baseline + g.Y1 * scale},
                     g.U0,
                     g.V0,
                     g.U1,
                     g.V1,
                     chars[i].Color});
    }
  }
}
