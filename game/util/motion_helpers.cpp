#include "game/util/motion_helpers.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {
// The one motion of the bob, the pulse and the shakes: a value swung around its start,
// start + amount * sin(t * speed) per axis, at the world's time.
Engine::Vector3 Swung(const Engine::Component& c, Engine::Vector3 start, Engine::Vector3 amount, float speed) {
  const float s = static_cast<float>(std::sin(c.World().Time() * static_cast<double>(speed)));
  return start + Engine::Vector3{amount.x * s, amount.y * s, amount.z * s};
}
}  // namespace

void Animate_PosY::On_Start() { Base_Pos = Transform().Local_Position(); }

void Animate_PosY::On_Update(float) {
  Transform().Set_Local_Position(Swung(*this, Base_Pos, {0, 0, Animate_Amount}, Animate_Speed));
}

void Animate_Scale::On_Start() { Base_Scale = Transform().Local_Scale(); }

void Animate_Scale::On_Update(float) {
  Transform().Set_Local_Scale(
      Swung(*this, Base_Scale, {Animate_Amount, Animate_Amount, Animate_Amount}, Animate_Speed));
}

void Object_Position_Shaker::On_Start() { Base_Position = Transform().Local_Position(); }

void Object_Position_Shaker::On_Update(float) {
  Transform().Set_Local_Position(Swung(*this, Base_Position, Animate_Amount, Animate_Speed));
}

void Object_Rotate_Shaker::On_Start() {
  Base_Rotation = Transform().Local_Euler_Angles();
  Started_ = true;
}

void Object_Rotate_Shaker::On_Update(float) {
  Transform().Set_Local_Euler_Angles(Swung(*this, Base_Rotation, Animate_Amount, Animate_Speed));
}

void Object_Rotate_Shaker::On_Disable() {
  // Before the first frame there is no start to return to.
  if (Started_) Transform().Set_Local_Euler_Angles(Base_Rotation);
}

void Object_Rotator::On_Update(float dt) {
  // Scaling by the frame time keeps the rate steady: 90 degrees per second over a 0.02 s frame
  // adds 1.8.
  Transform().Set_Local_Euler_Angles(Transform().Local_Euler_Angles() + Rotation * dt);
}
