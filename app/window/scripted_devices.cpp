#include "app/window/scripted_devices.h"

#include <string>

Scripted_Devices::~Scripted_Devices() {
  // SDL_Quit detaches the virtual pad itself.
  if (Pad_) SDL_GameControllerClose(Pad_);
}

Input_Devices Scripted_Devices::Devices() {
  return {.Window = [this](e_Window_Change change) { Queue_Window_Event(change); },
          .Press = [this](const Input_Event& event) { Press(event); }};
}

void Scripted_Devices::Queue_Window_Event(e_Window_Change change) {
  // In the order of e_Window_Change.
  static constexpr SDL_WindowEventID Events[] = {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                                                 SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED};
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.timestamp = SDL_GetTicks();
  event.window.windowID = SDL_GetWindowID(Window_);
  event.window.event = static_cast<Uint8>(Events[static_cast<int>(change)]);
  SDL_PushEvent(&event);
}

void Scripted_Devices::Press(const Input_Event& event) {
  if (event.Kind == e_Input_Kind::Key) {
    SDL_Event key = Scripted_Key_Event(event, SDL_GetWindowID(Window_));
    SDL_PushEvent(&key);
    return;
  }
  // SDL reports the press at its next look at the pads, with the next events.
  if (SDL_GameController* pad = Pad())
    SDL_JoystickSetVirtualButton(SDL_GameControllerGetJoystick(pad), event.Button,
                                 event.Pressed ? SDL_PRESSED : SDL_RELEASED);
}

SDL_GameController* Scripted_Devices::Pad() {
  if (Pad_Tried_) return Pad_;
  Pad_Tried_ = true;
  // A game controller whose buttons and axes are SDL's own, in SDL's order.
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "Kelvar scripted pad";
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  if (index >= 0) Pad_ = SDL_GameControllerOpen(index);
  if (!Pad_) Log_.Warning(std::string("Scripted pad event: no virtual pad can be had: ") + SDL_GetError());
  return Pad_;
}
