/*
 * Shapes the output of one generator into numbers, points and rotations, with Range behind the
 * float draws. Each draw advances the shared state, so repeating a run takes the same calls in the
 * same order, not just the same seed.
 */
#include "engine/core/random.h"

#include <cmath>

namespace Engine {

float Random::Range(float min, float max) {
  // Drawn on [0, 1] inclusive so that both ends can come up, as callers rely on.
  double u = static_cast<double>(Engine_()) / static_cast<double>(std::mt19937_64::max());
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Random::Range_Int(int min, int max_exclusive) {
  // Returns without drawing, so an empty range leaves the generator's state unchanged.
  if (max_exclusive <= min) return min;
  std::uniform_int_distribution<int> d(min, max_exclusive - 1);
  return d(Engine_);
}

Vector2 Random::Inside_Unit_Circle() {
  // The area within a radius grows with its square, so the root keeps points from crowding the
  // centre: 0.25 gives radius 0.5, which encloses a quarter of the disc.
  float r = std::sqrt(Value());
  float a = Range(0.0f, 2.0f * Pi);
  return {r * std::cos(a), r * std::sin(a)};
}

Vector3 Random::Inside_Unit_Sphere() {
  for (;;) {
    Vector3 v{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
    // Rejecting the cube's corners keeps the density even, but the number of draws varies.
    if (v.Sqr_Magnitude() <= 1) return v;
  }
}

Quaternion Random::Rotation_Uniform() {
  // Shoemake's method.
  float u1 = Value(), u2 = Range(0, 2 * Pi), u3 = Range(0, 2 * Pi);
  // The squares of a and b add up to 1, which makes the quaternion unit length: u1 = 0.36 gives
  // 0.8 and 0.6.
  float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

}  // namespace Engine
