// Parsing the kelvar command line: what each option sets, and what a usage error says.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e_Action = Parsed_Command_Line::e_Action;

// Puts the program's name first, as in a real argument list. The vector is taken by value, so the
// caller's list stays as it was. No null pointer ends the array; the parser has to go by the
// count.
Parsed_Command_Line Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "kelvar");
  return Parse_Command_Line(static_cast<int>(args.size()), args.data());
}

TEST(Command_Line, Options_Set_What_They_Name) {
  Parsed_Command_Line p = Parse({"--headless", "--seconds", "25.5", "--screen", "720x1280", "--seed", "7", "--ads",
                                 "demo", "--data-dir", "/tmp/k", "--fullscreen", "--save-on-exit", "--autosave-every",
                                 "0.005", "--frame-times", "/tmp/f.txt", "--analytics", "/tmp/a.jsonl"});
  // Fatal, with the parser's own error shown: after a refusal the checks of the single options
  // would only add noise.
  ASSERT_EQ(p.Action, e_Action::Run) << p.Error;
  EXPECT_TRUE(p.Options.Headless);
  // Exact comparison is fine, as the text and the literal both give the nearest double; the same
  // holds for 0.005 below.
  EXPECT_EQ(p.Options.Seconds, 25.5);
  EXPECT_EQ(p.Options.Screen.x, 720);
  EXPECT_EQ(p.Options.Screen.y, 1280);
  EXPECT_EQ(p.Options.Seed, 7u);
  EXPECT_EQ(p.Options.Ads, "demo");
  EXPECT_EQ(p.Options.Data_Dir, "/tmp/k");
  EXPECT_TRUE(p.Options.Fullscreen);
  EXPECT_TRUE(p.Options.Save_On_Exit);
  EXPECT_EQ(p.Options.Autosave_Every, 0.005);
  EXPECT_EQ(p.Options.Frame_Times_File, "/tmp/f.txt");
  EXPECT_EQ(p.Options.Analytics_File, "/tmp/a.jsonl");

  // With no arguments at all the command line is valid and asks for a run.
  Parsed_Command_Line defaults = Parse({});
  EXPECT_EQ(defaults.Action, e_Action::Run);
  EXPECT_FALSE(defaults.Options.Headless) << "the window is the default";
  EXPECT_FALSE(defaults.Options.Seconds.has_value()) << "each mode has its own default";
  EXPECT_FALSE(defaults.Options.Window.has_value()) << "the window keeps its own size";

  // Width comes first, so a landscape size keeps its order and is not turned to portrait.
  Parsed_Command_Line landscape = Parse({"--window", "1280x720"});
  ASSERT_EQ(landscape.Action, e_Action::Run) << landscape.Error;
  // Must hold before the lines below dereference the optional.
  ASSERT_TRUE(landscape.Options.Window.has_value());
  EXPECT_EQ(landscape.Options.Window->x, 1280);
  EXPECT_EQ(landscape.Options.Window->y, 720);
}

// Autoplay is refused without --headless, and the report options are refused without --autoplay,
// so all of them are given together here.
TEST(Command_Line, Autoplay_Options_Set_What_They_Name) {
  Parsed_Command_Line p =
      Parse({"--headless", "--autoplay", "--keep-playing", "--report", "run.json", "--report-svg", "run.svg"});
  ASSERT_EQ(p.Action, e_Action::Run) << p.Error;
  EXPECT_TRUE(p.Options.Autoplay);
  EXPECT_TRUE(p.Options.Keep_Playing);
  EXPECT_EQ(p.Options.Report_File, "run.json");
  EXPECT_EQ(p.Options.Report_Svg_File, "run.svg");
  EXPECT_FALSE(Parse({"--headless"}).Options.Autoplay);
}

// What follows would be a usage error if it were read: an unknown option, or --seconds without its
// value. In the second case a valid option comes first, so help need not be the first argument.
TEST(Command_Line, Help_And_Version_Win_Over_Whatever_Follows) {
  EXPECT_EQ(Parse({"--help", "--no-such-option"}).Action, e_Action::Help);
  EXPECT_EQ(Parse({"--headless", "-h"}).Action, e_Action::Help);
  EXPECT_EQ(Parse({"--version", "--seconds"}).Action, e_Action::Version);
}

TEST(Command_Line, Usage_Errors_Name_The_Option) {
  struct Case {
    std::vector<const char*> Args;
    // A part of the message, not the whole, so the words around it can change without breaking the
    // case.
    const char* Says;
  };
  // The values fail for different reasons: "10s" has text after the number, "1e9" is a number but
  // out of range, "0x100" is a width of 0 and not a hexadecimal number, and "sucess" is misspelt
  // on purpose. An empty --data-dir counts as no value. The later cases hold options that are
  // right by themselves but wrong in company: --autoplay with --input, or --analytics without
  // --headless. Those cases keep the rest of the line valid, so that only the named rule can
  // refuse it.
  const Case cases[] = {
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "-1"}, "--seconds takes seconds"},
      {{"--seconds", "10s"}, "--seconds takes seconds"},
      {{"--seconds", "1e9"}, "--seconds takes seconds"},
      {{"--screen", "0x100"}, "--screen takes WxH"},
      {{"--screen", "720"}, "--screen takes WxH"},
      {{"--window", "1280x"}, "--window takes WxH"},
      {{"--seed", "-3"}, "--seed takes a whole number"},
      {{"--ads", "sucess"}, "--ads takes demo, success, fail or unavailable"},
      {{"--data-dir", ""}, "--data-dir needs a value"},
      {{"--frame-times"}, "--frame-times needs a value"},
      {{"--input"}, "--input needs a value"},
      {{"--headless", "--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--autoplay"}, "--autoplay runs headless"},
      {{"--headless", "--autoplay", "--input", "in.txt"}, "--autoplay and --input both drive the pointer"},
      {{"--headless", "--report", "r.json"}, "go with --autoplay"},
      {{"--headless", "--keep-playing"}, "go with --autoplay"},
      {{"--headless", "--autoplay", "--report-svg"}, "--report-svg needs a value"},
      {{"--headless", "--autosave-every", "0"}, "--autosave-every takes seconds of wall-clock time"},
      {{"--headless", "--autosave-every", "soon"}, "--autosave-every takes seconds of wall-clock time"},
      {{"--autosave-every", "0.01"}, "--autosave-every needs --headless"},
      {{"--headless", "--analytics"}, "--analytics needs a value"},
      {{"--analytics", "a.jsonl"}, "--analytics needs --headless"},
  };
  for (const Case& c : cases) {
    Parsed_Command_Line p = Parse(c.Args);
    // Not fatal, so one wrong case does not hide those after it.
    EXPECT_EQ(p.Action, e_Action::Usage_Error) << c.Says;
    EXPECT_NE(p.Error.find(c.Says), std::string::npos) << p.Error;
  }
}

}  // namespace
