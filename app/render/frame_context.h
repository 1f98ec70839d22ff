// What every pass of one frame shares: the view, the sun, the surroundings, the time.
#pragma once

#include "app/render/gl_api.h"
#include "engine/core/math.h"

class Shader_Program;

struct Frame_Context {
  Engine::Matrix4 View_Projection;
  Engine::Vector3 Camera_Position;
  Engine::Vector3 Camera_Right;
  Engine::Vector3 Camera_Up;

  Engine::Vector3 Sun_Direction;  // towards the sun, unit
  Engine::Vector3 Sun_Light;      // colour times intensity
  Engine::Vector3 Sky_Ambient;
  Engine::Vector3 Ground_Ambient;
  bool Shadows = false;
  Engine::Matrix4 Sun_View_Projection;
  float Shadow_Texel = 0;  // metres a shadow texel covers
  GLuint Shadow_Map = 0;   // depth texture
  int Shadow_Map_Size = 1;

  Engine::Color Sky_Top;
  Engine::Color Sky_Horizon;
  Engine::Color Fog_Color;
  float Fog_Start = 0, Fog_End = 1;

  float Time = 0;  // seconds of game time, for water and wind
};

// Sets the lighting, shadow and fog uniforms that the lit shaders share; the shadow map
// goes to texture unit 1.
void Apply_Lighting(Shader_Program& program, const Frame_Context& frame);

// The GLSL shared by the lit shaders: Sun_Shadow(sun position), Lighting(normal), Fog(colour, world).
extern const char* const Lighting_Glsl;
