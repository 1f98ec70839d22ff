/*
 * Copies one frame's sun, ambient, fog and shadow values into a shader's uniforms, and holds the
 * GLSL text that reads them. The uniform names in the two halves must stay the same. Draw_Lit
 * makes its program current before it calls Apply_Lighting, then binds its own textures on unit 0.
 */
#include "app/render/frame_context.h"

#include "app/render/shader_program.h"

using namespace Gl;

void Apply_Lighting(Shader_Program& p, const Frame_Context& f) {
  p.Set("u_Sun_Direction", f.Sun_Direction);
  p.Set("u_Sun_Light", f.Sun_Light);
  p.Set("u_Sky_Ambient", f.Sky_Ambient);
  p.Set("u_Ground_Ambient", f.Ground_Ambient);
  p.Set("u_Camera_Position", f.Camera_Position);
  p.Set("u_Fog_Color", f.Fog_Color);
  p.Set("u_Fog_Range", Engine::Vector2{f.Fog_Start, f.Fog_End});
  p.Set("u_Sun_Matrix", f.Sun_View_Projection);
  // One texel as a share of the map's width, for stepping in texture coordinates: a 2048 map gives
  // about 0.00049. Shadow_Texel below is in metres instead.
  p.Set("u_Shadow_Texel", 1.0f / static_cast<float>(f.Shadow_Map_Size));
  // One and a half texels in world units, so texels of 0.02 m move the lookup 0.03 m along the
  // normal.
  p.Set("u_Shadow_Normal_Offset", f.Shadow_Texel * 1.5f);
  p.Set("u_Shadows", f.Shadows ? 1.0f : 0.0f);
  p.Set("u_Shadow_Map", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, f.Shadow_Map);
  // Unit 0 must be active again, or the next texture bound would replace the shadow map on unit 1.
  glActiveTexture(GL_TEXTURE0);
}

// The text has no #version line because Glsl puts one in front. The header's extern declaration
// gives this const external linkage.
const char* const Lighting_Glsl = R"(
uniform vec3 u_Sun_Direction;
uniform vec3 u_Sun_Light;
uniform vec3 u_Sky_Ambient;
uniform vec3 u_Ground_Ambient;
uniform vec3 u_Camera_Position;
uniform vec4 u_Fog_Color;
uniform vec2 u_Fog_Range;
uniform sampler2DShadow u_Shadow_Map;
uniform float u_Shadow_Texel;
uniform float u_Shadows;

// 0 in full shadow, 1 in full sun; soft over a few texels. Each of the four lookups
// already blends the compares of four texels, so the square of them spans about three.
float Sun_Shadow(vec4 sun_position) {
  if (u_Shadows == 0.0) return 1.0;
  vec3 p = sun_position.xyz / sun_position.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
  float d = u_Shadow_Texel * 0.9;
  float depth = p.z - 0.002;
  return (texture(u_Shadow_Map, vec3(p.x - d, p.y - d, depth)) + texture(u_Shadow_Map, vec3(p.x + d, p.y - d, depth)) +
          texture(u_Shadow_Map, vec3(p.x - d, p.y + d, depth)) + texture(u_Shadow_Map, vec3(p.x + d, p.y + d, depth))) *
         0.25;
}

// The light falling on a surface facing `n`. Authored colours are what a surface looks
// like in full sun; the weights keep a lit top near them and a shaded side at about half.
vec3 Lighting(vec3 n, float shadow) {
  float sun = max(dot(n, u_Sun_Direction), 0.0);
  vec3 ambient = mix(u_Ground_Ambient, u_Sky_Ambient, n.y * 0.5 + 0.5);
  return ambient * 0.72 + u_Sun_Light * (sun * shadow * 0.52);
}

vec3 Fog(vec3 color, vec3 world) {
  float f = smoothstep(u_Fog_Range.x, u_Fog_Range.y, distance(world, u_Camera_Position));
  return mix(color, u_Fog_Color.rgb, f * u_Fog_Color.a);
}
)";
