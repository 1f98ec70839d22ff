// The shipped island as the headless game runs it: a frame of steady play, the
// allocations of a minute of it, the save and the restore of the whole game, and the
// launch up to the first playable frame; the frame, save and restore also over 10 and
// 100 copies of the island side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "bench/allocation_counter.h"
#include "bench/island_game.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"

namespace {

using Kelvar_Bench::Island_Game;

// The line the game logs after each save.
constexpr const char* Saved_Line = "Game Data Saved!";

size_t Count_Objects(const Engine::Scene_Object& object) {
  size_t count = 1;
  for (size_t i = 0; i < object.Child_Count(); ++i) count += Count_Objects(*object.Child(i));
  return count;
}

// Every scene object of the world, for the size of what a frame runs over.
double Object_Count(Engine::World& world) {
  size_t count = 0;
  for (size_t s = 0; s < world.Scene_Count(); ++s)
    for (size_t r = 0; r < world.Scene_At(s)->Root_Count(); ++r) count += Count_Objects(*world.Scene_At(s)->Root(r));
  return static_cast<double>(count);
}

double Saved_Bytes(Engine::World& world) {
  return static_cast<double>(world.Store().Get_String("Scene_Save_Data").size());
}

// Plays the warm-up of steady play; false (and the benchmark skipped) when it did not
// reach the hands striking the bush.
bool Warm_Up(benchmark::State& state, Island_Game& game, Kelvar_Bench::Steady_Player& player) {
  while (game.World().Time() < Kelvar_Bench::Steady_Player::Warm_Up_Seconds) {
    player.Before_Frame();
    game.Step();
  }
  if (player.Striking()) return true;
  state.SkipWithError("the warm-up did not reach steady play: the hands are not striking the bush");
  return false;
}

// One frame of steady play (walking, the hands striking, drops pulled in, everything
// animating) after the warm-up, with the heap allocations it makes.
void BM_Island_Frame(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  Island_Game game(copies);
  Kelvar_Bench::Steady_Player player(game.World());
  if (!Warm_Up(state, game, player)) return;
  const auto allocations_before = Allocation_Count();
  int64_t frames_allocating = 0;
  for (auto _ : state) {
    const auto before = Allocation_Count();
    player.Before_Frame();
    game.Step();
    frames_allocating += Allocation_Count() != before;
  }
  const double allocations = static_cast<double>(Allocation_Count() - allocations_before);
  state.counters["allocs_per_frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
  // The share of frames that allocate at all: those in which something happens (a hit
  // drops an item, the target arrow rebuilds its list, a save).
  state.counters["allocating_frames"] =
      benchmark::Counter(static_cast<double>(frames_allocating), benchmark::Counter::kAvgIterations);
  state.counters["objects"] = Object_Count(game.World());
}
BENCHMARK(BM_Island_Frame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The heap allocations of a minute of steady play on the island after the warm-up
// (3,600 frames, the game's own autosaves among them), per frame: over all frames, over
// the frames that save and over the others. One iteration is the minute.
void BM_Island_Minute_Allocations(benchmark::State& state) {
  constexpr int Frames = 60 * 60;
  Island_Game game(1);
  Kelvar_Bench::Steady_Player player(game.World());
  if (!Warm_Up(state, game, player)) return;
  const Engine::Log& log = game.World().Log();
  int64_t saves = 0, save_allocations = 0, other_allocations = 0, allocating_frames = 0, worst_other = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < Frames; ++frame) {
      const int saved_before = log.Count(Saved_Line);
      const auto before = Allocation_Count();
      player.Before_Frame();
      game.Step();
      const int64_t made = Allocation_Count() - before;
      allocating_frames += made > 0;
      if (log.Count(Saved_Line) != saved_before) {
        ++saves;
        save_allocations += made;
      } else {
        other_allocations += made;
        worst_other = std::max(worst_other, made);
      }
    }
  }
  const double frames = static_cast<double>(state.iterations()) * Frames;
  const double others = frames - static_cast<double>(saves);
  state.counters["autosaves"] = static_cast<double>(saves);
  state.counters["allocs_per_frame"] = static_cast<double>(save_allocations + other_allocations) / frames;
  state.counters["allocs_per_autosave_frame"] = saves ? static_cast<double>(save_allocations) / saves : 0;
  state.counters["allocs_per_other_frame"] = static_cast<double>(other_allocations) / others;
  state.counters["allocs_worst_other_frame"] = static_cast<double>(worst_other);
  state.counters["allocating_frames"] = static_cast<double>(allocating_frames) / frames;
}
BENCHMARK(BM_Island_Minute_Allocations)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole game written to its store, as the autosave writes it, at the first
// playable frame.
void BM_Island_Save_Game_Data(benchmark::State& state) {
  Island_Game game(static_cast<int>(state.range(0)));
  game.Run_Until_Playable();
  for (auto _ : state) Kelvar::Game_Control->Save_Game_Data();
  state.counters["bytes"] = Saved_Bytes(game.World());
}
BENCHMARK(BM_Island_Save_Game_Data)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// The whole game read back from its store into the saveables, as at launch.
void BM_Island_Load_Game_Data(benchmark::State& state) {
  Island_Game game(static_cast<int>(state.range(0)));
  game.Run_Until_Playable();
  Kelvar::Game_Control->Save_Game_Data();
  for (auto _ : state) Kelvar::Game_Control->Load_Game_Data();
  state.counters["bytes"] = Saved_Bytes(game.World());
}
BENCHMARK(BM_Island_Load_Game_Data)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// From nothing to the first frame in which the level plays: the session built, the
// store opened (a first launch: no save), every sound made, the main scene read, and
// the frames of the loading screen run headless.
void BM_Island_Launch(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    auto game = std::make_unique<Island_Game>(1);
    frames = game->Run_Until_Playable();
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_Island_Launch)->Unit(benchmark::kMillisecond);

}  // namespace
