/*
 * Turns pointer events into a repeating click. A press sets Button_Down_, fires Click_Action and
 * starts the Repeat_Click routine, which goes on while that flag holds; a release,
 * Set_Enabled(false) or On_Disable clears it. _Enabled and Button_Down_ together decide the
 * image's colour, so a change to either is followed by Recolour. Apart from this, a delayed call
 * after creation hands the tutorial hints the button's centre and the rectangle of its popup.
 */
#include "game/ui/auto_repeat_button.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"
#include "game/services/kelvar.h"
#include "game/ui/tutorial_elements.h"
#include "game/util/kelvar_utils.h"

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

namespace {
// The screen rectangle of the popup `button` is on: its outermost ancestor below the
// canvas (or the button itself) that does not fill the screen.
Engine::Rect Popup_Rect(const Engine::Scene_Object& button, Engine::Vector2 screen) {
  const Engine::Rect whole{{0, 0}, screen};
  // Half a unit of slack on each side absorbs rounding: on a screen 1080 wide, a frame from 0.3 to
  // 1079.8 still counts as filling it.
  auto fills_screen = [&](const Engine::Rect& r) {
    return r.Min.x <= whole.Min.x + 0.5f && r.Min.y <= whole.Min.y + 0.5f && r.Max.x >= whole.Max.x - 0.5f &&
           r.Max.y >= whole.Max.y - 0.5f;
  };
  Engine::Rect popup = Engine::Ui_Frame::Of(button, screen).Screen_Rect();
  // Each later match overwrites the one before, so the outermost wins. When every ancestor fills
  // the screen, the button's own rectangle stays.
  for (const Engine::Scene_Object* o = button.Parent(); o && !o->Get_Component<Engine::Canvas>(); o = o->Parent())
    if (const Engine::Rect r = Engine::Ui_Frame::Of(*o, screen).Screen_Rect(); !fills_screen(r)) popup = r;
  return popup;
}
}  // namespace

void Auto_Repeat_Button::On_Create() {
  Kelvar::Start_Lasting_Routine(
      Kelvar_Utils::Call_After(Hold_Hint_Delay_Seconds, Engine::Bind<&Auto_Repeat_Button::Show_Hold_Hint>(this)));
}

void Auto_Repeat_Button::Show_Hold_Hint() {
  // The game's one set of hints (the UI control's, game/shell).
  const std::vector<::Tutorial_Elements*>& all_hints = World().All<::Tutorial_Elements>();
  ::Tutorial_Elements* hints = all_hints.empty() ? nullptr : all_hints.front();
  if (!hints) return;
  const Engine::Vector2 screen = Engine::Pointer_Dispatch::Of(World()).Screen_Size();
  const Engine::Vector2 centre = Engine::Ui_Frame::Of(Object(), screen).Screen_Rect().Center();
  hints->Show_Hold_To_Auto_Tap({centre.x, centre.y, 0}, Popup_Rect(Object(), screen));
}

// An authored image wins. Otherwise the lookup is repeated on each call until an image is found,
// so callers must be ready for null.
Engine::Image* Auto_Repeat_Button::Target_Image() {
  if (!_Target_Image.Get()) _Target_Image = Object().Get_Component<Engine::Image>();
  return _Target_Image.Get();
}

// Enabling a button that is already enabled leaves a running hold alone; the station popups rely
// on this, as they call it after each add. A hold ended by disabling does not resume: it takes a
// new press.
void Auto_Repeat_Button::Set_Enabled(bool enabled) {
  _Enabled = enabled;
  if (!enabled) Let_Go();
  Recolour();
}

void Auto_Repeat_Button::Recolour() {
  Engine::Image* image = Target_Image();
  if (!image) return;
  image->Raycast_Target = _Enabled;
  // Disabled is tested first, so it wins over a press.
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

// Clears the flag that Repeat_Click's loop tests, and recolours so that the button does not come
// back drawn as held.
void Auto_Repeat_Button::On_Disable() {
  Button_Down_ = false;
  Recolour();
}

// With the defaults the first repeat comes 0.2 s after the press and the next ones every 0.066 s.
// Once more than 1.5 s have passed the interval becomes 0.033 s, and after another such span
// 0.0165 s. It is reset here, so speed gained in one hold does not carry over to the next.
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
