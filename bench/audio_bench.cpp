// Cost of the audio: one device buffer (512 frames) mixed from 32 voices, with the heap
// allocations made during Mix counted (there must be none on the audio thread); the
// rendering of every sound recipe of the game; and the whole preparation the game does
// once while loading (reading the folder of recipes and rendering them, loops included),
// without a cache of rendered clips and with a warm one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/synthesiser.h"
#include "engine/core/log.h"

namespace {

constexpr int Device_Buffer_Frames = 512;
constexpr int Mixed_Voices = 32;

std::filesystem::path Sound_Folder() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "sounds";
}

std::vector<Engine::Sound_Recipe> Game_Recipes() {
  std::vector<Engine::Sound_Recipe> recipes;
  for (auto& result : Engine::Read_Sound_Recipe_Folder(Sound_Folder())) {
    if (result.Recipe) recipes.push_back(std::move(*result.Recipe));
  }
  return recipes;
}

void Audio_Mix_32_Voices(benchmark::State& state) {
  std::vector<std::shared_ptr<const Engine::Audio_Clip>> clips;
  for (const auto& recipe : Game_Recipes()) {
    clips.push_back(std::make_shared<const Engine::Audio_Clip>(Engine::Synthesise(recipe)));
  }
  if (clips.empty()) {
    state.SkipWithError("no sound recipes found");
    return;
  }
  Engine::Audio_Mixer mixer;
  for (int voice = 0; voice < Mixed_Voices; ++voice) {
    // Looping keeps all 32 sounding; pitches off 1 exercise the interpolation.
    const float pitch = 0.9f + 0.2f * static_cast<float>(voice) / Mixed_Voices;
    const Engine::Voice_Id id = mixer.Play(clips[voice % clips.size()], pitch, 0.3f, true);
    mixer.Set_Voice_Pan(id, static_cast<float>(voice % 5) / 2 - 1);
  }
  std::vector<float> stereo(2 * Device_Buffer_Frames);
  const std::int64_t allocations_before = Allocation_Count();
  for (auto _ : state) {
    mixer.Mix(stereo.data(), Device_Buffer_Frames);
    benchmark::DoNotOptimize(stereo.data());
  }
  state.counters["allocations_per_mix"] = benchmark::Counter(
      static_cast<double>(Allocation_Count() - allocations_before), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * Device_Buffer_Frames);
}
BENCHMARK(Audio_Mix_32_Voices);

void Audio_Render_All_Recipes(benchmark::State& state) {
  const std::vector<Engine::Sound_Recipe> recipes = Game_Recipes();
  if (recipes.empty()) {
    state.SkipWithError("no sound recipes found");
    return;
  }
  double seconds = 0;
  const std::int64_t allocations_before = Allocation_Count();
  for (auto _ : state) {
    seconds = 0;
    for (const auto& recipe : recipes) {
      const Engine::Audio_Clip clip = Engine::Synthesise(recipe);
      seconds += clip.Length_Seconds();
      benchmark::DoNotOptimize(clip.Samples.data());
    }
  }
  state.counters["allocations_per_render"] = benchmark::Counter(
      static_cast<double>(Allocation_Count() - allocations_before), benchmark::Counter::kAvgIterations);
  state.counters["recipes"] = static_cast<double>(recipes.size());
  state.counters["audio_seconds"] = seconds;
}
BENCHMARK(Audio_Render_All_Recipes)->Unit(benchmark::kMillisecond);

// The game's launch with no cache (every clip rendered) and with a warm one (every clip
// read from the cache folder, filled before the timing starts).
void Audio_Prepare_Game_Sounds(benchmark::State& state, bool warm_cache) {
  std::optional<std::filesystem::path> cache;
  if (warm_cache) {
    cache = std::filesystem::temp_directory_path() / ("kelvar_bench_sounds_" + std::to_string(getpid()));
    Engine::Log log;
    Engine::Audio_Clip_Library(Sound_Folder(), log, cache).Prepare_All();
  }
  for (auto _ : state) {
    Engine::Log log;
    Engine::Audio_Clip_Library library(Sound_Folder(), log, cache);
    library.Prepare_All();
    benchmark::DoNotOptimize(library.Get("Music"));
  }
  if (cache) std::filesystem::remove_all(*cache);
}
BENCHMARK_CAPTURE(Audio_Prepare_Game_Sounds, synthesised, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Audio_Prepare_Game_Sounds, warm_cache, true)->Unit(benchmark::kMillisecond);

}  // namespace
