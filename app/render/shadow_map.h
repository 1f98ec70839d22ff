// The sun's shadow map: a depth texture drawn from the sun, compared with hardware
// filtering so the lit shaders can take soft samples.
#pragma once

#include <string>

#include "app/render/gl_api.h"

class Shadow_Map {
 public:
  ~Shadow_Map();
  // Makes the texture and its framebuffer; false with the reason.
  bool Init(int size, std::string& error);
  // Binds the framebuffer and clears it; depth writes only.
  void Begin() const;
  GLuint Texture() const { return Texture_; }
  int Size() const { return Size_; }

 private:
  GLuint Framebuffer_ = 0;
  GLuint Texture_ = 0;
  int Size_ = 0;
};
