// The input file of a scripted run: one event a line,
//   <seconds> down <x> <y>      pointer goes down at screen pixels (x right, y up)
//   <seconds> drag <dx> <dy>    pointer moves by a delta
//   <seconds> up <x> <y>        pointer goes up
//   <seconds> click <path>      the button at a UI object path is clicked
//   <seconds> hit <path>        debug: one tool hit on the entity at an object path
//                               (game/face/scripted_hit.h)
//   <seconds> window <change>   the window is minimised or restored, or loses or gains
//                               the focus: minimise, restore, focus-out, focus-in
// Blank lines and lines starting with '#' are ignored.
//
// Times are seconds of the run: game time, and while the windowed game is paused (the
// player away from the window) the time away too, so that a scripted return comes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

enum class e_Input_Kind { Down, Drag, Up, Click, Hit, Window };

// What a scripted window event does to the window.
enum class e_Window_Change { Minimise, Restore, Focus_Out, Focus_In };

struct Input_Event {
  double Time = 0;  // seconds of the run at which it happens
  e_Input_Kind Kind = e_Input_Kind::Down;
  Engine::Vector2 Value;                                // position (down, up) or delta (drag), pixels
  std::string Path;                                     // object path (click)
  e_Window_Change Window = e_Window_Change::Focus_Out;  // (window)
};

// Parses a whole script; on a malformed line returns false with "line N: reason".
bool Parse_Input_Script(std::string_view text, std::vector<Input_Event>& events, std::string& error);
// The largest script file read: an hour of play at one event a frame takes about 4 MiB.
inline constexpr std::size_t Max_Input_Script_Bytes = std::size_t{64} << 20;

// Reads and parses a script file of at most Max_Input_Script_Bytes; a directory or a
// larger file (a device that never ends) is refused with a reason.
bool Read_Input_Script(const std::string& file, std::vector<Input_Event>& events, std::string& error);

// Feeds the events of a script to a world as their times come; window events go to
// `window`, and without one (a headless run) are logged and skipped.
class Input_Player {
 public:
  using Window_Handler = std::function<void(e_Window_Change)>;
  explicit Input_Player(std::vector<Input_Event> events, Window_Handler window = {})
      : Events_(std::move(events)), Window_(std::move(window)) {}
  // Delivers every event whose time is at or before `time` and not yet delivered.
  void Deliver_Until(double time, Engine::World& world);
  bool Done() const { return Next_ >= Events_.size(); }

 private:
  std::vector<Input_Event> Events_;
  Window_Handler Window_;
  size_t Next_ = 0;
  Engine::Vector2 Pointer_;  // where the scripted pointer is, pixels
};

// Clicks the button at `path` (a root's name, then children's names, in any scene).
// Returns false, and logs why, when there is no interactable button there.
bool Click_Button_At(Engine::World& world, const std::string& path);
