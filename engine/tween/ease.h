// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the
// share of the change applied at that moment.
#pragma once

namespace Engine {

enum class e_Ease {
  Default,  // what a tween gets when none is chosen: Out_Quad
  Linear,
  Out_Quad,
  Out_Cubic,
  Out_Back,  // passes the end value by about 10% and settles back on it
};

// The eased share for progress `t` in [0, 1]; 0 at 0 and exactly 1 at 1.
float Evaluate_Ease(e_Ease ease, float t);

}  // namespace Engine
