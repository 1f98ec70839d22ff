/*
 * Gathers particles and sprites into one list of quads, sorts them by distance and draws them with
 * a single instanced call. Init must succeed before Draw, because it builds the shader program and
 * the vertex array whose layout mirrors Billboard. Draw rebuilds the list and uploads it anew on
 * each call; the vector is a member so that its memory is reused. Both need a current GL context,
 * and Draw leaves its texture, vertex array and blend function bound.
 */
#include "app/render/billboard_pass.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite_renderer.h"

using namespace Gl;

namespace {

// There is no per-vertex data: gl_VertexID picks the corner, so vertices 0 to 5 become (-1,-1),
// (1,-1), (1,1), (-1,-1), (1,1), (-1,1), two triangles. The v coordinate is swapped in the mix,
// since the smaller v of the region belongs at the top of the quad.
const char* const Vertex = R"(#version 330 core
layout(location = 0) in vec3 i_Center;
layout(location = 1) in vec3 i_Right;
layout(location = 2) in vec3 i_Up;
layout(location = 3) in vec4 i_Uv;
layout(location = 4) in vec4 i_Color;
uniform mat4 u_View_Projection;
out vec2 v_Uv;
out vec4 v_Color;
out vec3 v_World;
void main() {
  vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4 ? 1.0 : -1.0,
                     gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5 ? 1.0 : -1.0);
  vec3 world = i_Center + i_Right * corner.x + i_Up * corner.y;
  v_Uv = vec2(mix(i_Uv.x, i_Uv.z, corner.x * 0.5 + 0.5), mix(i_Uv.w, i_Uv.y, corner.y * 0.5 + 0.5));
  v_Color = i_Color;
  v_World = world;
  gl_Position = u_View_Projection * vec4(world, 1.0);
}
)";

// Colours are premultiplied by alpha throughout: a white opaque texel tinted with alpha 0.5 comes
// out as 0.5 in all four channels. The fog colour is multiplied by the same alpha before mixing,
// or else the clear parts of a picture would show as a fog-coloured rectangle.
const char* const Fragment = R"(#version 330 core
in vec2 v_Uv;
in vec4 v_Color;
in vec3 v_World;
uniform sampler2D u_Atlas;
uniform vec3 u_Camera_Position;
uniform vec4 u_Fog_Color;
uniform vec2 u_Fog_Range;
out vec4 o_Color;
void main() {
  vec4 picture = texture(u_Atlas, v_Uv);
  vec4 color = picture * vec4(v_Color.rgb * v_Color.a, v_Color.a);
  float fog = smoothstep(u_Fog_Range.x, u_Fog_Range.y, distance(v_World, u_Camera_Position)) * u_Fog_Color.a;
  color.rgb = mix(color.rgb, u_Fog_Color.rgb * color.a, fog);
  o_Color = color;
}
)";

}  // namespace

Billboard_Pass::~Billboard_Pass() {
  if (Vertex_Array_) glDeleteVertexArrays(1, &Vertex_Array_);
  if (Instance_Buffer_) glDeleteBuffers(1, &Instance_Buffer_);
}

bool Billboard_Pass::Init(std::string& error) {
  if (!Program_.Build("billboard", Vertex, Fragment, error)) return false;
  glGenVertexArrays(1, &Vertex_Array_);
  glBindVertexArray(Vertex_Array_);
  glGenBuffers(1, &Instance_Buffer_);
  // Must be bound before the attributes are set: glVertexAttribPointer records the buffer bound at
  // that moment in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, Instance_Buffer_);
  auto stride = static_cast<GLsizei>(sizeof(Billboard));
  auto attribute = [&](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    // Advances once an instance instead of once a vertex, so all six corners read the same
    // Billboard.
    glVertexAttribDivisor(location, 1);
  };
  attribute(0, 3, offsetof(Billboard, Center));
  attribute(1, 3, offsetof(Billboard, Right));
  attribute(2, 3, offsetof(Billboard, Up));
  attribute(3, 4, offsetof(Billboard, Uv));
  attribute(4, 4, offsetof(Billboard, Color));
  glBindVertexArray(0);
  return true;
}

void Billboard_Pass::Draw(const Engine::Render_Registry& registry, const Icon_Atlas& atlas, GLuint atlas_texture,
                          Engine::Log& log, const Frame_Context& f, Render_Stats& stats) {
  Billboards_.clear();
  // Turns a pixel region into texture coordinates, left, top, right, bottom: X 64 and Width 32 in
  // an atlas 512 wide give 0.125 and 0.1875.
  auto uv_of = [&](const Atlas_Region& r, float* uv) {
    float w = static_cast<float>(atlas.Width()), h = static_cast<float>(atlas.Height());
    uv[0] = static_cast<float>(r.X) / w;
    uv[1] = static_cast<float>(r.Y) / h;
    uv[2] = static_cast<float>(r.X + r.Width) / w;
    uv[3] = static_cast<float>(r.Y + r.Height) / h;
  };

  const Atlas_Region* dot = atlas.Find("Particle");
  for (const Engine::Particle_System* system : registry.Particles.Items())
    for (const Engine::Particle& p : system->Particles()) {
      float half = system->Size_Of(p) * 0.5f;
      // Drawn half its size nearer the camera, so a puff born at the ground is not cut in
      // two by it.
      Engine::Vector3 center = p.Position + (f.Camera_Position - p.Position).Normalized() * half;
      Billboard b{center, f.Camera_Right * half, f.Camera_Up * half, {}, system->Color_Of(p)};
      uv_of(dot ? *dot : atlas.White(), b.Uv);
      Billboards_.push_back(b);
    }
  for (const Engine::Sprite_Renderer* sprite : registry.Sprites.Items()) {
    // Skipped before the atlas is asked, so a sprite without a name is not looked up.
    if (sprite->Sprite.empty() || sprite->Color.a <= 0) continue;
    const Engine::Transform& t = sprite->Transform();
    Engine::Vector3 scale = t.Lossy_Scale();
    Engine::Vector3 right = sprite->Billboard ? f.Camera_Right : t.Right();
    Engine::Vector3 up = sprite->Billboard ? f.Camera_Up : t.Up();
    Billboard b{t.Position(),
                right * (sprite->Size.x * scale.x * 0.5f),
                up * (sprite->Size.y * scale.y * 0.5f),
                {},
                sprite->Color};
    uv_of(atlas.Get(sprite->Sprite, log), b.Uv);
    Billboards_.push_back(b);
  }
  if (Billboards_.empty()) return;

  // Far to near, so that nearer pictures blend over farther ones.
  auto distance = [&](const Billboard& b) { return (b.Center - f.Camera_Position).Sqr_Magnitude(); };
  // Squared distances order the same as true ones and save the roots.
  std::sort(Billboards_.begin(), Billboards_.end(),
            [&](const Billboard& a, const Billboard& b) { return distance(a) > distance(b); });

  Program_.Use();
  Program_.Set("u_View_Projection", f.View_Projection);
  Program_.Set("u_Camera_Position", f.Camera_Position);
  Program_.Set("u_Fog_Color", f.Fog_Color);
  Program_.Set("u_Fog_Range", Engine::Vector2{f.Fog_Start, f.Fog_End});
  Program_.Set("u_Atlas", 0);
  glBindTexture(GL_TEXTURE_2D, atlas_texture);
  glBindVertexArray(Vertex_Array_);
  glBindBuffer(GL_ARRAY_BUFFER, Instance_Buffer_);
  // Respecifying the whole store each time lets the driver hand out new memory instead of waiting
  // for an earlier draw that still reads the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Billboards_.size() * sizeof(Billboard)), Billboards_.data(),
               GL_STREAM_DRAW);
  // Quads must not write depth, or the clear corners of one would hide whatever is drawn behind it
  // later.
  glDepthMask(GL_FALSE);
  // The shader has already multiplied colour by alpha, so the source factor is one; GL_SRC_ALPHA
  // would darken the edges by applying it twice.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(Billboards_.size()));
  // Put back because the mask also governs glClear: left off, the next depth clear would do
  // nothing.
  glDepthMask(GL_TRUE);
  ++stats.Draw_Calls;
  stats.Triangles += 2 * Billboards_.size();
}
