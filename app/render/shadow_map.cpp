/*
 * Owns a depth-only framebuffer and its square texture: Init creates both, and Begin makes them
 * the render target and clears old depths. Begin leaves its framebuffer and viewport set, so the
 * caller must bind its own target again before drawing anything else.
 */
#include "app/render/shadow_map.h"

using namespace Gl;

Shadow_Map::~Shadow_Map() {
  if (Framebuffer_) glDeleteFramebuffers(1, &Framebuffer_);
  if (Texture_) glDeleteTextures(1, &Texture_);
}

bool Shadow_Map::Init(int size, std::string& error) {
  Size_ = size;
  glGenTextures(1, &Texture_);
  glBindTexture(GL_TEXTURE_2D, Texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With compare mode on, a lookup returns the result of a depth test, so linear filtering blends
  // pass and fail results instead of raw depths.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &Framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, Texture_, 0);
  // There is no colour attachment, so colour drawing and reading are turned off for this
  // framebuffer.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error = "the shadow map's framebuffer is not complete";
  return complete;
}

void Shadow_Map::Begin() const {
  glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer_);
  glViewport(0, 0, Size_, Size_);
  // glClear obeys the depth mask; if an earlier pass left it off, the old depths would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}
