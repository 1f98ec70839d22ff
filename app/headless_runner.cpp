#include "app/headless_runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/frame_times.h"
#include "app/stop_signals.h"
#include "app/window/pointer_input.h"
#include "engine/store/key_value_store.h"

namespace {

// Runs of more game time than this report their progress while they run.
constexpr double Progress_After_Game_Seconds = 60;
// Wall-clock seconds between two progress lines.
constexpr double Progress_Every_Wall_Seconds = 5;

using Clock = std::chrono::steady_clock;

// The frame times' summary looks at this much game time from the start: the first
// minute of play, where first uses happen.
constexpr double First_Minute = 60;

// How far a run has come, for the progress lines and the summary.
struct Run_Report {
  Clock::time_point Start = Clock::now();
  int Saves_Before = 0;

  double Wall_Seconds() const { return std::chrono::duration<double>(Clock::now() - Start).count(); }
  // Game time against wall time; 0 before any wall time has passed.
  double Speed(double game_seconds) const {
    double wall = Wall_Seconds();
    return wall > 0 ? game_seconds / wall : 0;
  }
  // "3 saves", "1 save".
  std::string Saves(Game_Session& session) const {
    const int saves = session.World().Store().Committed_Transactions() - Saves_Before;
    return std::to_string(saves) + (saves == 1 ? " save" : " saves");
  }
};

// --autosave-every: saves the whole game between frames once the wall-clock interval
// has passed since the last of its saves.
class Wall_Clock_Autosave {
 public:
  explicit Wall_Clock_Autosave(std::optional<double> every_seconds) {
    if (every_seconds)
      Every = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*every_seconds));
  }

  void After_Frame(Game_Session& session) {
    if (Every == Clock::duration::zero()) return;
    const Clock::time_point now = Clock::now();
    if (now - Last < Every) return;
    Last = now;
    session.Save_Now();  // a failed save says why in the log, and the next one tries again
  }

 private:
  Clock::duration Every = Clock::duration::zero();  // zero: no saves of its own
  Clock::time_point Last = Clock::now();
};

// Scripted keys and pad buttons go to the pointer input at once, as SDL's events of them
// would in the window; there is no pad, and no window to take window events.
Input_Devices Headless_Devices(Pointer_Input& pointer, Engine::World& world) {
  return {.Press = [&pointer, &world](const Input_Event& e) {
    pointer.Handle(e.Kind == e_Input_Kind::Key ? Scripted_Key_Event(e, 0) : Scripted_Pad_Event(e, -1), world);
  }};
}

}  // namespace

int Run_Headless(Game_Session& session, const Headless_Options& options) {
  Pointer_Input pointer;  // the window's input, for the scripted keys
  const Engine::Vector2 screen = session.Options().Screen_Size;
  pointer.Set_Sizes(screen, screen);
  Input_Player input(options.Input, Headless_Devices(pointer, session.World()));
  Run_Report report;
  Wall_Clock_Autosave autosave(options.Autosave_Every);
  report.Saves_Before = session.World().Store().Committed_Transactions();
  const bool show_progress = options.Seconds > Progress_After_Game_Seconds;
  double next_progress = Progress_Every_Wall_Seconds;
  auto frames = static_cast<long long>(std::llround(options.Seconds / Scripted_Frame_Seconds));
  std::optional<Frame_Times> times;
  if (!options.Frame_Times_File.empty()) times.emplace(static_cast<size_t>(frames));
  for (long long i = 0; i < frames && !Stop_Signals::Received(); ++i) {
    const Clock::time_point frame_start = times ? Clock::now() : Clock::time_point{};
    // Events are delivered in the input stage of the frame whose time reaches them.
    input.Deliver_Until(session.World().Time() + Scripted_Frame_Seconds, session.World());
    pointer.Steer(session.World());
    if (options.Before_Frame && !options.Before_Frame()) break;
    session.Step(Scripted_Frame_Seconds);
    if (times) times->Add(session.World().Time(), std::chrono::duration<double>(Clock::now() - frame_start).count());
    autosave.After_Frame(session);
    // The clock is read every 64 frames only: the run should measure the game, not itself.
    if (show_progress && (i & 63) == 0 && report.Wall_Seconds() >= next_progress) {
      next_progress += Progress_Every_Wall_Seconds;
      const double game = session.World().Time();
      std::fprintf(stderr, "kelvar: %.0f of %.0f s of game time, %.1fx real time, %s\n", game, options.Seconds,
                   report.Speed(game), report.Saves(session).c_str());
    }
  }
  const int signal = Stop_Signals::Received();
  // Leaving on a signal loses nothing: the game is saved (once restored: before, the
  // save would write the authored world over the stored one) and every log line written.
  if (signal) session.World().Log().Info("Stopped by signal " + std::to_string(signal) + ".");
  const bool saved = (!signal && !options.Save_On_Exit) || session.Save_Now();
  std::fflush(stdout);
  const double game = session.World().Time();
  std::fprintf(stderr, "kelvar: ran %.1f s of game time in %.1f s (%.1fx real time), %s%s\n", game,
               report.Wall_Seconds(), report.Speed(game), report.Saves(session).c_str(),
               saved ? "" : "; the save at the end failed");
  if (times) {
    std::string error;
    if (!times->Write(options.Frame_Times_File, error)) {
      std::fprintf(stderr, "kelvar: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "kelvar: frame times: %s\n", Describe(times->Summarise(First_Minute), First_Minute).c_str());
  }
  if (!saved) return 1;
  return signal ? Stop_Signals::Exit_Code(signal) : 0;
}
