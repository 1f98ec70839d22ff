#include "game/ui/auto_repeat_button.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

void Auto_Repeat_Button::Describe(Engine::Class_Builder<Auto_Repeat_Button>& c) {
  c.Field("Target_Image", &Auto_Repeat_Button::_Target_Image)
      .Field("Enabled_Color", &Auto_Repeat_Button::Enabled_Color)
      .Field("Down_Color", &Auto_Repeat_Button::Down_Color)
      .Field("Disabled_Color", &Auto_Repeat_Button::Disabled_Color)
      .Field("Delay_Before_Repeat", &Auto_Repeat_Button::Delay_Before_Repeat)
      .Field("Repeat_Interval_Default", &Auto_Repeat_Button::Repeat_Interval_Default)
      .Field("Speedup_After", &Auto_Repeat_Button::Speedup_After)
      .Field("Speedup_Rate", &Auto_Repeat_Button::Speedup_Rate)
      .Field("Click_Action", &Auto_Repeat_Button::Click_Action);
}

Engine::Image* Auto_Repeat_Button::Target_Image() {
  if (!_Target_Image.Get()) _Target_Image = Object().Get_Component<Engine::Image>();
  return _Target_Image.Get();
}

void Auto_Repeat_Button::Set_Enabled(bool enabled) {
  _Enabled = enabled;
  if (!enabled) Let_Go();
  Recolour();
}

void Auto_Repeat_Button::Recolour() {
  Engine::Image* image = Target_Image();
  if (!image) return;
  image->Raycast_Target = _Enabled;
  image->Color = !_Enabled ? Disabled_Color : Button_Down_ ? Down_Color : Enabled_Color;
}

void Auto_Repeat_Button::Let_Go() {
  Button_Down_ = false;
  Stop_Routine(Repeat_Routine);
  Repeat_Routine = {};
}

void Auto_Repeat_Button::On_Pointer_Down(const Engine::Pointer_Event&) {
  if (!_Enabled) return;
  Button_Down_ = true;
  Recolour();
  Engine::Invoke_Listeners(Click_Action);
  // The action may have disabled the button (the last affordable add): no repeating then.
  if (Button_Down_) Repeat_Routine = Start_Routine(Repeat_Click());
}

void Auto_Repeat_Button::On_Pointer_Up(const Engine::Pointer_Event&) {
  Let_Go();
  Recolour();
}

void Auto_Repeat_Button::On_Disable() {
  Button_Down_ = false;
  Recolour();
}

Engine::Routine Auto_Repeat_Button::Repeat_Click() {
  co_await Engine::Wait_Seconds(Delay_Before_Repeat);
  Repeat_Interval_ = Repeat_Interval_Default;
  Repeat_Start_Time = World().Time();
  while (Button_Down_) {
    Engine::Invoke_Listeners(Click_Action);
    co_await Engine::Wait_Seconds(Repeat_Interval_);
    if (World().Time() > Repeat_Start_Time + Speedup_After) {
      Repeat_Start_Time = World().Time();
      Repeat_Interval_ /= Speedup_Rate;
    }
  }
}
