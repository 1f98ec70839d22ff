#include "app/headless_runner.h"

#include <cmath>

int Run_Headless(Game_Session& session, const Headless_Options& options) {
  Input_Player input(options.Input);
  auto frames = static_cast<long long>(std::llround(options.Seconds / Scripted_Frame_Seconds));
  for (long long i = 0; i < frames; ++i) {
    // Events are delivered in the input stage of the frame whose time reaches them.
    input.Deliver_Until(session.World().Time() + Scripted_Frame_Seconds, session.World());
    session.Step(Scripted_Frame_Seconds);
  }
  if (options.Save_On_Exit && !session.Save_Now()) return 1;
  return 0;
}
