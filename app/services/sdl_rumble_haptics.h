// Haptics on the desktop: rumble of the game controllers that SDL has connected. A
// machine with no controller feels nothing. The game gives this to Install_Services
// through Services_Setup::Make_Haptics in the windowed game.
#pragma once

#include <SDL_gamecontroller.h>

#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "game/services/haptics.h"

class Sdl_Rumble_Haptics final : public Haptics {
 public:
  // Starts SDL's game-controller subsystem; without it every pulse does nothing.
  Sdl_Rumble_Haptics();
  ~Sdl_Rumble_Haptics() override;
  Sdl_Rumble_Haptics(const Sdl_Rumble_Haptics&) = delete;
  Sdl_Rumble_Haptics& operator=(const Sdl_Rumble_Haptics&) = delete;

  void Light_Impact(const Haptic_Options& options) override;
  // Two pulses, the second stronger; the second waits on the options' host.
  void Success(const Haptic_Options& options) override;

 private:
  // Rumbles the controllers the options name, at the two motors' strengths.
  void Rumble(const Haptic_Options& options, std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds);
  // Closes controllers that went away and opens the ones that came.
  void Refresh_Controllers();
  Engine::Routine Success_Pattern(Haptic_Options options);

  std::vector<SDL_GameController*> Controllers_;
  bool Started_ = false;
};
