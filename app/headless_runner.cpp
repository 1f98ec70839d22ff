#include "app/headless_runner.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/stop_signals.h"

int Run_Headless(Game_Session& session, const Headless_Options& options) {
  Stop_Signals stop;
  Input_Player input(options.Input);
  auto frames = static_cast<long long>(std::llround(options.Seconds / Scripted_Frame_Seconds));
  for (long long i = 0; i < frames && !Stop_Signals::Received(); ++i) {
    // Events are delivered in the input stage of the frame whose time reaches them.
    input.Deliver_Until(session.World().Time() + Scripted_Frame_Seconds, session.World());
    session.Step(Scripted_Frame_Seconds);
  }
  if (int signal = Stop_Signals::Received()) {
    // Leaving on a signal loses nothing: the game is saved and every log line written.
    session.World().Log().Info("Stopped by signal " + std::to_string(signal) + "; saving.");
    bool saved = session.Save_Now();
    std::fflush(stdout);
    return saved ? Stop_Signals::Exit_Code(signal) : 1;
  }
  if (options.Save_On_Exit && !session.Save_Now()) return 1;
  return 0;
}
