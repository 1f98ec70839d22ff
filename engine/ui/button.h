// A UI button: clicks when the pointer goes up over it after going down on it, while
// it is interactable. It gives a small scale punch when pressed. Every click of the player's
// is also told to the world's Button_Clicks, where feedback common to all buttons (the
// game's click sound) listens once instead of on each button. A back button is the one
// that the keyboard's Esc and the gamepad's B press (ui_focus.h): a popup's close, the
// game screen's settings.
#pragma once

#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {

class World;

// The listeners to every player's click on any button of a world; a world service, made on
// first use. Scripted clicks (Button::Click from code) are not told.
struct Button_Clicks {
  Listener_List<> Listeners;

  static Button_Clicks& Of(World& world);
};

class Button : public Component, public Pointer_Down_Handler, public Click_Handler, public Tap_Control {
 public:
  bool Interactable = true;
  Listener_List<> On_Click;              // authored: {"Target": path, "Operation": name}
  Listener_List<> Click_Listeners;       // added by code
  Vector3 Press_Punch{-0.1f, -0.1f, 0};  // scale punch when pressed; zero for none
  float Press_Punch_Seconds = 0.2f;
  float Pressed_Shade = 0.78f;  // the button and what it holds are drawn this much darker while held
  bool Back_Button = false;     // Esc and the gamepad's B press it when it can take a tap

  // Interactable, live, and allowed by every canvas group above.
  bool Is_Interactable() const;
  bool Takes_Taps() const override { return Is_Interactable(); }
  // Calls On_Click, then Click_Listeners, when interactable (scripted clicks use it too).
  void Click();

  // Starts the press punch.
  void On_Pointer_Down(const Pointer_Event& event) override;
  // Clicks, then tells the world's Button_Clicks.
  void On_Pointer_Click(const Pointer_Event& event) override;
  // Settles a running punch, so a hidden button keeps its resting scale.
  void On_Disable() override;
  // Whether the pointer went down on it (or on what it holds) and is still held, while it
  // is interactable: the pressed look.
  bool Is_Pressed() const;

  static void Describe(Class_Builder<Button>& c) {
    c.Field("Interactable", &Button::Interactable)
        .Field("On_Click", &Button::On_Click)
        .Field("Press_Punch", &Button::Press_Punch)
        .Field("Press_Punch_Seconds", &Button::Press_Punch_Seconds)
        .Old_Name("Press_Punch_Duration")
        .Field("Pressed_Shade", &Button::Pressed_Shade)
        .Field("Back_Button", &Button::Back_Button)
        .Operation<&Button::Click>("Click");
  }

 private:
  Tween Press_Tween_;
};

}  // namespace Engine
