/*
 * Works out how many pixels one canvas unit covers, after choosing the design for the screen's
 * orientation, and keeps the canvas listed with the pointer dispatch from creation to destruction.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/pointer_dispatch.h"

namespace Engine {

Vector2 Canvas::Reference_For(Vector2 screen) const {
  bool landscape_design = Landscape_Reference.x > 0 && Landscape_Reference.y > 0;
  return Is_Landscape(screen) && landscape_design ? Landscape_Reference : Reference_Resolution;
}

float Canvas::Scale_Factor(Vector2 screen) const {
  Vector2 reference = Reference_For(screen);
  // A zero or negative size would break the divisions and logarithms below, so the scale falls
  // back to 1.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  if (Fit_Reference) return std::min(screen.x / reference.x, screen.y / reference.y);
  float log_width = std::log(screen.x / reference.x), log_height = std::log(screen.y / reference.y);
  // On a 2160×1920 screen with a 1080×1920 reference the ratios are 2 and 1, so a match of 0.5
  // gives about 1.41.
  return std::exp(Lerp(log_width, log_height, Clamp01(Match_Width_Or_Height)));
}

// A world without the pointer dispatch (a bare Engine::World) has no UI walk to tell.
void Canvas::On_Create() {
  if (auto* pointers = World().Service<Pointer_Dispatch>()) pointers->Add_Canvas(*this);
}

void Canvas::On_Destroy() {
  if (auto* pointers = World().Service<Pointer_Dispatch>()) pointers->Remove_Canvas(*this);
}

float Canvas::Scale_Factor() const { return Scale_Factor(Pointer_Dispatch::Of(World()).Screen_Size()); }

}  // namespace Engine
