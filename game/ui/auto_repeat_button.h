// A button that fires its action once on touch and then again and again while held,
// faster and faster: after Delay_Before_Repeat it repeats every Repeat_Interval, and each
// time Speedup_After seconds have passed the interval is divided by Speedup_Rate. A
// disabled button is drawn grey and translucent and lets touches through. Shortly after a
// button is made, the tutorial hints are asked to show the hold hint over it (they decide
// whether it is still due).
#pragma once

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {
class Image;
}

class Auto_Repeat_Button : public Engine::Component,
                           public Engine::Pointer_Down_Handler,
                           public Engine::Pointer_Up_Handler,
                           public Engine::Tap_Control {
 public:
  Engine::Ref<Engine::Image> _Target_Image;  // falls back to the image on the button's object
  Engine::Color Enabled_Color{1, 1, 1, 1};
  Engine::Color Down_Color{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
  Engine::Color Disabled_Color{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
  float Delay_Before_Repeat = 0.2f;
  float Repeat_Interval_Default = 0.066f;
  float Speedup_After = 1.5f;
  float Speedup_Rate = 2;
  Engine::Listener_List<> Click_Action;  // authored: the calls bound to the button

  Engine::Image* Target_Image();
  bool Enabled() const { return _Enabled; }
  bool Takes_Taps() const override { return _Enabled; }
  // A disabled button also lets go: its repeating stops at once.
  void Set_Enabled(bool enabled);
  bool Button_Down() const { return Button_Down_; }
  float Repeat_Interval() const { return Repeat_Interval_; }

  void On_Pointer_Down(const Engine::Pointer_Event& event) override;
  void On_Pointer_Up(const Engine::Pointer_Event& event) override;
  void On_Create() override;
  void On_Disable() override;
  // Asks the tutorial hints for the hold hint over this button, its words clear of the
  // popup the button is on (done 0.2 s after creation).
  void Show_Hold_Hint();

  static void Describe(Engine::Class_Builder<Auto_Repeat_Button>& c);

 private:
  static constexpr float Hold_Hint_Delay_Seconds = 0.2f;  // seconds after creation

  void Recolour();
  void Let_Go();
  Engine::Routine Repeat_Click();

  float Repeat_Interval_ = 0.066f;
  double Repeat_Start_Time = 0;
  bool Button_Down_ = false;
  bool _Enabled = true;
  Engine::Routine_Id Repeat_Routine;
};
