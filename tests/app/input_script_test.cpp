// Reading a scripted input file: whatever the path names, the read ends soon with a
// reason, and the memory stays small. Scripted window events: parsed from their words,
// refused with the words they take, and handed to the window as their times come.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/frame/runtime.h"
#include "support/temp_content.h"

namespace {

TEST(Input_Script_File, What_Is_Not_A_Script_File_Is_Refused_With_Its_Reason) {
  const Kelvar_Test::Temp_Content folder;
  const std::string script = folder.Write("walk.txt", "1 down 10 20\n2 up 10 20\n").string();
  const std::string directory = folder.Root().string();
  const std::string missing = (folder.Root() / "missing.txt").string();
  const struct {
    std::string File;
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
    EXPECT_EQ(events.size(), c.Says.empty() ? 2u : 0u);
  }
}

TEST(Input_Script_Window_Events, Each_Change_Is_Parsed_And_Anything_Else_Refused) {
  const struct {
    std::string Line;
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
      {"1 windows focus-in", {}, "line 1: unknown event \"windows\" (down, drag, up, click, hit or window)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    std::vector<Input_Event> events;
    std::string error;
    ASSERT_EQ(Parse_Input_Script(c.Line, events, error), c.Error.empty());
    EXPECT_EQ(error, c.Error);
    if (!c.Error.empty()) continue;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Kind, e_Input_Kind::Window);
    EXPECT_EQ(events[0].Window, c.Change);
  }
}

TEST(Input_Script_Window_Events, Reach_The_Window_By_Their_Times_And_Are_Skipped_Without_One) {
  std::vector<Input_Event> events;
  std::string error;
  ASSERT_TRUE(Parse_Input_Script("2 window focus-in\n1 window focus-out\n", events, error)) << error;
  Engine::Runtime world;
  std::vector<e_Window_Change> told;
  Input_Player player(events, [&](e_Window_Change change) { told.push_back(change); });
  player.Deliver_Until(0.5, world);
  EXPECT_TRUE(told.empty());
  player.Deliver_Until(1.5, world);
  EXPECT_EQ(told, std::vector<e_Window_Change>{e_Window_Change::Focus_Out});
  player.Deliver_Until(2, world);
  EXPECT_EQ(told, (std::vector<e_Window_Change>{e_Window_Change::Focus_Out, e_Window_Change::Focus_In}));
  EXPECT_TRUE(player.Done());

  Input_Player headless(std::move(events));
  headless.Deliver_Until(2, world);
  EXPECT_EQ(world.Log().Count("Scripted window event: no window in this run"), 2);
}

}  // namespace
