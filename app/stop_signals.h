// SIGTERM and SIGINT as a request to stop. The handler only records the signal; the
// headless loop reads it between frames, then saves the game, flushes the log and ends
// with the shell's code for that signal (128 + its number: 143 for SIGTERM, 130 for
// SIGINT), so a script still sees what stopped the run. The windowed game needs none of
// this: SDL turns both signals into a quit event, which saves as closing the window does.
#pragma once

#include <csignal>

class Stop_Signals {
 public:
  // Installs the handlers; the previous ones come back on destruction.
  Stop_Signals();
  ~Stop_Signals();
  Stop_Signals(const Stop_Signals&) = delete;
  Stop_Signals& operator=(const Stop_Signals&) = delete;

  // The signal that asked to stop, or 0 when none has.
  static int Received();
  // The process exit code for a run stopped by `signal`.
  static int Exit_Code(int signal) { return 128 + signal; }

 private:
  struct sigaction Previous_Term_ {};
  struct sigaction Previous_Int_ {};
};
