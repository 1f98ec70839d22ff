/*
 * Turns the UI elements of a world into one triangle list and draws it with a single shader. Draw
 * copies the elements, sorts them by canvas and hands each to Add_Image or Add_Text, whose quads
 * and fans end up in Vertices_. The order of that list is the painting order, since depth testing
 * is off. Colours are premultiplied by alpha on the CPU, so To_Bytes, the fragment shader and the
 * blend function have to change together. Init must have succeeded before Draw, and all of it
 * needs the GL context current.
 */
#include "app/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/translations.h"
#include "engine/ui/ui_focus.h"

using namespace Gl;

namespace {

// Positions are screen pixels with y up, so mapping 0..u_Screen to -1..1 needs no flip: on a 1920
// pixel wide screen, x = 960 becomes 0. The attribute locations are the indices that Init sets up,
// so change both together.
const char* const Vertex_Source = R"(#version 330 core
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Outline;
layout(location = 4) in float a_Mode;
uniform vec2 u_Screen;
out vec2 v_Uv;
out vec4 v_Color;
out vec4 v_Outline;
out float v_Mode;
void main() {
  v_Uv = a_Uv;
  v_Color = a_Color;
  v_Outline = a_Outline;
  v_Mode = a_Mode;
  gl_Position = vec4(a_Position / u_Screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pictures and glyphs share one program so that they can share a draw call. The outline's edge
// lies at 0.36 against the glyph's 0.5, about 2.2 base pixels further out, and the factor 1 - fill
// keeps it from showing through the glyph. The softness w follows how fast the distance changes
// per screen pixel, so edges stay equally sharp at any text size; its floor of 0.004 keeps the two
// smoothstep limits apart where the distance is flat.
const char* const Fragment_Source = R"(#version 330 core
in vec2 v_Uv;
in vec4 v_Color;
in vec4 v_Outline;
in float v_Mode;
uniform sampler2D u_Atlas;
uniform sampler2D u_Font;
out vec4 o_Color;
void main() {
  if (v_Mode < 0.5) {
    o_Color = texture(u_Atlas, v_Uv) * v_Color;
    return;
  }
  // Distance from the glyph's edge: 0.5 on it, 1/16 of the range a base pixel.
  float d = texture(u_Font, v_Uv).r;
  float w = max(fwidth(d) * 0.7, 0.004);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float outline = smoothstep(0.36 - w, 0.36 + w, d);
  o_Color = v_Color * fill + v_Outline * (outline * (1.0 - fill));
}
)";

// Premultiplies, then rounds to the nearest byte: red 1 at alpha 0.5 gives 127.5 + 0.5, so 128,
// the same as the alpha byte. Clamping first keeps the casts within 0..255.
void To_Bytes(Engine::Color c, uint8_t out[4]) {
  float a = Engine::Clamp01(c.a);
  out[0] = static_cast<uint8_t>(Engine::Clamp01(c.r) * a * 255.0f + 0.5f);
  out[1] = static_cast<uint8_t>(Engine::Clamp01(c.g) * a * 255.0f + 0.5f);
  out[2] = static_cast<uint8_t>(Engine::Clamp01(c.b) * a * 255.0f + 0.5f);
  out[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
}

// The part of `q` inside the x and y ranges, its atlas rectangle cut to match; false
// when nothing is left.
template <class Quad>
bool Clip(Quad& q, float x0, float y0, float x1, float y1) {
  // Trims one axis and moves the texture range by the same fractions: 10..30 cut to 10..20 keeps
  // the first half, so u 0.2..0.6 becomes 0.2..0.4. A texture range that runs downwards, as V does
  // here, works the same way.
  auto cut = [](float& a0, float& a1, float& t0, float& t1, float lo, float hi) {
    float n0 = std::max(a0, lo), n1 = std::min(a1, hi);
    if (n1 <= n0) return false;
    float span = a1 - a0;
    float s0 = span > 0 ? (n0 - a0) / span : 0, s1 = span > 0 ? (n1 - a0) / span : 1;
    // Both ends are copied because t0 is overwritten before t1 is worked out from it.
    float u0 = t0, u1 = t1;
    t0 = Engine::Lerp(u0, u1, s0);
    t1 = Engine::Lerp(u0, u1, s1);
    a0 = n0;
    a1 = n1;
    return true;
  };
  // When only the y cut fails, the x side of q has already been changed, so a caller must drop the
  // quad on false.
  return cut(q.X0, q.X1, q.U0, q.U1, x0, x1) && cut(q.Y0, q.Y1, q.V0, q.V1, y0, y1);
}

constexpr uint8_t No_Outline[4] = {0, 0, 0, 0};

// An element's colour as drawn: faded by its canvas groups, darkened under a held button.
Engine::Color Shaded(Engine::Color c, const Engine::Ui_Element& e) {
  // Shade leaves alpha alone, so a darkened control stays as opaque as it was. Nothing is clamped
  // here; To_Bytes does that.
  return {c.r * e.Shade, c.g * e.Shade, c.b * e.Shade, c.a * e.Groups.Alpha};
}

}  // namespace

Ui_Pass::~Ui_Pass() {
  // Both handles are still 0 if Init never ran or failed. Otherwise the context that made them
  // must still be current here.
  if (Vertex_Array_) glDeleteVertexArrays(1, &Vertex_Array_);
  if (Buffer_) glDeleteBuffers(1, &Buffer_);
}

bool Ui_Pass::Init(std::string& error) {
  // A failed build returns before any buffer or array is made, leaving nothing half set up.
  if (!Program_.Build("ui", Vertex_Source, Fragment_Source, error)) return false;
  glGenVertexArrays(1, &Vertex_Array_);
  glBindVertexArray(Vertex_Array_);
  glGenBuffers(1, &Buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, Buffer_);
  auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  // With Buffer_ bound, the last argument is a byte offset into it, and the vertex array remembers
  // that buffer; hence the binding before these calls.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, X)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, U)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps the bytes 0..255 to 0..1, so the shader receives ordinary colour values.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, Color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, Outline)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Mode)));
  glBindVertexArray(0);
  return true;
}

void Ui_Pass::Add_Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  Vertices_.push_back(a);
  Vertices_.push_back(b);
  Vertices_.push_back(c);
}

void Ui_Pass::Add_Quad(const Quad& q, const uint8_t color[4], const uint8_t outline[4], float mode) {
  auto v = [&](float x, float y, float u, float t) {
    return Vertex{
        x, y, u, t, {color[0], color[1], color[2], color[3]}, {outline[0], outline[1], outline[2], outline[3]}, mode};
  };
  // The corners go round the rectangle from its lower left, and the two triangles share the
  // diagonal from a to c.
  Vertex a = v(q.X0, q.Y0, q.U0, q.V0), b = v(q.X1, q.Y0, q.U1, q.V0);
  Vertex c = v(q.X1, q.Y1, q.U1, q.V1), d = v(q.X0, q.Y1, q.U0, q.V1);
  Add_Triangle(a, b, c);
  Add_Triangle(a, c, d);
}

// Builds a pie as a fan of triangles round the centre, with texture coordinates that follow the
// positions, so the picture is uncovered rather than squeezed.
void Ui_Pass::Add_Radial(const Quad& q, float amount, int origin, const uint8_t color[4]) {
  float cx = (q.X0 + q.X1) * 0.5f, cy = (q.Y0 + q.Y1) * 0.5f;
  // A point of the rectangle's edge seen from its centre at `degrees` (anticlockwise from right).
  auto edge = [&](float degrees) {
    float a = degrees * Engine::Deg_To_Rad;
    float dx = std::cos(a), dy = std::sin(a);
    // Stretches the direction until its longer component is 1, which puts it on the edge of a
    // square from -1 to 1: at 45 degrees, (0.71, 0.71) becomes (1, 1), the top right corner.
    // Scaling to the real rectangle comes afterwards, so its corners stay at odd multiples of 45
    // degrees whatever its proportions.
    float s = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
    float sx = Engine::Clamp01(dx * s * 0.5f + 0.5f), sy = Engine::Clamp01(dy * s * 0.5f + 0.5f);
    return Vertex{Engine::Lerp(q.X0, q.X1, sx),
                  Engine::Lerp(q.Y0, q.Y1, sy),
                  Engine::Lerp(q.U0, q.U1, sx),
                  Engine::Lerp(q.V0, q.V1, sy),
                  {color[0], color[1], color[2], color[3]},
                  {0, 0, 0, 0},
                  0};
  };
  Vertex center{cx,           cy, (q.U0 + q.U1) * 0.5f, (q.V0 + q.V1) * 0.5f, {color[0], color[1], color[2], color[3]},
                {0, 0, 0, 0}, 0};
  // Origins: 0 bottom, 1 right, 2 top, 3 left; the fill runs clockwise from there.
  static constexpr float Start[4] = {-90, 0, 90, 180};
  float start = Start[std::clamp(origin, 0, 3)];
  float sweep = 360.0f * Engine::Clamp01(amount);
  // Pieces of at most 45 degrees from a side's middle keep each piece's outer edge on one side.
  for (float done = 0; done < sweep; done += 45) {
    // Angles fall from start, which makes the fill clockwise. An amount of 0.3 from the bottom
    // sweeps 108 degrees in pieces of 45, 45 and 18, from -90 to -198; an amount of 0 adds no
    // triangles.
    float next = std::min(done + 45, sweep);
    Add_Triangle(center, edge(start - next), edge(start - done));
  }
}

void Ui_Pass::Add_Image(const Engine::Ui_Element& e, const Engine::Image& image, const Icon_Atlas& atlas,
                        float atlas_scale, Engine::Log& log) {
  Engine::Color tint = Shaded(image.Color, e);
  if (tint.a <= 0) return;
  uint8_t color[4];
  To_Bytes(tint, color);
  // An image without a sprite samples the atlas's white region, so the tint alone gives its
  // colour.
  const Atlas_Region& r = image.Sprite.empty() ? atlas.White() : atlas.Get(image.Sprite, log);
  Engine::Rect rect = e.Frame.Screen_Rect();
  if (image.Preserve_Aspect && !image.Sprite.empty() && r.Height > 0) {
    float aspect = static_cast<float>(r.Width) / static_cast<float>(r.Height);
    Engine::Vector2 size = rect.Size(), center = rect.Center();
    // Shrinks the side that is too long and keeps the centre: in a 200 by 100 frame a square
    // sprite becomes 100 by 100, and one four times as wide as high becomes 200 by 50.
    if (size.x > size.y * aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    rect = {center - size * 0.5f, center + size * 0.5f};
  }
  float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.Height());
  float u0 = static_cast<float>(r.X) / aw, u1 = static_cast<float>(r.X + r.Width) / aw;
  // Atlas rows run from the top, the screen's y from the bottom.
  float v_bottom = static_cast<float>(r.Y + r.Height) / ah, v_top = static_cast<float>(r.Y) / ah;
  Quad whole{rect.Min.x, rect.Min.y, rect.Max.x, rect.Max.y, u0, v_bottom, u1, v_top};

  // A radial fill uses the whole rectangle and returns here, so a slice border has no effect on
  // it.
  if (image.Fill_Method == Engine::e_Fill_Method::Radial_360) {
    Add_Radial(whole, image.Fill_Amount, image.Fill_Origin, color);
    return;
  }
  std::vector<Quad> pieces;
  if (r.Slice > 0) {
    // Nine pieces: the corners keep their size, the edges and middle stretch.
    float border = static_cast<float>(r.Slice) / atlas_scale * e.Frame.Scale.x;
    // The border goes from atlas pixels to recipe pixels to screen pixels: a slice of 24 at an
    // atlas scale of 2 and a frame scale of 1.5 is 18. Half the side is the limit, so in a box 20
    // pixels wide it becomes 10 and opposite corners meet instead of overlapping.
    float bx = std::min(border, (rect.Max.x - rect.Min.x) * 0.5f);
    float by = std::min(border, (rect.Max.y - rect.Min.y) * 0.5f);
    // The texture border stays the full slice even when bx or by was limited, so a tight corner is
    // shrunk, not cropped.
    float bu = static_cast<float>(r.Slice) / aw, bv = static_cast<float>(r.Slice) / ah;
    float xs[4] = {rect.Min.x, rect.Min.x + bx, rect.Max.x - bx, rect.Max.x};
    float us[4] = {u0, u0 + bu, u1 - bu, u1};
    float ys[4] = {rect.Min.y, rect.Min.y + by, rect.Max.y - by, rect.Max.y};
    // V falls as y rises, so the border is subtracted at the bottom and added at the top.
    float vs[4] = {v_bottom, v_bottom - bv, v_top + bv, v_top};
    // The test for size skips the middle pieces that vanish when the borders meet.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          pieces.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]});
  } else {
    pieces.push_back(whole);
  }
  // Horizontal and vertical fills narrow this window and then cut the finished pieces, so a sliced
  // panel's corners are not squashed. With a width of 200 and an amount of 0.25, origin 1 keeps
  // the right 50 pixels and other origins the left 50.
  float x0 = rect.Min.x, y0 = rect.Min.y, x1 = rect.Max.x, y1 = rect.Max.y;
  float amount = Engine::Clamp01(image.Fill_Amount);
  if (image.Fill_Method == Engine::e_Fill_Method::Horizontal) {
    float w = (x1 - x0) * amount;
    if (image.Fill_Origin == 1) x0 = x1 - w;
    else x1 = x0 + w;
  } else if (image.Fill_Method == Engine::e_Fill_Method::Vertical) {
    float h = (y1 - y0) * amount;
    if (image.Fill_Origin == 1) y0 = y1 - h;
    else y1 = y0 + h;
  }
  // Each piece is taken by value because Clip changes it.
  for (Quad q : pieces)
    if (Clip(q, x0, y0, x1, y1)) Add_Quad(q, color, No_Outline, 0);
}

void Ui_Pass::Add_Text(const Engine::Ui_Element& e, const Engine::Text& text, std::string_view shown,
                       const Font_Atlas& font) {
  Engine::Color base = Shaded(text.Color, e);
  if (base.a <= 0 || shown.empty()) return;
  // The list is a member so that its storage is reused from one text to the next.
  Glyphs_.clear();
  float pixels = text.Font_Size * e.Frame.Scale.y;
  font.Layout(Engine::Parse_Rich_Text(shown, base), pixels, text.Bold, e.Frame.Screen_Rect(), text.Alignment, Glyphs_);
  // Light text gets a soft dark outline so it reads over the bright scene.
  bool outlined = base.r * 0.3f + base.g * 0.59f + base.b * 0.11f > 0.6f;
  // Whether to outline is decided once, from the text's shaded base colour, so coloured runs do
  // not change it. The outline's opacity does follow each run: alpha 0.5 gives 0.35.
  for (const Glyph_Quad& g : Glyphs_) {
    uint8_t color[4], outline[4];
    To_Bytes(g.Color, color);
    To_Bytes({0.16f, 0.10f, 0.06f, outlined ? g.Color.a * 0.7f : 0.0f}, outline);
    // V1 goes with the lower edge, as the texture's v runs against the screen's y.
    Add_Quad({g.Min.x, g.Min.y, g.Max.x, g.Max.y, g.U0, g.V1, g.U1, g.V0}, color, outline, 1);
  }
}

// A light band between two dark ones just outside the control: it reads on bright and
// dark backgrounds alike. The bands grow with the screen.
void Ui_Pass::Add_Focus_Ring(const Engine::Rect& around, Engine::Vector2 screen, const Icon_Atlas& atlas) {
  // On a 1920 by 1080 screen, 1080 / 160 = 6.75 rounds to 7 pixels a band, 21 for the ring; small
  // screens stop at 2.
  const float band = std::max(2.0f, std::round(std::min(screen.x, screen.y) / 160));
  const Atlas_Region& white = atlas.White();
  // Every corner samples the middle of the white region, away from the sprites beside it.
  const float u =
      (static_cast<float>(white.X) + static_cast<float>(white.Width) * 0.5f) / static_cast<float>(atlas.Width());
  const float v =
      (static_cast<float>(white.Y) + static_cast<float>(white.Height) * 0.5f) / static_cast<float>(atlas.Height());
  auto frame = [&](float inset, Engine::Color color) {
    uint8_t bytes[4];
    To_Bytes(color, bytes);
    const float x0 = around.Min.x - inset - band, y0 = around.Min.y - inset - band;
    const float x1 = around.Max.x + inset + band, y1 = around.Max.y + inset + band;
    // The lower and upper strips include the corners and the side strips stop short of them.
    // Overlapping strips would show as darker corners, since Dark is not fully opaque.
    for (const Quad& side :
         {Quad{x0, y0, x1, y0 + band, u, v, u, v}, Quad{x0, y1 - band, x1, y1, u, v, u, v},
          Quad{x0, y0 + band, x0 + band, y1 - band, u, v, u, v}, Quad{x1 - band, y0 + band, x1, y1 - band, u, v, u, v}})
      Add_Quad(side, bytes, No_Outline, 0);
  };
  constexpr Engine::Color Dark{0.08f, 0.05f, 0.03f, 0.9f}, Light{1, 0.93f, 0.55f, 1};
  // Each inset starts where the previous band ended, so the three touch without a gap.
  frame(0, Dark);
  frame(band, Light);
  frame(2 * band, Dark);
}

void Ui_Pass::Draw(Engine::World& world, Engine::Vector2 screen, const Icon_Atlas& atlas, float atlas_scale,
                   GLuint atlas_texture, const Font_Atlas& font, GLuint font_texture, Render_Stats& stats) {
  Elements_.clear();
  Engine::For_Each_Ui_Element(world, [&](const Engine::Ui_Element& e) { Elements_.push_back(e); });
  // The sort must be stable: elements with equal Sort_Order keep the order in which the walk
  // delivered them.
  std::stable_sort(Elements_.begin(), Elements_.end(), [](const Engine::Ui_Element& a, const Engine::Ui_Element& b) {
    return a.Canvas->Sort_Order < b.Canvas->Sort_Order;
  });
  Vertices_.clear();
  for (const Engine::Ui_Element& e : Elements_) {
    // A graphic that is neither an image nor a text, or a null one, fails both casts and draws
    // nothing.
    if (const auto* image = dynamic_cast<const Engine::Image*>(e.Graphic))
      Add_Image(e, *image, atlas, atlas_scale, world.Log());
    else if (const auto* text = dynamic_cast<const Engine::Text*>(e.Graphic))
      Add_Text(e, *text, Engine::Translations::Display(world, text->Text), font);
  }
  // Added last, the ring lies over all other elements.
  if (const auto* focus = world.Service<Engine::Ui_Focus>())
    if (const std::optional<Engine::Rect> focused = focus->Shown_Rect()) Add_Focus_Ring(*focused, screen, atlas);
  // With nothing to draw, GL state and the statistics stay untouched.
  if (Vertices_.empty()) return;

  Program_.Use();
  Program_.Set("u_Screen", screen);
  // These are the texture units bound just below. Unit 0 is selected last and stays active.
  Program_.Set("u_Atlas", 0);
  Program_.Set("u_Font", 2);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, font_texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_texture);
  glBindVertexArray(Vertex_Array_);
  glBindBuffer(GL_ARRAY_BUFFER, Buffer_);
  // Replaces the buffer's whole storage each time, so it fits any number of vertices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Vertices_.size() * sizeof(Vertex)), Vertices_.data(),
               GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source factor is GL_ONE because the colours already carry their alpha; GL_SRC_ALPHA would
  // apply it twice and darken soft edges. No state is put back afterwards, so later drawing has to
  // set what it needs.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(Vertices_.size()));
  ++stats.Draw_Calls;
  stats.Triangles += Vertices_.size() / 3;
}
