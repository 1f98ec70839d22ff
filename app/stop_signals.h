// SIGTERM and SIGINT as a request to stop. The handler only records the signal; the
// headless loop reads it between frames, then saves the game (once it has been
// restored), flushes the log and ends with the shell's code for that signal (128 + its
// number: 143 for SIGTERM, 130 for SIGINT), so a script still sees what stopped the run.
// A headless run installs it before anything else starts, so a signal during the start
// (the content loads for a good part of a second) ends the run the same way; the two
// signals are unblocked then, so one that a launcher held back until the game could take
// it arrives too. The windowed game needs none of this: SDL turns both signals into a
// quit event, which saves as closing the window does.
#pragma once

#include <csignal>

class Stop_Signals {
 public:
  // Installs the handlers and unblocks the signals; the previous handlers and mask come
  // back on destruction.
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
  sigset_t Previous_Mask_{};
};
