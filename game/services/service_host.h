// The service host: a component on an object of the world's own "Services" scene, made
// on first use, that runs the routines of the outside services (advertisement outcomes,
// haptic patterns, sponsor cards). Services are not scene objects, yet their callbacks
// must arrive on the main thread in the routine stage of a later frame; the host gives
// them an owner that no level load or unload touches.
#pragma once

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

class Service_Host : public Engine::Component {
 public:
  // Name of the scene that holds the host (and the desktop advertisement cards).
  static constexpr const char* Scene_Name = "Services";

  // The world's host, made with its scene when there is none yet.
  static Service_Host& Of(Engine::World& world);

  // Calls `callback(value)` in the routine stage of the next frame.
  void Call_Next_Frame(Engine::Callback<bool> callback, bool value);

 private:
  static Engine::Routine Call_Later(Engine::Callback<bool> callback, bool value);
};
