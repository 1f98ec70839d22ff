// Haptics: the short vibrations the game plays on touch devices and game controllers,
// behind a small interface. The app installs its device's haptics as a world service;
// tests install Recording_Haptics. With none installed, the game feels nothing.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

// How a pulse is played.
struct Haptic_Options {
  bool Fallback_Vibration = false;      // buzz plainly where the device has no haptics
  bool Rumble_Game_Controllers = true;  // also rumble connected game controllers
  Engine::Ref<Engine::Component> Host;  // runs the timing of patterns (its routines)
  int Controller_Id = -1;               // the controller to rumble, -1 for every one
};

class Haptics {
 public:
  virtual ~Haptics() = default;
  // One short, light impact.
  virtual void Light_Impact(const Haptic_Options& options) = 0;
  // The pattern that celebrates a success.
  virtual void Success(const Haptic_Options& options) = 0;
};

// Haptics that only record what was asked, for tests.
class Recording_Haptics final : public Haptics {
 public:
  enum class e_Pulse { Light_Impact, Success };

  // One recorded request.
  struct Pulse {
    e_Pulse Kind;
    Haptic_Options Options;
    double Time;  // game time of the request
  };

  explicit Recording_Haptics(const Engine::World& world) : World_(world) {}

  void Light_Impact(const Haptic_Options& options) override;
  void Success(const Haptic_Options& options) override;

  // Every request so far, oldest first.
  const std::vector<Pulse>& Pulses() const { return Pulses_; }

 private:
  const Engine::World& World_;
  std::vector<Pulse> Pulses_;
};
