// The command line of the kelvar executable, in two steps: parsing turns the arguments
// into a Command_Line (or help, the version, or a usage error) without touching
// anything, and running starts what it asks for: printing the store, the headless
// runner or the windowed game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/math.h"

struct Command_Line {
  bool Headless = false, Print_Store = false, Check_Content = false, Save_On_Exit = false, Fullscreen = false,
       Stats = false, Autoplay = false, Keep_Playing = false;
  std::optional<double> Seconds;         // game time to run; unset: the mode's own default
  std::optional<int> Level;              // development: start at this level index, over the save
  std::optional<double> Autosave_Every;  // development, headless: also save every S wall-clock seconds
  std::string Input_File, Screenshot, Ads, Sample, Data_Dir, Content_Dir, Frame_Times_File, Analytics_File;
  std::string Report_File, Report_Svg_File;  // autoplay's JSON and SVG reports
  Engine::Vector2 Screen{1080, 1920};
  std::optional<Engine::Vector2> Window;  // windowed: the window's size; unset: the window's default
  uint64_t Seed = 1;
};

struct Parsed_Command_Line {
  enum class e_Action { Run, Help, Version, Usage_Error };
  e_Action Action = e_Action::Run;
  Command_Line Options;  // for Run
  std::string Error;     // for Usage_Error: what is wrong, in one line
};

// The text of --help: every option.
extern const char* const Usage_Text;

Parsed_Command_Line Parse_Command_Line(int argc, const char* const* argv);
// Runs what a parsed command line asks for; returns the process exit code.
int Run_Command_Line(const Command_Line& options);
// Parses and runs; help, the version and usage errors are printed here (a usage error
// exits with 2).
int Run_Command_Line(int argc, const char* const* argv);
