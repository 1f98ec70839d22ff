// The devices of a scripted windowed run (app/input_script.h): its window events and
// keys are queued on SDL's event queue as the window system's own would be, with the
// game's window's id; its pad buttons are pressed on a virtual gamepad, attached at the
// first, which SDL reports as it would a real pad (SDL_CONTROLLERDEVICEADDED, then its
// button events). So the game handles them by the same code as the player's.
#pragma once

#include <SDL.h>

#include "app/input_script.h"
#include "engine/core/log.h"

class Scripted_Devices {
 public:
  Scripted_Devices(SDL_Window* window, Engine::Log& log) : Window_(window), Log_(log) {}
  ~Scripted_Devices();
  Scripted_Devices(const Scripted_Devices&) = delete;
  Scripted_Devices& operator=(const Scripted_Devices&) = delete;

  // Handlers for an Input_Player; they refer to this object.
  Input_Devices Devices();

 private:
  void Queue_Window_Event(e_Window_Change change);
  void Press(const Input_Event& event);
  // The virtual pad, attached and opened at the first call; null when SDL refused it.
  SDL_GameController* Pad();

  SDL_Window* Window_;
  Engine::Log& Log_;
  SDL_GameController* Pad_ = nullptr;
  bool Pad_Tried_ = false;
};
