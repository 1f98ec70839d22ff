// The invisible floating joystick: the finger's first touch is the centre, dragging
// gives a direction, a small dead zone gives nothing, and beyond the radius the centre
// follows the finger so that turning back responds at once.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "game/player/input_listeners.h"

class Joystick_Control : public Engine::Component,
                         public Pointer_Down_Listener,
                         public Pointer_Up_Listener,
                         public Drag_Listener {
 public:
  Engine::Vector2 Down_Pos;     // the centre, pixels
  Engine::Vector2 Pointer_Pos;  // the finger, accumulated from the drags
  float Dead_Zone = 20;         // dead-zone radius, pixels
  float Joystick_Scale = 100;   // radius and divisor of the sent vector, pixels
  Engine::Vector2 Prev_Vector;  // the last Vector sent
  Engine::Listener_List<Engine::Vector2> Joystick_Listeners;

  // The current filtered offset of the finger from the centre, pixels.
  Engine::Vector2 Vector() const { return Vector_; }

  // Appends, with no duplicate check.
  void Add_Joystick_Listener(Joystick_Listener* listener);
  // Removes the first occurrence.
  void Remove_Joystick_Listener(Joystick_Listener* listener);

  void On_Pointer_Down(Engine::Vector2 pos) override;
  void On_Drag(Engine::Vector2 delta) override;
  void On_Pointer_Up(Engine::Vector2 pos) override;
  // Shifts the centre by cur_vec - nor_vec.
  void Move_Joystick_Center(Engine::Vector2 cur_vec, Engine::Vector2 nor_vec);
  // Clears the dead zone and clamps to the radius, dragging the centre along.
  Engine::Vector2 Apply_Filter(Engine::Vector2 vec);

  static void Describe(Engine::Class_Builder<Joystick_Control>& c) {
    c.Field("Dead_Zone", &Joystick_Control::Dead_Zone).Field("Joystick_Scale", &Joystick_Control::Joystick_Scale);
  }

 private:
  void Send_Joystick_Event();
  Engine::Vector2 Vector_;
};
