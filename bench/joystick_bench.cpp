// The joystick's filter and send on every drag event: time and heap allocations.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "game/player/input_control.h"
#include "game/player/joystick_control.h"

namespace {

// Times a drag fed to the input component, with a listener on the joystick that merely stores the
// vector it is sent, so the listening side adds almost nothing to the measurement.
class Sink : public Engine::Component, public Joystick_Listener {
 public:
  Engine::Vector2 Last;
  void On_Joystick(Engine::Vector2 v) override { Last = v; }
};

void BM_Joystick_Drag(benchmark::State& state) {
  Engine::Runtime world;
  auto& o = world.Create_Object("Input");
  // Kept inactive until both components are on it, so that each finds the other present when the
  // object is activated.
  o.Set_Active(false);
  auto& joystick = o.Add_Component<Joystick_Control>();
  auto& input = o.Add_Component<Input_Control>();
  o.Set_Active(true);
  auto& sink = world.Create_Object("Sink").Add_Component<Sink>();
  joystick.Add_Joystick_Listener(&sink);
  // One press before the loop, never lifted, so every iteration is a drag within the same press.
  input.On_Pointer_Down({500, 500});
  float step = 1;
  std::int64_t drags = 0, allocations = 0;
  for (auto _ : state) {
    step = -step;  // back and forth across the dead zone and the radius
    std::int64_t before = Allocation_Count();
    input.On_Drag({step * 37, step * 11});
    allocations += Allocation_Count() - before;
    ++drags;
    benchmark::DoNotOptimize(sink.Last);
  }
  // The cast keeps fractions: 1 allocation in 4 drags reports 0.25, not 0.
  state.counters["allocations_per_drag"] = drags ? static_cast<double>(allocations) / drags : 0;
}
BENCHMARK(BM_Joystick_Drag);

}  // namespace
