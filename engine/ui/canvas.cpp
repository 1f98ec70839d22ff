#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/pointer_dispatch.h"

namespace Engine {

float Canvas::Scale_Factor(Vector2 screen) const {
  Vector2 reference = Reference_Resolution;
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  if (Fit_Reference) return std::min(screen.x / reference.x, screen.y / reference.y);
  float log_width = std::log(screen.x / reference.x), log_height = std::log(screen.y / reference.y);
  return std::exp(Lerp(log_width, log_height, Clamp01(Match_Width_Or_Height)));
}

void Canvas::On_Create() { Pointer_Dispatch::Of(World()).Add_Canvas(*this); }

void Canvas::On_Destroy() { Pointer_Dispatch::Of(World()).Remove_Canvas(*this); }

float Canvas::Scale_Factor() const { return Scale_Factor(Pointer_Dispatch::Of(World()).Screen_Size()); }

}  // namespace Engine
