// Particle systems in steady play: the cost of a frame and its heap allocations, with a
// looping fountain, a trail behind a moving object and a burst at every "step".
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/render/particle_system.h"

namespace {

constexpr float Frame = 1 / 60.0f;

struct Effects {
  Engine::Particle_System* Fountain = nullptr;
  Engine::Particle_System* Trail = nullptr;
  Engine::Particle_System* Dust = nullptr;
  int Frames = 0;

  explicit Effects(Engine::World& world) {
    auto add = [&](const char* name) -> Engine::Particle_System& {
      return world.Create_Object(name).Add_Component<Engine::Particle_System>();
    };
    Fountain = &add("Fountain");
    Fountain->Looping = true;
    Fountain->Rate = 200;
    Fountain->Capacity = 300;
    Trail = &add("Trail");
    Trail->Looping = true;
    Trail->Count = 0;
    Trail->Emit_Distance = 0.2f;
    Dust = &add("Dust");
    Dust->Play_On_Awake = false;
    Dust->Count = 6;
    Dust->Lifetime = 0.6f;
  }
  // One frame of play: the trail's object walks in a circle, a step lands every 20 frames.
  void Step(Engine::Runtime& world) {
    float angle = static_cast<float>(Frames) * 0.05f;
    Trail->Transform().Set_Position({std::cos(angle) * 5, 0, std::sin(angle) * 5});
    if (Frames % 20 == 0) Dust->Emit_At(Trail->Transform().Position());
    ++Frames;
    world.Step_Frame(Frame);
  }
};

void BM_Particle_Frame(benchmark::State& state) {
  Engine::Runtime world;
  Effects effects(world);
  for (int i = 0; i < 120; ++i) effects.Step(world);
  for (auto _ : state) effects.Step(world);
  state.counters["particles"] = static_cast<double>(
      effects.Fountain->Particles().size() + effects.Trail->Particles().size() + effects.Dust->Particles().size());
}
BENCHMARK(BM_Particle_Frame);

// Two seconds of warm-up fill every pool; from then on a frame should allocate nothing.
void BM_Particle_Steady_Allocations(benchmark::State& state) {
  Engine::Runtime world;
  Effects effects(world);
  for (int i = 0; i < 120; ++i) effects.Step(world);
  long long frames = 0, allocations = 0;
  for (auto _ : state) {
    std::int64_t before = Allocation_Count();
    effects.Step(world);
    allocations += Allocation_Count() - before;
    ++frames;
  }
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_Particle_Steady_Allocations);

}  // namespace
