/*
 * Moves nodes by a sine of the world's time. Each swinging helper stores its starting pose in the
 * first-frame hook and writes that pose plus an offset every frame, so offsets do not pile up, and
 * helpers of equal speed swing in phase. Object_Rotator keeps no base and adds to the current
 * angles.
 */
#include "game/util/motion_helpers.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {
// The swing of a helper at the world's time: sin(t * speed).
float Swing(const Engine::Component& c, float speed) {
  // The product stays in double, and only the sine, within -1 to 1, is narrowed to float.
  return static_cast<float>(std::sin(c.World().Time() * static_cast<double>(speed)));
}

Engine::Vector3 Per_Axis(Engine::Vector3 amount, float s) { return {amount.x * s, amount.y * s, amount.z * s}; }
}  // namespace

void Animate_PosY::On_Start() { Base_Pos = Transform().Local_Position(); }

void Animate_PosY::On_Update(float) {
  // With speed 3 and amount 0.25, at t = 0.5 the sine of 1.5 is about 0.997, so z gains about
  // 0.249.
  Transform().Set_Local_Position(Base_Pos + Engine::Vector3{0, 0, Animate_Amount * Swing(*this, Animate_Speed)});
}

void Animate_Scale::On_Start() { Base_Scale = Transform().Local_Scale(); }

void Animate_Scale::On_Update(float) {
  float s = Animate_Amount * Swing(*this, Animate_Speed);
  Transform().Set_Local_Scale(Base_Scale + Engine::Vector3{s, s, s});
}

void Object_Position_Shaker::On_Start() { Base_Position = Transform().Local_Position(); }

void Object_Position_Shaker::On_Update(float) {
  Transform().Set_Local_Position(Base_Position + Per_Axis(Animate_Amount, Swing(*this, Animate_Speed)));
}

void Object_Rotate_Shaker::On_Start() {
  Base_Rotation = Transform().Local_Euler_Angles();
  Started_ = true;
}

void Object_Rotate_Shaker::On_Update(float) {
  Transform().Set_Local_Euler_Angles(Base_Rotation + Per_Axis(Animate_Amount, Swing(*this, Animate_Speed)));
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
