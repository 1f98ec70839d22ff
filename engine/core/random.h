// The one seedable random generator of a world, so a headless run can be repeated.
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace Engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : Engine_(seed) {}
  void Seed(uint64_t seed) { Engine_.seed(seed); }

  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform integer in [min, max_exclusive); min when the range is empty.
  int Range_Int(int min, int max_exclusive);
  // Uniform in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  // A uniform point inside the unit disc.
  Vector2 Inside_Unit_Circle();
  // A uniform point inside the unit ball.
  Vector3 Inside_Unit_Sphere();
  // A uniformly distributed rotation.
  Quaternion Rotation_Uniform();

 private:
  std::mt19937_64 Engine_;
};

}  // namespace Engine
