/*
 * Draws a full-screen sky and an animated, blended sea. Init builds both programs and uploads a
 * flat grid that never changes afterwards; all movement comes from the time uniform inside the
 * shaders. The sea's shaders are joined to the shared lighting source, which gives them shadows
 * and fog, while the sky's stand alone. Both draws depend on the caller's state: the sky on a
 * GL_LEQUAL depth test with culling off, the sea on blending being enabled.
 */
#include "app/render/sky_and_sea.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Gl;

namespace {

// The sea's grid: rings of quads that get coarser away from the camera.
constexpr int Sea_Cells = 96;
// The grid reaches this far from its centre each way, so the whole sheet is 520 metres wide.
constexpr float Sea_Half_Size = 260;  // metres

// Makes one triangle from the vertex number alone: (-1,-1), (3,-1) and (-1,3), which covers the
// whole screen without a diagonal seam. With z equal to w, the depth comes out as exactly 1.
const char* const Sky_Vertex = R"(#version 330 core
out vec2 v_Ndc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_Ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns each pixel into a view direction by taking its far-plane point back to world space. The
// exponent 0.55 lets the top colour come in quickly: at a height of 0.25 it already has about 47
// percent. The sun is a wide faint glow plus a narrow bright core. Clouds divide by dir.y to land
// the ray on a flat layer, and the 0.02 limit keeps that division bounded; their fade starts at
// the same 0.02, so no edge shows.
const char* const Sky_Fragment = R"(#version 330 core
in vec2 v_Ndc;
uniform mat4 u_Inverse_View_Projection;
uniform vec3 u_Camera_Position;
uniform vec3 u_Sun_Direction;
uniform vec3 u_Sun_Light;
uniform vec4 u_Sky_Top;
uniform vec4 u_Sky_Horizon;
uniform vec4 u_Fog_Color;
uniform float u_Time;
out vec4 o_Color;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}

void main() {
  vec4 far = u_Inverse_View_Projection * vec4(v_Ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_Camera_Position);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(u_Sky_Horizon.rgb, u_Sky_Top.rgb, pow(up, 0.55));
  float sun = max(dot(dir, u_Sun_Direction), 0.0);
  sky += u_Sun_Light * (pow(sun, 12.0) * 0.18 + pow(sun, 400.0) * 0.9);
  // Clouds: noise on a high flat layer, thinning towards the horizon.
  if (dir.y > 0.02) {
    vec2 p = dir.xz / dir.y * 0.35 + vec2(u_Time * 0.004, u_Time * 0.002);
    float c = Noise(p * 3.0) * 0.6 + Noise(p * 7.0) * 0.3 + Noise(p * 15.0) * 0.1;
    c = smoothstep(0.52, 0.78, c) * smoothstep(0.02, 0.25, dir.y);
    sky = mix(sky, vec3(1.0), c * 0.75);
  }
  // Below the horizon the haze of the sea.
  sky = mix(sky, u_Fog_Color.rgb, smoothstep(0.05, -0.05, dir.y));
  o_Color = vec4(sky, 1.0);
}
)";

// Has no version line, because Lit_Glsl supplies it. The height is taken at the world position,
// not the grid position, so waves do not slide along when the grid moves. The three sines add up
// to at most 0.12 metres either way. Ripple_Normal in the fragment stage repeats their slopes by
// hand, so a change to Wave must be made there too.
const char* const Sea_Vertex = R"(
layout(location = 0) in vec2 a_Grid;
uniform mat4 u_View_Projection;
uniform mat4 u_Sun_Matrix;
uniform vec2 u_Center;
uniform float u_Level;
uniform float u_Time;
out vec3 v_World;
out vec4 v_Sun_Position;
float Wave(vec2 p) {
  return sin(p.x * 0.35 + u_Time * 0.9) * 0.05 + sin(p.y * 0.28 - u_Time * 0.7) * 0.05 +
         sin((p.x + p.y) * 0.9 + u_Time * 1.7) * 0.02;
}
void main() {
  vec2 xz = u_Center + a_Grid;
  vec3 world = vec3(xz.x, u_Level + Wave(xz), xz.y);
  v_World = world;
  v_Sun_Position = u_Sun_Matrix * vec4(world, 1.0);
  gl_Position = u_View_Projection * vec4(world, 1.0);
}
)";

// Sun_Shadow, Fog, the camera position and the sun uniforms are used undeclared and come from the
// lighting source put in front. Shallow and deep depend on the viewing angle, not on measured
// depth: looking straight down gives the shallow colour and its alpha, and the surface is opaque
// once fresnel reaches 0.5. Foam exists only from 2 metres inside the shore radius to 4.5 outside.
// Its lines lie about 2.2 metres apart and move inwards at roughly 0.56 metres a second. Foam also
// raises alpha, so it stays visible on clear water.
const char* const Sea_Fragment = R"(
in vec3 v_World;
in vec4 v_Sun_Position;
uniform vec4 u_Shallow;
uniform vec4 u_Deep;
uniform vec4 u_Sky_Horizon;
uniform float u_Time;
uniform vec3 u_Shore;  // centre x, centre z, radius; no foam at radius 0
uniform vec4 u_Foam;
out vec4 o_Color;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}
// Surf along the shore: a soft band at the waterline, and broken lines of foam that roll
// in towards it and fade as they go. The island's own edge is not a true circle, so the
// band starts under the sand and only its outer part shows.
float Foam(vec2 p) {
  if (u_Shore.z <= 0.0) return 0.0;
  float out_from_shore = length(p - u_Shore.xy) - u_Shore.z;
  if (out_from_shore > 4.5 || out_from_shore < -2.0) return 0.0;
  float grain = Noise(p * 1.7 + vec2(u_Time * 0.15, -u_Time * 0.1));
  float edge = 1.0 - smoothstep(0.0, 0.6 + grain * 0.7, out_from_shore);
  float roll = fract(out_from_shore * 0.45 + u_Time * 0.25 + grain * 0.2);
  float lines = smoothstep(0.0, 0.05, roll) * (1.0 - smoothstep(0.05, 0.2, roll));
  lines *= smoothstep(0.4, 0.75, Noise(p * 0.8 - vec2(u_Time * 0.05))) * (1.0 - smoothstep(0.3, 4.0, out_from_shore));
  return clamp(edge * (0.55 + grain * 0.45) + lines * 0.6, 0.0, 1.0);
}
vec3 Ripple_Normal(vec2 p) {
  float t = u_Time;
  float cross_wave = 0.02 * 0.9 * cos((p.x + p.y) * 0.9 + t * 1.7);
  // The slope of the vertex waves, then finer ripples the grid is too coarse to carry.
  vec2 g = vec2(0.05 * 0.35 * cos(p.x * 0.35 + t * 0.9) + cross_wave,
                0.05 * 0.28 * cos(p.y * 0.28 - t * 0.7) + cross_wave);
  g += vec2(sin(p.x * 2.3 + p.y * 1.1 + t * 2.1), cos(p.y * 2.7 - p.x * 0.7 + t * 1.8)) * 0.035;
  g += vec2(sin(p.x * 5.1 - p.y * 3.3 + t * 3.1), cos(p.y * 4.7 + p.x * 2.9 - t * 2.6)) * 0.02;
  return normalize(vec3(-g.x, 1.0, -g.y));
}
void main() {
  vec3 n = Ripple_Normal(v_World.xz);
  vec3 to_eye = normalize(u_Camera_Position - v_World);
  float facing = max(dot(n, to_eye), 0.0);
  float fresnel = pow(1.0 - facing, 4.0);
  float shadow = Sun_Shadow(v_Sun_Position);
  vec3 water = mix(u_Shallow.rgb, u_Deep.rgb, clamp(fresnel * 1.4, 0.0, 1.0));
  water *= mix(0.78, 1.0, shadow);
  water = mix(water, u_Sky_Horizon.rgb, fresnel * 0.45);
  vec3 half_way = normalize(u_Sun_Direction + to_eye);
  float glint = pow(max(dot(n, half_way), 0.0), 180.0) * shadow;
  water += u_Sun_Light * glint * 1.2;
  float alpha = mix(u_Shallow.a, 1.0, clamp(fresnel * 2.0 + glint, 0.0, 1.0));
  float foam = Foam(v_World.xz) * u_Foam.a;
  water = mix(water, u_Foam.rgb * mix(0.8, 1.0, shadow), foam);
  alpha = max(alpha, foam);
  o_Color = vec4(Fog(water, v_World), alpha);
}
)";

// GLSL wants the version line before any other code, so it is added here, ahead of the lighting
// source.
std::string Lit_Glsl(const char* body) { return std::string("#version 330 core\n") + Lighting_Glsl + body; }

// A square grid of triangles, denser in the middle where the camera looks.
std::vector<float> Sea_Grid() {
  std::vector<float> lines;
  for (int i = 0; i <= Sea_Cells; ++i) {
    // Runs from -1 to 1. Squaring packs the lines towards the middle, and copysign restores the
    // lost sign: cells are about 0.11 metres wide at the centre and 10.7 at the rim.
    float t = static_cast<float>(i) / Sea_Cells * 2 - 1;
    lines.push_back(std::copysign(t * t, t) * Sea_Half_Size);
  }
  std::vector<float> v;
  for (int i = 0; i < Sea_Cells; ++i)
    for (int j = 0; j < Sea_Cells; ++j) {
      // Two triangles a cell with no index buffer: 96 x 96 x 6 makes 55296 vertices of two floats
      // each.
      float x0 = lines[i], x1 = lines[i + 1], z0 = lines[j], z1 = lines[j + 1];
      v.insert(v.end(), {x0, z0, x0, z1, x1, z1, x0, z0, x1, z1, x1, z0});
    }
  return v;
}

}  // namespace

Sky_And_Sea::~Sky_And_Sea() {
  if (Empty_Array_) glDeleteVertexArrays(1, &Empty_Array_);
  if (Sea_Array_) glDeleteVertexArrays(1, &Sea_Array_);
  if (Sea_Buffer_) glDeleteBuffers(1, &Sea_Buffer_);
}

bool Sky_And_Sea::Init(std::string& error) {
  if (!Sky_.Build("sky", Sky_Vertex, Sky_Fragment, error)) return false;
  if (!Sea_.Build("sea", Lit_Glsl(Sea_Vertex).c_str(), Lit_Glsl(Sea_Fragment).c_str(), error)) return false;
  // A core profile needs a vertex array bound for any draw, even one that reads no attributes.
  glGenVertexArrays(1, &Empty_Array_);
  std::vector<float> grid = Sea_Grid();
  Sea_Vertex_Count_ = static_cast<GLsizei>(grid.size() / 2);
  glGenVertexArrays(1, &Sea_Array_);
  glBindVertexArray(Sea_Array_);
  glGenBuffers(1, &Sea_Buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, Sea_Buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Records the buffer bound at this moment in the vertex array, so Draw_Sea need only bind the
  // array.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  return true;
}

void Sky_And_Sea::Draw_Sky(const Frame_Context& f, Render_Stats& stats) {
  Sky_.Use();
  Sky_.Set("u_Inverse_View_Projection", f.View_Projection.Inverse());
  Sky_.Set("u_Camera_Position", f.Camera_Position);
  Sky_.Set("u_Sun_Direction", f.Sun_Direction);
  Sky_.Set("u_Sun_Light", f.Sun_Light);
  Sky_.Set("u_Sky_Top", f.Sky_Top);
  Sky_.Set("u_Sky_Horizon", f.Sky_Horizon);
  Sky_.Set("u_Fog_Color", f.Fog_Color);
  Sky_.Set("u_Time", f.Time);
  // At depth 1, which the clear leaves where nothing was drawn: GL_LEQUAL passes there only.
  glDepthMask(GL_FALSE);
  glBindVertexArray(Empty_Array_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.Draw_Calls;
  // Back on for the sea, which is drawn next and writes depth.
  glDepthMask(GL_TRUE);
}

void Sky_And_Sea::Draw_Sea(const Frame_Context& f, const Engine::Environment& env, Render_Stats& stats) {
  Sea_.Use();
  Sea_.Set("u_View_Projection", f.View_Projection);
  Apply_Lighting(Sea_, f);
  // The grid follows the camera in whole cells of its finest spacing, so waves stay put.
  float step = 2.0f;
  // Moves the grid in 2 metre jumps, never more than 1 metre from the camera on either axis: a
  // camera at x 7.3 gives a centre of 8.
  Sea_.Set("u_Center", Engine::Vector2{std::round(f.Camera_Position.x / step) * step,
                                       std::round(f.Camera_Position.z / step) * step});
  Sea_.Set("u_Level", env.Water_Level);
  Sea_.Set("u_Time", f.Time);
  Sea_.Set("u_Shallow", env.Water_Color);
  Sea_.Set("u_Deep", env.Water_Deep_Color);
  // The third component is the radius, not a height; a negative one becomes 0, which turns the
  // foam off.
  Sea_.Set("u_Shore", Engine::Vector3{env.Shore_Center.x, env.Shore_Center.z, std::max(env.Shore_Radius, 0.0f)});
  Sea_.Set("u_Foam", env.Foam_Color);
  Sea_.Set("u_Sky_Horizon", f.Sky_Horizon);
  glBindVertexArray(Sea_Array_);
  glDrawArrays(GL_TRIANGLES, 0, Sea_Vertex_Count_);
  ++stats.Draw_Calls;
  stats.Triangles += static_cast<size_t>(Sea_Vertex_Count_ / 3);
}
