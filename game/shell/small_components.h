// Small components of the screens: the confetti burst, a button that acts on touch-down,
// and the settings button.
#pragma once

#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {
class Particle_System;
}

// Plays the confetti particles from the start.
class Confetti_Control : public Engine::Component {
 public:
  Engine::Ref<Engine::Particle_System> Confetti_Particles;

  void Play_Confetti();

  static void Describe(Engine::Class_Builder<Confetti_Control>& c);
};

// Invokes its callbacks the moment a pointer goes down on it, without waiting for the
// release as an ordinary button does; like every button, it tells Engine::Button_Clicks.
class Tap_Button : public Engine::Component, public Engine::Pointer_Down_Handler, public Engine::Tap_Control {
 public:
  std::vector<Engine::Callback<>> Button_Event;

  void On_Pointer_Down(const Engine::Pointer_Event& event) override;
  bool Takes_Taps() const override { return true; }

  static void Describe(Engine::Class_Builder<Tap_Button>& c) { c.Field("Button_Event", &Tap_Button::Button_Event); }
};

// Opens the publisher's settings panel (the game's own settings popup on desktop).
class Settings_Button : public Engine::Component {
 public:
  void Settings_Button_Clicked();

  static void Describe(Engine::Class_Builder<Settings_Button>& c) {
    c.Operation<&Settings_Button::Settings_Button_Clicked>("Settings_Button_Clicked");
  }
};
