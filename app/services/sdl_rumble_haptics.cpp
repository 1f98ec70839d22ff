/*
 * Plays short vibration pulses on game controllers through SDL. Both effects go through Rumble,
 * which first brings the list of open controllers up to date and then pulses those that match the
 * options. Controllers_ owns its handles: they are opened and closed in Refresh_Controllers, and
 * the rest are closed in the destructor.
 */
#include "app/services/sdl_rumble_haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/component.h"

namespace {

// Strengths (0..65535) and lengths of the pulses, tuned by feel on common pads.
constexpr std::uint16_t Light_Low = 0x2000, Light_High = 0x5000;
constexpr std::uint32_t Light_Milliseconds = 30;
constexpr std::uint16_t Success_Low = 0x4000, Success_High = 0x9000;
constexpr std::uint32_t Success_First_Milliseconds = 50, Success_Second_Milliseconds = 120;
constexpr float Success_Gap_Seconds = 0.1f;

// The instance id stays with a device while it is connected, whereas device indices shift as
// others come and go.
SDL_JoystickID Instance_Of(SDL_GameController* controller) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

}  // namespace

Sdl_Rumble_Haptics::Sdl_Rumble_Haptics() : Started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

Sdl_Rumble_Haptics::~Sdl_Rumble_Haptics() {
  // Handles are closed before the subsystem that serves them shuts down.
  for (SDL_GameController* controller : Controllers_) SDL_GameControllerClose(controller);
  if (Started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Sdl_Rumble_Haptics::Light_Impact(const Haptic_Options& options) {
  Rumble(options, Light_Low, Light_High, Light_Milliseconds);
}

void Sdl_Rumble_Haptics::Success(const Haptic_Options& options) {
  // The first pulse has half strength, 0x2000 and 0x4800, so the second feels like a rise.
  Rumble(options, Success_Low / 2, Success_High / 2, Success_First_Milliseconds);
  // Without a host there is nothing to run the routine, and only the first pulse plays.
  if (Engine::Component* host = options.Host.Get()) host->Start_Routine(Success_Pattern(options));
}

// The options are taken by value because the routine resumes after Success has returned, when a
// reference could dangle. The 0.1 second wait outlasts the 50 millisecond first pulse, leaving a
// pause of about 50.
Engine::Routine Sdl_Rumble_Haptics::Success_Pattern(Haptic_Options options) {
  co_await Engine::Wait_Seconds(Success_Gap_Seconds);
  Rumble(options, Success_Low, Success_High, Success_Second_Milliseconds);
}

void Sdl_Rumble_Haptics::Rumble(const Haptic_Options& options, std::uint16_t low, std::uint16_t high,
                                std::uint32_t milliseconds) {
  if (!Started_ || !options.Rumble_Game_Controllers) return;
  Refresh_Controllers();
  // A negative Controller_Id means every open controller.
  for (SDL_GameController* controller : Controllers_)
    if (options.Controller_Id < 0 || Instance_Of(controller) == options.Controller_Id)
      SDL_GameControllerRumble(controller, low, high, milliseconds);
}

void Sdl_Rumble_Haptics::Refresh_Controllers() {
  // The handle is closed just before its entry is erased, so no detached controller is left open
  // or listed.
  std::erase_if(Controllers_, [](SDL_GameController* controller) {
    if (SDL_GameControllerGetAttached(controller)) return false;
    SDL_GameControllerClose(controller);
    return true;
  });
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    // Comparing ids keeps a controller that is already open from being listed, and later closed,
    // twice.
    const bool open = std::any_of(Controllers_.begin(), Controllers_.end(),
                                  [id](SDL_GameController* controller) { return Instance_Of(controller) == id; });
    if (!open)
      if (SDL_GameController* controller = SDL_GameControllerOpen(index)) Controllers_.push_back(controller);
  }
}
