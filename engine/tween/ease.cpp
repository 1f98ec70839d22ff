#include "engine/tween/ease.h"

namespace Engine {

namespace {
// How far Out_Back reaches past the end (the customary 1.70158 gives a 10% overshoot).
constexpr float Back_Overshoot = 1.70158f;
}  // namespace

float Evaluate_Ease(e_Ease ease, float t) {
  float u = t - 1.0f;
  switch (ease) {
    case e_Ease::Linear: return t;
    case e_Ease::Out_Cubic: return 1.0f + u * u * u;
    case e_Ease::Out_Back: return 1.0f + (Back_Overshoot + 1.0f) * u * u * u + Back_Overshoot * u * u;
    case e_Ease::Default:
    case e_Ease::Out_Quad: break;
  }
  return 1.0f - u * u;
}

}  // namespace Engine
