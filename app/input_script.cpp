/*
 * Reads a text script of timed input and plays it into a running world. Read_Input_Script loads
 * the file under a size limit, Parse_Input_Script turns its lines into events sorted by time, and
 * Input_Player hands over those that have come due. Pointer events are queued on the world's
 * Pointer_Dispatch, clicks and hits go to an object found by its path, and window, key and pad
 * events go to the callbacks in Devices_. The two Scripted event builders shape keys and pad
 * buttons as SDL events for such callbacks.
 */
#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_dispatch.h"
#include "game/face/scripted_hit.h"

namespace {
// Accepts the text only when strtod uses all of it: "1.5" passes, "1.5x", "nan" and "1e39" do not.
// The copy gives strtod the terminating null that a string_view lacks. `out` is written even on
// refusal.
bool Parse_Number(std::string_view text, double& out) {
  std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // Screen pixels and seconds: anything beyond a float's range is refused, not cast.
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out) &&
         std::fabs(out) <= std::numeric_limits<float>::max();
}

// The words are views into `line`, so they last only as long as the script's text. Carriage
// returns count as blanks, which lets files with Windows line ends parse the same.
std::vector<std::string_view> Split_Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The words of a scripted window event, in the order of e_Window_Change.
constexpr std::string_view Window_Change_Words[] = {"minimise", "restore", "focus-out", "focus-in"};

// The last word of a key or pad line: down (true) or up (false); false when it is neither.
bool Parse_Pressed(std::string_view word, bool& pressed) {
  pressed = word == "down";
  return pressed || word == "up";
}

// A key or pad line: `<seconds> key <name> down|up` (SDL's key names may have spaces:
// "Left Shift") or `<seconds> pad <button> down|up`. Returns "" or why it is refused.
std::string Parse_Press(const std::vector<std::string_view>& words, Input_Event& event) {
  // The caller has checked that there are at least two words.
  const bool key = words[1] == "key";
  const std::string takes = key ? "key takes a key name, then down or up" : "pad takes a button name, then down or up";
  if (words.size() < 4 || (!key && words.size() != 4) || !Parse_Pressed(words.back(), event.Pressed)) return takes;
  std::string name(words[2]);
  // Joins the words between the kind and the final down or up: "2 key Left Shift down" has five
  // words, so only index 3 is added and the name is "Left Shift".
  for (size_t i = 3; i + 1 < words.size(); ++i) name += " " + std::string(words[i]);
  if (key) {
    event.Kind = e_Input_Kind::Key;
    event.Key = SDL_GetScancodeFromName(name.c_str());
    event.Key_Code = SDL_GetKeyFromName(name.c_str());
    // Both codes must be known, since Scripted_Key_Event fills in both.
    if (event.Key == SDL_SCANCODE_UNKNOWN || event.Key_Code == SDLK_UNKNOWN)
      return "unknown key \"" + name + "\" (SDL's key names: W, A, S, D, Up, Left, F11, Space, Return, ...)";
  } else {
    event.Kind = e_Input_Kind::Pad;
    event.Button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (event.Button == SDL_CONTROLLER_BUTTON_INVALID)
      return "unknown pad button \"" + name + "\" (SDL's names: a, b, x, y, back, start, dpup, dpdown, ...)";
  }
  return "";
}
}  // namespace

// On failure `events` keeps the lines parsed before the bad one, so use it only when this returns
// true.
bool Parse_Input_Script(std::string_view text, std::vector<Input_Event>& events, std::string& error) {
  events.clear();
  size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    auto words = Split_Words(line);
    // Blank lines and # comments are skipped after being counted, so error messages give the line
    // number an editor shows.
    if (words.empty() || words[0].front() == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(line_number) + ": " + why;
      return false;
    };
    Input_Event event;
    if (!Parse_Number(words[0], event.Time) || event.Time < 0) return fail("expected a time in seconds first");
    if (words.size() < 2) return fail("expected down, drag, up, click, hit, window, key or pad after the time");
    std::string_view kind = words[1];
    if (kind == "key" || kind == "pad") {
      if (std::string why = Parse_Press(words, event); !why.empty()) return fail(why);
    } else if (kind == "window") {
      // A wrong number of words takes the same way out as an unknown word: both end at the array's
      // end.
      const auto* change = words.size() == 3
                               ? std::find(std::begin(Window_Change_Words), std::end(Window_Change_Words), words[2])
                               : std::end(Window_Change_Words);
      if (change == std::end(Window_Change_Words))
        return fail("window takes one of minimise, restore, focus-out, focus-in");
      event.Kind = e_Input_Kind::Window;
      // The word's position in the table is the enum's value, so the two must change together.
      event.Window = static_cast<e_Window_Change>(change - std::begin(Window_Change_Words));
    } else if (kind == "click" || kind == "hit") {
      if (words.size() != 3) return fail(std::string(kind) + " takes one object path");
      event.Kind = kind == "click" ? e_Input_Kind::Click : e_Input_Kind::Hit;
      event.Path = std::string(words[2]);
    } else {
      if (kind == "down") event.Kind = e_Input_Kind::Down;
      else if (kind == "drag") event.Kind = e_Input_Kind::Drag;
      else if (kind == "up") event.Kind = e_Input_Kind::Up;
      else return fail("unknown event \"" + std::string(kind) + "\" (down, drag, up, click, hit, window, key or pad)");
      double x, y;
      if (words.size() != 4 || !Parse_Number(words[2], x) || !Parse_Number(words[3], y))
        return fail(std::string(kind) + " takes two numbers");
      // A position for down and up, but a movement for drag.
      event.Value = {static_cast<float>(x), static_cast<float>(y)};
    }
    events.push_back(std::move(event));
  }
  // Deliver_Until stops at the first event still to come, so the order by time is required. A
  // stable sort keeps events of equal time in script order, such as a down and an up at 1.0.
  std::stable_sort(events.begin(), events.end(),
                   [](const Input_Event& a, const Input_Event& b) { return a.Time < b.Time; });
  return true;
}

bool Read_Input_Script(const std::string& file, std::vector<Input_Event>& events, std::string& error) {
  std::error_code status_error;
  if (std::filesystem::is_directory(file, status_error)) {
    error = file + ": is a directory, not an input script";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  // Read in pieces up to the limit: a device such as /dev/zero never ends.
  std::string text;
  char buffer[1 << 14];
  // The last, partly filled read fails yet still delivers bytes, which gcount catches: 20000 bytes
  // arrive as 16384, then 3616, and the next read, with none, ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > Max_Input_Script_Bytes) {
      error = file + ": larger than " + std::to_string(Max_Input_Script_Bytes >> 20) + " MiB, not an input script";
      return false;
    }
  }
  // Reaching the end of the file sets the fail bit as well, so only bad() tells a real read error.
  if (in.bad()) {
    error = file + ": cannot be read";
    return false;
  }
  if (!Parse_Input_Script(text, events, error)) {
    error = file + ": " + error;
    return false;
  }
  return true;
}

// Delivers events up to and including `time`, each once, as Next_ only moves forward. Several may
// fall due in one call, and they go out in order.
void Input_Player::Deliver_Until(double time, Engine::World& world) {
  while (Next_ < Events_.size() && Events_[Next_].Time <= time) {
    const Input_Event& e = Events_[Next_++];
    switch (e.Kind) {
      case e_Input_Kind::Down:
        Pointer_ = e.Value;
        Engine::Pointer_Dispatch::Of(world).Queue({Engine::e_Pointer_Phase::Down, e.Value, {}});
        break;
      case e_Input_Kind::Up:
        Pointer_ = e.Value;
        Engine::Pointer_Dispatch::Of(world).Queue({Engine::e_Pointer_Phase::Up, e.Value, {}});
        break;
      case e_Input_Kind::Drag:
        // Drags add up from the last down or up: down at 100 200, then drag 30 -10, queues
        // position 130 190 with the movement 30 -10.
        Pointer_ += e.Value;
        Engine::Pointer_Dispatch::Of(world).Queue({Engine::e_Pointer_Phase::Drag, Pointer_, e.Value});
        break;
      case e_Input_Kind::Click: Click_Button_At(world, e.Path); break;
      case e_Input_Kind::Hit: Hit_Entity_At(world, e.Path); break;
      case e_Input_Kind::Window:
        if (Devices_.Window) Devices_.Window(e.Window);
        else world.Log().Warning("Scripted window event: no window in this run");
        break;
      case e_Input_Kind::Key:
      case e_Input_Kind::Pad:
        // Without a Press callback, keys and pad buttons are dropped with no warning, unlike
        // window events.
        if (Devices_.Press) Devices_.Press(e);
        break;
    }
  }
}

SDL_Event Scripted_Key_Event(const Input_Event& key, Uint32 window_id) {
  SDL_Event event{};
  event.type = key.Pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.timestamp = SDL_GetTicks();
  event.key.windowID = window_id;
  event.key.state = key.Pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = key.Key;
  event.key.keysym.sym = key.Key_Code;
  return event;
}

SDL_Event Scripted_Pad_Event(const Input_Event& pad_button, SDL_JoystickID pad) {
  SDL_Event event{};
  event.type = pad_button.Pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.timestamp = SDL_GetTicks();
  event.cbutton.which = pad;
  // The cast fits because Parse_Press refuses SDL_CONTROLLER_BUTTON_INVALID, which is -1.
  event.cbutton.button = static_cast<Uint8>(pad_button.Button);
  event.cbutton.state = pad_button.Pressed ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

bool Click_Button_At(Engine::World& world, const std::string& path) {
  Engine::Scene_Object* object = Find_In_Scenes(world, path);
  // A path that finds nothing and an object without a button both end in the same warning.
  Engine::Button* button = object ? object->Get_Component<Engine::Button>() : nullptr;
  if (!button) {
    world.Log().Warning("Scripted click: no button at \"" + path + "\"");
    return false;
  }
  if (!object->Active_In_Hierarchy() || !button->Interactable) {
    world.Log().Warning("Scripted click: the button at \"" + path + "\" is not interactable now");
    return false;
  }
  // Clicks the button directly, with no pointer position involved, which is why the active and
  // interactable checks are made here first.
  button->Click();
  return true;
}
