/*
 * A press sets the centre, each drag moves the finger and filters its offset into Vector_, and a
 * release sets it to zero; drag and release then report through Send_Joystick_Event. A press alone
 * sends nothing.
 */
#include "game/player/joystick_control.h"

namespace {
auto Joystick_Callback(Joystick_Listener* l) { return Engine::Bind<&Joystick_Listener::On_Joystick>(l); }

// Two vectors closer than this (squared) count as equal: the float value of 0.00001².
constexpr float Same_Vector_Sqr_Distance = 9.9999994e-11f;
}  // namespace

void Joystick_Control::Add_Joystick_Listener(Joystick_Listener* l) {
  Joystick_Listeners.push_back(Joystick_Callback(l));
}

void Joystick_Control::Remove_Joystick_Listener(Joystick_Listener* l) {
  Engine::Remove_Listener(Joystick_Listeners, Joystick_Callback(l));
}

void Joystick_Control::On_Pointer_Down(Engine::Vector2 pos) {
  Down_Pos = pos;
  Pointer_Pos = pos;
}

void Joystick_Control::On_Drag(Engine::Vector2 delta) {
  Pointer_Pos += delta;
  Vector_ = Apply_Filter(Pointer_Pos - Down_Pos);
  Send_Joystick_Event();
}

void Joystick_Control::On_Pointer_Up(Engine::Vector2) {
  Vector_ = {};
  Send_Joystick_Event();
}

void Joystick_Control::Move_Joystick_Center(Engine::Vector2 cur_vec, Engine::Vector2 nor_vec) {
  Down_Pos += cur_vec - nor_vec;
}

Engine::Vector2 Joystick_Control::Apply_Filter(Engine::Vector2 vec) {
  float s = vec.Sqr_Magnitude();
  if (s < Dead_Zone * Dead_Zone) return {};
  if (s > Joystick_Scale * Joystick_Scale) {
    Engine::Vector2 clamped = vec.Normalized() * Joystick_Scale;
    // With a radius of 100 and the finger 150 to the right, the centre moves 50 right; dragging
    // back by 10 then gives 90 at once.
    Move_Joystick_Center(vec, clamped);
    return clamped;
  }
  return vec;
}

void Joystick_Control::Send_Joystick_Event() {
  // The comparison is with the last vector sent, so repeated zeros inside the dead zone stay quiet
  // while tiny changes add up until they are sent.
  if ((Vector_ - Prev_Vector).Sqr_Magnitude() < Same_Vector_Sqr_Distance) return;
  Prev_Vector = Vector_;
  Engine::Invoke_Listeners(Joystick_Listeners, Vector_ / Joystick_Scale);
}
