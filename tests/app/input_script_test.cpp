// Reading a scripted input file: whatever the path names, the read ends soon with a
// reason, and the memory stays small. Scripted window events: parsed from their words,
// refused with the words they take, and handed to the window as their times come.
// Scripted keys and pad buttons: parsed by SDL's names in any case, refused with the
// line and what it takes, and handed to the run's devices as their times come.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/frame/runtime.h"
#include "support/temp_content.h"

namespace {

// The four paths are a proper file, a directory, a device that never ends and a name that does not
// exist. The device is the reason for a limit on the bytes read: waiting for its end would fill
// the memory.
TEST(Input_Script_File, What_Is_Not_A_Script_File_Is_Refused_With_Its_Reason) {
  const Kelvar_Test::Temp_Content folder;
  // Write hands back the full path of the new file, which is what the reader is given.
  const std::string script = folder.Write("walk.txt", "1 down 10 20\n2 up 10 20\n").string();
  const std::string directory = folder.Root().string();
  const std::string missing = (folder.Root() / "missing.txt").string();
  const struct {
    std::string File;
    // This one field also decides the expected result and the number of events, so a case cannot
    // contradict itself.
    std::string Says;  // empty: read
  } cases[] = {
      {script, ""},
      {directory, directory + ": is a directory, not an input script"},
      {"/dev/zero", "/dev/zero: larger than 64 MiB, not an input script"},
      {missing, missing + ": cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    std::vector<Input_Event> events;
    std::string error;
    EXPECT_EQ(Read_Input_Script(c.File, events, error), c.Says.empty());
    EXPECT_EQ(error, c.Says);
    // The script has two lines and gives two events; a refused file leaves the list empty.
    EXPECT_EQ(events.size(), c.Says.empty() ? 2u : 0u);
  }
}

// The word after "window" must be one of the four and the last on its line: a missing, unknown or
// additional word gets the same message. "windows" fails earlier, as an unknown event, so the
// event's name has to match as a whole.
TEST(Input_Script_Window_Events, Each_Change_Is_Parsed_And_Anything_Else_Refused) {
  const struct {
    std::string Line;
    // Left at its default in the refused cases, where it is not compared.
    e_Window_Change Change;
    std::string Error;  // empty: parsed
  } cases[] = {
      {"1 window minimise", e_Window_Change::Minimise, ""},
      {"1 window restore", e_Window_Change::Restore, ""},
      {"1 window focus-out", e_Window_Change::Focus_Out, ""},
      {"1 window focus-in", e_Window_Change::Focus_In, ""},
      {"1 window", {}, "line 1: window takes one of minimise, restore, focus-out, focus-in"},
      {"1 window sideways", {}, "line 1: window takes one of minimise, restore, focus-out, focus-in"},
      {"1 window focus-in now", {}, "line 1: window takes one of minimise, restore, focus-out, focus-in"},
      {"1 windows focus-in", {}, "line 1: unknown event \"windows\" (down, drag, up, click, hit, window, key or pad)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    std::vector<Input_Event> events;
    std::string error;
    ASSERT_EQ(Parse_Input_Script(c.Line, events, error), c.Error.empty());
    EXPECT_EQ(error, c.Error);
    // A refused line has no event to look at.
    if (!c.Error.empty()) continue;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Kind, e_Input_Kind::Window);
    EXPECT_EQ(events[0].Window, c.Change);
  }
}

TEST(Input_Script_Window_Events, Reach_The_Window_By_Their_Times_And_Are_Skipped_Without_One) {
  std::vector<Input_Event> events;
  std::string error;
  // The later event is written first, to show that delivery follows the times and not the order of
  // the lines.
  ASSERT_TRUE(Parse_Input_Script("2 window focus-in\n1 window focus-out\n", events, error)) << error;
  Engine::Runtime world;
  std::vector<e_Window_Change> told;
  // The events are copied here because the second player below needs them too.
  Input_Player player(events, {.Window = [&](e_Window_Change change) { told.push_back(change); }});
  player.Deliver_Until(0.5, world);
  EXPECT_TRUE(told.empty());
  player.Deliver_Until(1.5, world);
  // One event only: the other is due at 2 and has to wait, even though it comes first in the
  // script.
  EXPECT_EQ(told, std::vector<e_Window_Change>{e_Window_Change::Focus_Out});
  // A time equal to the limit is included. The first event is not told again, since each call goes
  // on from where the last one stopped.
  player.Deliver_Until(2, world);
  EXPECT_EQ(told, (std::vector<e_Window_Change>{e_Window_Change::Focus_Out, e_Window_Change::Focus_In}));
  EXPECT_TRUE(player.Done());

  // Without a Window callback the events are still used up, each leaving a line in the world's
  // log; the count of 2 is one per event.
  Input_Player headless(std::move(events));
  headless.Deliver_Until(2, world);
  EXPECT_EQ(world.Log().Count("Scripted window event: no window in this run"), 2);
}

TEST(Input_Script_Keys_And_Pads, Are_Parsed_By_SDL_Names_In_Any_Case_And_Anything_Else_Refused) {
  // The two messages are shared by all cases with the wrong number or kind of words; unknown names
  // have messages of their own.
  const std::string takes_key = "key takes a key name, then down or up";
  const std::string takes_pad = "pad takes a button name, then down or up";
  // The last word is the press state and all words between the event and it are the name, so "key
  // up down" presses the Up key, while "key down" has no name at all. Blanks inside a name shrink
  // to one: "Left", two spaces and "Shift" still name the left shift key. Names are matched in any
  // case but down and up are not, so "DOWN" is refused. Empty lines and comments count as lines,
  // which puts the error of the last script line at 4.
  const struct {
    std::string Script;
    e_Input_Kind Kind;
    SDL_Scancode Key;
    // SDL tells a key's place on the keyboard from the symbol it gives, and an event carries both.
    // "W" and "w" lead to the same pair, so a capital letter does not mean shift.
    SDL_Keycode Key_Code;
    SDL_GameControllerButton Button;
    bool Pressed;
    std::string Error;  // empty: parsed
  } cases[] = {
      {"1 key W down", e_Input_Kind::Key, SDL_SCANCODE_W, SDLK_w, {}, true, ""},
      {"1 key w up", e_Input_Kind::Key, SDL_SCANCODE_W, SDLK_w, {}, false, ""},
      {"1 key F11 down", e_Input_Kind::Key, SDL_SCANCODE_F11, SDLK_F11, {}, true, ""},
      {"1 key f11 up", e_Input_Kind::Key, SDL_SCANCODE_F11, SDLK_F11, {}, false, ""},
      {"1 key up down", e_Input_Kind::Key, SDL_SCANCODE_UP, SDLK_UP, {}, true, ""},
      {"1 key Return down", e_Input_Kind::Key, SDL_SCANCODE_RETURN, SDLK_RETURN, {}, true, ""},
      {"1 key SPACE down", e_Input_Kind::Key, SDL_SCANCODE_SPACE, SDLK_SPACE, {}, true, ""},
      {"1 key Left  Shift\tdown", e_Input_Kind::Key, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, {}, true, ""},
      {"1 pad a down", e_Input_Kind::Pad, {}, {}, SDL_CONTROLLER_BUTTON_A, true, ""},
      {"1 pad DPUp up", e_Input_Kind::Pad, {}, {}, SDL_CONTROLLER_BUTTON_DPAD_UP, false, ""},
      {"1 pad leftshoulder down", e_Input_Kind::Pad, {}, {}, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true, ""},
      {"1 key W", {}, {}, {}, {}, {}, "line 1: " + takes_key},
      {"1 key down", {}, {}, {}, {}, {}, "line 1: " + takes_key},
      {"1 key W held", {}, {}, {}, {}, {}, "line 1: " + takes_key},
      {"1 key W DOWN", {}, {}, {}, {}, {}, "line 1: " + takes_key},
      {"1 key Wobble down",
       {},
       {},
       {},
       {},
       {},
       "line 1: unknown key \"Wobble\" (SDL's key names: W, A, S, D, Up, Left, F11, Space, Return, ...)"},
      {"1 key ! down",
       {},
       {},
       {},
       {},
       {},  // a character that no key types alone
       "line 1: unknown key \"!\" (SDL's key names: W, A, S, D, Up, Left, F11, Space, Return, ...)"},
      {"1 pad a", {}, {}, {}, {}, {}, "line 1: " + takes_pad},
      {"1 pad a b down", {}, {}, {}, {}, {}, "line 1: " + takes_pad},
      {"1 pad a pressed", {}, {}, {}, {}, {}, "line 1: " + takes_pad},
      {"1 pad z down",
       {},
       {},
       {},
       {},
       {},
       "line 1: unknown pad button \"z\" (SDL's names: a, b, x, y, back, start, dpup, dpdown, ...)"},
      {"1 pad W down",
       {},
       {},
       {},
       {},
       {},  // a key's name is not a button's
       "line 1: unknown pad button \"W\" (SDL's names: a, b, x, y, back, start, dpup, dpdown, ...)"},
      {"1 key W down\n\n# then\n2 key W sideways", {}, {}, {}, {}, {}, "line 4: " + takes_key},
      {"1 keys W down",
       {},
       {},
       {},
       {},
       {},
       "line 1: unknown event \"keys\" (down, drag, up, click, hit, window, key or pad)"},
      {"1", {}, {}, {}, {}, {}, "line 1: expected down, drag, up, click, hit, window, key or pad after the time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Script);
    std::vector<Input_Event> events;
    std::string error;
    // Fatal, because the checks below read the first event and the list must be as expected before
    // that.
    ASSERT_EQ(Parse_Input_Script(c.Script, events, error), c.Error.empty());
    EXPECT_EQ(error, c.Error);
    if (!c.Error.empty()) continue;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Kind, c.Kind);
    EXPECT_EQ(events[0].Pressed, c.Pressed);
    // Only the fields that belong to the kind of event are compared; the key fields of a pad event
    // are left unchecked, and so is the button of a key event.
    if (c.Kind == e_Input_Kind::Key) {
      EXPECT_EQ(events[0].Key, c.Key);
      EXPECT_EQ(events[0].Key_Code, c.Key_Code);
    } else {
      EXPECT_EQ(events[0].Button, c.Button);
    }
  }
}

TEST(Input_Script_Keys_And_Pads, Reach_The_Devices_By_Their_Times_As_SDL_Events) {
  std::vector<Input_Event> events;
  std::string error;
  // Again out of order: by time it is W down at 1, the pad at 1.5 and W up at 2.
  ASSERT_TRUE(Parse_Input_Script("2 key W up\n1 key W down\n1.5 pad start down\n", events, error)) << error;
  Engine::Runtime world;
  std::vector<SDL_Event> told;
  Input_Player player(
      events, {.Press = [&](const Input_Event& e) {
        // The 7 is a window's number and the 3 a pad's. Both are arbitrary and differ from each
        // other and from zero, so a mix-up or a field left unset shows in the checks below.
        told.push_back(e.Kind == e_Input_Kind::Key ? Scripted_Key_Event(e, 7) : Scripted_Pad_Event(e, 3));
      }});
  player.Deliver_Until(1, world);
  // Fatal, as the next lines index into the list; the same goes for the size check after the
  // second delivery.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].type, SDL_KEYDOWN);
  EXPECT_EQ(told[0].key.windowID, 7u);
  EXPECT_EQ(told[0].key.state, SDL_PRESSED);
  EXPECT_EQ(told[0].key.keysym.scancode, SDL_SCANCODE_W);
  EXPECT_EQ(told[0].key.keysym.sym, SDLK_w);
  // A scripted press is a fresh one, not the repeat that a held key sends.
  EXPECT_EQ(told[0].key.repeat, 0);
  player.Deliver_Until(2, world);
  // Two more events in one call, and they arrive in the order of their times: the pad before the
  // key.
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[1].type, SDL_CONTROLLERBUTTONDOWN);
  EXPECT_EQ(told[1].cbutton.which, 3);
  EXPECT_EQ(told[1].cbutton.button, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(told[1].cbutton.state, SDL_PRESSED);
  EXPECT_EQ(told[2].type, SDL_KEYUP);
  // The state has to agree with the event's type, since SDL carries the press or release in both.
  EXPECT_EQ(told[2].key.state, SDL_RELEASED);
  EXPECT_TRUE(player.Done());
}

}  // namespace
