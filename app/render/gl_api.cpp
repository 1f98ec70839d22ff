/*
 * Holds the OpenGL function pointers, null until Load_Functions fills them by name, which must
 * happen before the first GL call.
 */
#include "app/render/gl_api.h"

namespace Gl {

#define KELVAR_GL_DEFINE(type, name) type name = nullptr;
KELVAR_GL_FUNCTIONS(KELVAR_GL_DEFINE)
#undef KELVAR_GL_DEFINE

bool Load_Functions(void* (*lookup)(const char* name), std::string& missing) {
  missing.clear();
#define KELVAR_GL_LOAD(type, name)              \
  name = reinterpret_cast<type>(lookup(#name)); \
  if (!name) missing += (missing.empty() ? "" : ", ") + std::string(#name);
  // Goes on after a failed lookup, so `missing` lists every absent name.
  KELVAR_GL_FUNCTIONS(KELVAR_GL_LOAD)
#undef KELVAR_GL_LOAD
  return missing.empty();
}

}  // namespace Gl
