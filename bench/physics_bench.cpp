// The cost of one physics step in a busy yard: moving bodies among static colliders
// and trigger volumes, at the game's expected size and ten times it. Measure Release
// builds only: Debug Bullet is many times slower.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_classes.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

using Engine::Vector3;

// A square yard whose area grows with the number of static colliders, so that every
// size has the same crowding.
struct Yard {
  explicit Yard(int bodies, int statics, int triggers) {
    Engine::Register_Physics_Classes(World.Classes());
    Half_Size = 2 * std::sqrt(static_cast<float>(statics));
    Engine::Random& random = World.Random();
    auto place = [&](float y) {
      return Vector3{random.Range(-Half_Size, Half_Size), y, random.Range(-Half_Size, Half_Size)};
    };
    auto& ground = World.Create_Object("Ground");
    World.Classes().Add_Component<Engine::Ground_Collider>(ground);
    for (int i = 0; i < statics; ++i) {
      auto& rock = World.Create_Object("Rock");
      rock.Transform().Set_Position(place(0.5f));
      World.Classes().Add_Component<Engine::Box_Collider>(rock);
    }
    for (int i = 0; i < triggers; ++i) {
      auto& zone = World.Create_Object("Zone");
      zone.Transform().Set_Position(place(1));
      auto& box = World.Classes().Add_Component<Engine::Box_Collider>(zone);
      box.Set_Size({3, 2, 3});
      box.Set_Is_Trigger(true);
    }
    for (int i = 0; i < bodies; ++i) {
      auto& crate = World.Create_Object("Crate");
      crate.Transform().Set_Position(place(0.6f));
      auto& body = World.Classes().Add_Component<Engine::Rigid_Body>(crate);
      body.Set_Freeze_Rotation(true, false, true);
      World.Classes().Add_Component<Engine::Sphere_Collider>(crate);
      Bodies.push_back(&body);
    }
  }

  // Steers every body round the yard's centre so that nothing comes to rest.
  void Steer(int step) {
    float turn = 0.01f * static_cast<float>(step);
    for (size_t i = 0; i < Bodies.size(); ++i) {
      float angle = turn + static_cast<float>(i);
      Vector3 velocity{4 * std::cos(angle), Bodies[i]->Velocity().y, 4 * std::sin(angle)};
      Bodies[i]->Set_Velocity(velocity);
    }
  }

  Engine::Runtime World;
  std::vector<Engine::Rigid_Body*> Bodies;
  float Half_Size = 0;
};

void Physics_Step(benchmark::State& state) {
  Yard yard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  Engine::Physics_World& physics = yard.World.Physics();
  // Settle the yard first: the bodies land and the first pairs are found.
  for (int step = 0; step < 50; ++step) {
    yard.Steer(step);
    physics.Step(Engine::Fixed_Step_Seconds);
  }
  int step = 50;
  for (auto _ : state) {
    yard.Steer(step++);
    physics.Step(Engine::Fixed_Step_Seconds);
  }
  state.SetLabel(std::to_string(state.range(0)) + " bodies, " + std::to_string(state.range(1)) + " statics, " +
                 std::to_string(state.range(2)) + " triggers");
}

BENCHMARK(Physics_Step)->Args({50, 500, 200})->Args({500, 5000, 2000})->Unit(benchmark::kMicrosecond);

}  // namespace
