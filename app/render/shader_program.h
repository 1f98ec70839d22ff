// A linked GLSL program and its uniforms, looked up by name once and kept.
#pragma once

#include <string>
#include <unordered_map>

#include "app/render/gl_api.h"
#include "engine/core/math.h"

class Shader_Program {
 public:
  Shader_Program() = default;
  ~Shader_Program();
  Shader_Program(const Shader_Program&) = delete;
  Shader_Program& operator=(const Shader_Program&) = delete;

  // Compiles and links the two stages; false with the compiler's or linker's log, and
  // `name` to say which program, in `error`.
  bool Build(const char* name, const char* vertex_source, const char* fragment_source, std::string& error);
  void Use() const { Gl::glUseProgram(Program_); }

  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, Engine::Vector2 value);
  void Set(const char* uniform, Engine::Vector3 value);
  void Set(const char* uniform, Engine::Color value);
  void Set(const char* uniform, const Engine::Matrix4& value);

 private:
  GLint Location(const char* uniform);

  GLuint Program_ = 0;
  std::unordered_map<std::string, GLint> Locations_;
};
