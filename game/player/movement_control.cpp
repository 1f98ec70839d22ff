#include "game/player/movement_control.h"

#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "game/player/character_control.h"

namespace {
// Below this squared length a vector counts as zero.
constexpr float Zero_Sqr_Length = 1e-10f;
// Extra downward acceleration on every physics step, units a second squared, so the
// player sticks to slopes instead of floating off them.
constexpr float Extra_Gravity = 15;
}  // namespace

void Movement_Control::Describe(Engine::Class_Builder<Movement_Control>& c) {
  c.Field("_Move_Speed", &Movement_Control::_Move_Speed);
}

void Movement_Control::On_Create() {
  Rigid_Body = Object().Get_Component<Engine::Rigid_Body>();
  Character_Control = Object().Get_Component<::Character_Control>();
}

void Movement_Control::Set_Movement_Vector(Engine::Vector2 v) {
  float m = v.Magnitude();
  // Beyond half deflection the input is normalised; up to it, doubled, so the speed
  // rises linearly over the first half of the stick's travel.
  float s = m > 0.5f ? 1.0f / m : 2.0f;
  Movement_Vector.x = s * v.x;
  Movement_Vector.z = s * v.y;
  Update_Rotation();
  if (::Character_Control* character = Character_Control.Get())
    character->Set_Movement_Vector(Movement_Vector * Move_Speed() * 0.2f);
  if (Movement_Vector.Sqr_Magnitude() < Zero_Sqr_Length)
    if (Engine::Rigid_Body* body = Rigid_Body.Get()) body->Set_Velocity({0, 0, 0});
}

void Movement_Control::Update_Rotation() {
  if (Movement_Vector.Sqr_Magnitude() < Zero_Sqr_Length) return;
  if (Engine::Rigid_Body* body = Rigid_Body.Get())
    body->Move_Rotation(Engine::Quaternion::Look_Rotation(Movement_Vector, Engine::Vector3::Up()));
}

void Movement_Control::Apply_Movement_Force() {
  Engine::Rigid_Body* body = Rigid_Body.Get();
  if (!body) return;
  float vertical = body->Velocity().y - Extra_Gravity * World().Fixed_Delta_Time();
  body->Set_Velocity({Movement_Vector.x * Move_Speed(), vertical, Movement_Vector.z * Move_Speed()});
}
