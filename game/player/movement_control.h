// Turns the joystick's vector into movement in the world's horizontal plane: faces the
// body along it and sets the body's velocity on every physics step.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace Engine {
class Rigid_Body;
}
class Character_Control;

class Movement_Control : public Engine::Component {
 public:
  Engine::Ref<Engine::Rigid_Body> Rigid_Body;          // the player's body, same object
  Engine::Ref<::Character_Control> Character_Control;  // same object
  Engine::Vector3 Movement_Vector;                     // direction × strength, length 0..1, y 0
  float _Move_Speed = 6;                               // units a second at full input
  float Move_Speed_Powerup_Multiplier = 1;             // set by the running boots

  float Move_Speed() const { return _Move_Speed * Move_Speed_Powerup_Multiplier; }

  void On_Create() override;
  // The joystick's vector: x becomes world x, y becomes world z.
  void Set_Movement_Vector(Engine::Vector2 vector);
  void Update_Movement_Control() {}
  void Fixed_Update_Movement_Control() { Apply_Movement_Force(); }
  void Activate_Speed_Powerup(float multiplier) { Move_Speed_Powerup_Multiplier = multiplier; }
  void Deactivate_Speed_Powerup() { Move_Speed_Powerup_Multiplier = 1; }

  static void Describe(Engine::Class_Builder<Movement_Control>& c);

 private:
  void Update_Rotation();
  void Apply_Movement_Force();
};
