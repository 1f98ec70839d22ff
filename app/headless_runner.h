// The headless runner: the very same game at a fixed frame step, as fast as the
// machine allows, with the log on standard output.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/input_script.h"

// The fixed frame step of scripted runs, seconds of game time.
inline constexpr float Scripted_Frame_Seconds = 1.0f / 60.0f;

struct Headless_Options {
  double Seconds = 10;             // game time to run
  std::vector<Input_Event> Input;  // scripted input
  bool Save_On_Exit = false;       // write the whole game at the end
  // Called before every frame, after the scripted input; false ends the run there, as
  // the end of its time would (the autoplay bot at the level's end). May be empty.
  std::function<bool()> Before_Frame;
  // Development: also write the whole game whenever this many seconds of wall-clock
  // time have passed since the last such save; unset: only the game's own saves.
  std::optional<double> Autosave_Every;
  std::string Frame_Times_File;  // where to write every frame's wall-clock time; "" for nowhere
};

// Runs a started session; returns the exit code. A stop signal (Stop_Signals, which the
// caller installs before the session starts) ends the run between frames, or before the
// first when it came during the start. Runs of more than a minute of game
// time print their progress every few seconds of wall time, and every run ends with a
// one-line summary (both on standard error, apart from the game's log), with the frame
// times' summary when they are written.
int Run_Headless(Game_Session& session, const Headless_Options& options);
