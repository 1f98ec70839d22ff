// The windowed game: an SDL2 window with an OpenGL 3.3 core context, the session's
// frames with the renderer after each, mouse, touch, keyboard and gamepad input, the
// sound device, screenshots and frame statistics.
#pragma once

#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/input_script.h"

struct Window_Options {
  int Width = 540;  // window size in screen coordinates, portrait
  int Height = 960;
  bool Fullscreen = false;  // F11 toggles
  bool Vsync = true;
  std::string Screenshot_Path;     // when set: a PNG of the last frame is written there
  double Seconds = 0;              // game time to run (fixed step: the run's time, away included); 0: until closed
  std::vector<Input_Event> Input;  // scripted input, played by the run's time (app/input_script.h)
  bool Fixed_Step = false;         // frames of exactly 1/60 s of game time (scripted runs)
  bool Stats = false;              // print frames a second, frame time, draw calls, triangles each second
};

// Whether a window can be shown; otherwise `problem` says so in one line that points
// at --headless.
bool Display_Available(std::string& problem);

// Runs a started session in a window until it is closed or the time is up; saves the
// game at once, with no interstitial, when it is closed (SIGTERM and SIGINT close it
// too) and when the player leaves it (minimised or without the focus,
// app/window/player_presence.h). While the player is away the game is paused and muted:
// no frame steps, so its clock, routines and tweens carry on where they stopped once the
// player is back. Returns the process exit code.
int Run_Windowed_Game(Game_Session& session, const Window_Options& options);
