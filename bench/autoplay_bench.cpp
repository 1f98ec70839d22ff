// The whole quest chain as `kelvar --headless --autoplay` plays it: the bot plays the
// shipped island from a fresh start until it completes the level, one run an iteration.
// `game_s_per_wall_s` is how many seconds of game time a second of wall-clock time plays
// (the launch left out); the bot's own share shows under `perf record` of this case.
#include <benchmark/benchmark.h>

#include <optional>

#include "app/autoplay/autoplay_bot.h"
#include "bench/island_game.h"
#include "engine/core/world.h"

namespace {

// Game time a run may take before it counts as stuck (the chain takes some 400 s).
constexpr double Longest_Chain_Seconds = 1800;

void BM_Autoplay_Chain(benchmark::State& state) {
  Autoplay_Options options;
  options.Seed = 1;
  options.Rewarded_Ads = true;  // the session's advertisements succeed, as headless
  double game_seconds = 0;
  bool completed = true;
  std::optional<Kelvar_Bench::Island_Game> game;
  std::optional<Autoplay_Bot> bot;
  for (auto _ : state) {
    state.PauseTiming();  // the launch and the last run's teardown are left out
    bot.reset();
    game.reset();
    game.emplace(1);
    bot.emplace(game->World(), options);
    state.ResumeTiming();
    const double start = game->World().Time();
    while (bot->Before_Frame() && game->World().Time() < Longest_Chain_Seconds) game->Step();
    game_seconds += game->World().Time() - start;
    completed = completed && bot->Record().Level_Completed;
  }
  if (!completed) state.SkipWithError("the bot did not complete the level");
  state.counters["game_s_per_wall_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Autoplay_Chain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
