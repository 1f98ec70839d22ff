// The OpenGL 3.3 core functions the renderer uses, looked up once through the window's
// context (SDL_GL_GetProcAddress), so nothing depends on what libGL exports itself.
// Include this instead of any other GL header. The pointers live in namespace Gl, so
// they never clash with libGL's own symbols of the same names; renderer sources say
// `using namespace Gl;` and call them by their usual names.
#pragma once

#include <GL/glcorearb.h>

#include <string>

// X(type of the pointer, name)
#define KELVAR_GL_FUNCTIONS(X)                                   \
  X(PFNGLGETSTRINGPROC, glGetString)                             \
  X(PFNGLVIEWPORTPROC, glViewport)                               \
  X(PFNGLCLEARPROC, glClear)                                     \
  X(PFNGLCLEARCOLORPROC, glClearColor)                           \
  X(PFNGLENABLEPROC, glEnable)                                   \
  X(PFNGLDISABLEPROC, glDisable)                                 \
  X(PFNGLBLENDFUNCPROC, glBlendFunc)                             \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                             \
  X(PFNGLCOLORMASKPROC, glColorMask)                             \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                             \
  X(PFNGLCULLFACEPROC, glCullFace)                               \
  X(PFNGLFRONTFACEPROC, glFrontFace)                             \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                     \
  X(PFNGLREADPIXELSPROC, glReadPixels)                           \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                         \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                         \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                   \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                         \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                           \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                     \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                     \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                   \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                           \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                     \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                           \
  X(PFNGLBUFFERDATAPROC, glBufferData)                           \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                 \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)           \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                 \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)         \
  X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)         \
  X(PFNGLCREATESHADERPROC, glCreateShader)                       \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                       \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                     \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                         \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)               \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                       \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                     \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                       \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                         \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                       \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)             \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                     \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)           \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                             \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                             \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                             \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                             \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                             \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)               \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                 \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)           \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                 \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)       \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)   \
  X(PFNGLDRAWBUFFERPROC, glDrawBuffer)                           \
  X(PFNGLREADBUFFERPROC, glReadBuffer)                           \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                           \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)     \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)

namespace Gl {
// Turns one entry of the list into a declaration: X(PFNGLCLEARPROC, glClear) becomes `extern
// PFNGLCLEARPROC glClear;`. The same list is expanded again where the pointers are defined and
// where they are looked up, so a new function needs just one new line in it. The name must be
// spelled exactly as OpenGL spells it, because the lookup turns it into the string it asks for.
// The type must be the one that belongs to that name: the looked-up address is cast to it, so the
// compiler cannot notice a mismatch.
#define KELVAR_GL_DECLARE(type, name) extern type name;
// Each name is a variable shared by all sources that include this header, and it is null until
// Load_Functions has found it, so calling one earlier jumps through a null pointer. The calls work
// unqualified after `using namespace Gl;` because glcorearb.h declares only the types and
// constants by default. Defining GL_GLEXT_PROTOTYPES before the include would also declare global
// functions of the same names, and the unqualified calls would then be ambiguous. The calling
// convention is part of the pointer types, so it needs no mention here.
KELVAR_GL_FUNCTIONS(KELVAR_GL_DECLARE)
#undef KELVAR_GL_DECLARE

// Looks every function up with `lookup`; false with the missing names in `missing`.
bool Load_Functions(void* (*lookup)(const char* name), std::string& missing);
}  // namespace Gl
