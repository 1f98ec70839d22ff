// Frame cost of an idle world, and the heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

// A component with state but no ticks, as most of a level's objects are.
class Prop : public Engine::Component {
 public:
  int Value = 0;
};

// One object that ticks, so the frame has work.
class Spinner : public Engine::Component {
 public:
  void On_Update(float dt) override { Transform().Set_Local_Euler_Angles({0, angle += dt * 90, 0}); }
  float angle = 0;
};

void Build_Idle_World(Engine::World& world, int objects) {
  auto& root = world.Create_Object("Root");
  for (int i = 0; i < objects; ++i) world.Create_Object("Prop", &root).Add_Component<Prop>();
  world.Create_Object("Spinner").Add_Component<Spinner>();
}

void BM_Idle_World_Frame(benchmark::State& state) {
  Engine::Runtime world;
  Build_Idle_World(world, static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) world.Step_Frame(1 / 60.f);
  for (auto _ : state) world.Step_Frame(1 / 60.f);
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Idle_World_Frame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_Steady_Frame_Allocations(benchmark::State& state) {
  Engine::Runtime world;
  Build_Idle_World(world, 10000);
  for (int i = 0; i < 10; ++i) world.Step_Frame(1 / 60.f);
  long long frames = 0, allocations = 0;
  for (auto _ : state) {
    std::int64_t before = Allocation_Count();
    world.Step_Frame(1 / 60.f);
    allocations += Allocation_Count() - before;
    ++frames;
  }
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_Steady_Frame_Allocations);

}  // namespace
