// The input file of a scripted run: one event a line,
//   <seconds> down <x> <y>      pointer goes down at screen pixels (x right, y up)
//   <seconds> drag <dx> <dy>    pointer moves by a delta
//   <seconds> up <x> <y>        pointer goes up
//   <seconds> click <path>      the button at a UI object path is clicked
//   <seconds> hit <path>        debug: one tool hit on the entity at an object path
//                               (game/face/scripted_hit.h)
//   <seconds> window <change>   the window is minimised or restored, or loses or gains
//                               the focus: minimise, restore, focus-out, focus-in
//   <seconds> key <name> down|up   a key goes down or up; <name> is SDL's name of the key
//                               in any case (SDL_GetScancodeFromName): W, a, F11, Up,
//                               Space, Return, Escape, Tab, and with its spaces, Left Shift
//   <seconds> pad <button> down|up a gamepad button goes down or up; <button> is SDL's
//                               game controller name in any case: a, b, x, y, back, start,
//                               guide, leftstick, rightstick, leftshoulder, rightshoulder,
//                               dpup, dpdown, dpleft, dpright (also misc1, paddle1..4, touchpad)
// Blank lines and lines starting with '#' are ignored.
//
// Keys and pad buttons reach the game as SDL's own events would: in a window through
// SDL's event queue (keys of the game's window, the buttons of a virtual pad); headless
// straight to the same pointer input (app/window/pointer_input.h) that the window's loop
// hands its events to.
//
// Times are seconds of the run: game time, and while the windowed game is paused (the
// player away from the window) the time away too, so that a scripted return comes.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

enum class e_Input_Kind { Down, Drag, Up, Click, Hit, Window, Key, Pad };

// What a scripted window event does to the window.
enum class e_Window_Change { Minimise, Restore, Focus_Out, Focus_In };

struct Input_Event {
  double Time = 0;  // seconds of the run at which it happens
  e_Input_Kind Kind = e_Input_Kind::Down;
  Engine::Vector2 Value;                                            // position (down, up) or delta (drag), pixels
  std::string Path;                                                 // object path (click)
  e_Window_Change Window = e_Window_Change::Focus_Out;              // (window)
  SDL_Scancode Key = SDL_SCANCODE_UNKNOWN;                          // (key) the key, by its place on the keyboard
  SDL_Keycode Key_Code = SDLK_UNKNOWN;                              // (key) what the key of that name means
  SDL_GameControllerButton Button = SDL_CONTROLLER_BUTTON_INVALID;  // (pad)
  bool Pressed = false;                                             // (key, pad) down; false: up
};

// A scripted key event as SDL reports a real one, for the window `window_id` (0: none).
SDL_Event Scripted_Key_Event(const Input_Event& key, Uint32 window_id);
// A scripted pad button event as SDL reports a real one, of the pad `pad`.
SDL_Event Scripted_Pad_Event(const Input_Event& pad_button, SDL_JoystickID pad);

// Parses a whole script; on a malformed line returns false with "line N: reason".
bool Parse_Input_Script(std::string_view text, std::vector<Input_Event>& events, std::string& error);
// The largest script file read: an hour of play at one event a frame takes about 4 MiB.
inline constexpr std::size_t Max_Input_Script_Bytes = std::size_t{64} << 20;

// Reads and parses a script file of at most Max_Input_Script_Bytes; a directory or a
// larger file (a device that never ends) is refused with a reason.
bool Read_Input_Script(const std::string& file, std::vector<Input_Event>& events, std::string& error);

// Where a script's window, key and pad events go; the pointer's go to the world.
struct Input_Devices {
  // Window events; without a handler (a headless run) they are logged and skipped.
  std::function<void(e_Window_Change)> Window;
  // Key and pad events; without a handler they are dropped.
  std::function<void(const Input_Event&)> Press;
};

// Feeds the events of a script to a world and its devices as their times come.
class Input_Player {
 public:
  explicit Input_Player(std::vector<Input_Event> events, Input_Devices devices = {})
      : Events_(std::move(events)), Devices_(std::move(devices)) {}
  // Delivers every event whose time is at or before `time` and not yet delivered.
  void Deliver_Until(double time, Engine::World& world);
  bool Done() const { return Next_ >= Events_.size(); }

 private:
  std::vector<Input_Event> Events_;
  Input_Devices Devices_;
  size_t Next_ = 0;
  Engine::Vector2 Pointer_;  // where the scripted pointer is, pixels
};

// Clicks the button at `path` (a root's name, then children's names, in any scene).
// Returns false, and logs why, when there is no interactable button there.
bool Click_Button_At(Engine::World& world, const std::string& path);
