/*
 * Turns GLSL source into a linked program and sets its uniforms by name. Build compiles both
 * stages, links them and on failure frees what it made, leaving the program id at 0. Use must come
 * before Set, because the glUniform calls write to whichever program is in use, not to the object
 * they are called through.
 */
#include "app/render/shader_program.h"

#include <algorithm>
#include <vector>

using namespace Gl;

namespace {
// The info log of a shader or a program, read through the matching pair of GL calls.
template <class Get_Value, class Get_Log>
std::string Info_Log(GLuint id, Get_Value get_value, Get_Log get_log) {
  GLint length = 0;
  get_value(id, GL_INFO_LOG_LENGTH, &length);
  // A shader with no log reports length 0; one zeroed character still gives a valid empty string.
  std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
  get_log(id, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& log) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  // The log belongs to the shader, so it is read before the shader is deleted.
  log = Info_Log(shader, glGetShaderiv, glGetShaderInfoLog);
  glDeleteShader(shader);
  return 0;
}
}  // namespace

Shader_Program::~Shader_Program() {
  if (Program_) glDeleteProgram(Program_);
}

bool Shader_Program::Build(const char* name, const char* vertex_source, const char* fragment_source,
                           std::string& error) {
  std::string log;
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertex_source, log);
  if (!vertex) {
    error = std::string("the ") + name + " vertex shader does not compile: " + log;
    return false;
  }
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragment_source, log);
  if (!fragment) {
    // The vertex stage has already compiled by now and would leak if it were not freed on this
    // path.
    glDeleteShader(vertex);
    error = std::string("the ") + name + " fragment shader does not compile: " + log;
    return false;
  }
  Program_ = glCreateProgram();
  glAttachShader(Program_, vertex);
  glAttachShader(Program_, fragment);
  glLinkProgram(Program_);
  // Deleting an attached shader only marks it; GL frees it once the program goes, so the program
  // owns both from here on.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(Program_, GL_LINK_STATUS, &ok);
  if (ok) return true;
  error =
      std::string("the ") + name + " shaders do not link: " + Info_Log(Program_, glGetProgramiv, glGetProgramInfoLog);
  glDeleteProgram(Program_);
  // Back to 0 so that the destructor does not delete the same id again.
  Program_ = 0;
  return false;
}

GLint Shader_Program::Location(const char* uniform) {
  auto it = Locations_.find(uniform);
  if (it != Locations_.end()) return it->second;
  GLint location = glGetUniformLocation(Program_, uniform);
  // A name the linked program does not use gives -1, which is kept as well. GL silently ignores a
  // write to -1, so a misspelt uniform name shows no error.
  Locations_.emplace(uniform, location);
  return location;
}

void Shader_Program::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
void Shader_Program::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
void Shader_Program::Set(const char* uniform, Engine::Vector2 v) { glUniform2f(Location(uniform), v.x, v.y); }
void Shader_Program::Set(const char* uniform, Engine::Vector3 v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
void Shader_Program::Set(const char* uniform, Engine::Color c) { glUniform4f(Location(uniform), c.r, c.g, c.b, c.a); }
void Shader_Program::Set(const char* uniform, const Engine::Matrix4& m) {
  // GL_FALSE means no transposing, so the sixteen floats must already be in column order.
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.m);
}
