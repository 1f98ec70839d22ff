// The cost of one physics step in a busy yard: moving bodies among static colliders
// and trigger volumes, at the game's expected size and ten times it; and in a quiet
// field, where the bodies rest among static props while one walks, whose cost should
// not grow with what rests. Measure Release builds only: Debug Bullet is many times
// slower.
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
    ground.Add_Component<Engine::Ground_Collider>();
    for (int i = 0; i < statics; ++i) {
      auto& rock = World.Create_Object("Rock");
      rock.Transform().Set_Position(place(0.5f));
      rock.Add_Component<Engine::Box_Collider>();
    }
    for (int i = 0; i < triggers; ++i) {
      auto& zone = World.Create_Object("Zone");
      zone.Transform().Set_Position(place(1));
      auto& box = zone.Add_Component<Engine::Box_Collider>();
      box.Set_Size({3, 2, 3});
      box.Set_Is_Trigger(true);
    }
    for (int i = 0; i < bodies; ++i) {
      auto& crate = World.Create_Object("Crate");
      crate.Transform().Set_Position(place(0.6f));
      auto& body = crate.Add_Component<Engine::Rigid_Body>();
      body.Set_Freeze_Rotation(true, false, true);
      crate.Add_Component<Engine::Sphere_Collider>();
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

// A field of `resting` crates asleep on the ground, each beside `props` static boxes,
// laid out on a grid 6 m apart (the same crowding at every size), and one walker that
// paces up and down among them with a trigger on it, as the player does.
struct Field {
  Field(int resting, int props) {
    Engine::Register_Physics_Classes(World.Classes());
    auto& ground = World.Create_Object("Ground");
    ground.Add_Component<Engine::Ground_Collider>();
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(resting))));
    for (int i = 0; i < resting; ++i) {
      Vector3 at{6.0f * static_cast<float>(i % side), 0, 6.0f * static_cast<float>(i / side)};
      auto& crate = World.Create_Object("Crate");
      crate.Transform().Set_Position(at + Vector3{0, 0.5f, 0});
      crate.Add_Component<Engine::Rigid_Body>();
      crate.Add_Component<Engine::Box_Collider>();
      for (int p = 0; p < props; ++p) {
        auto& prop = World.Create_Object("Prop");
        prop.Transform().Set_Position(at + Vector3{2.0f + static_cast<float>(p), 0.5f, 2});
        prop.Add_Component<Engine::Box_Collider>().Set_Size({0.5f, 1, 0.5f});
      }
    }
    auto& walker = World.Create_Object("Walker");
    walker.Transform().Set_Position({3, 1, 3});
    Walker = &walker.Add_Component<Engine::Rigid_Body>();
    Walker->Set_Freeze_Rotation(true, true, true);
    walker.Add_Component<Engine::Capsule_Collider>();
    auto& reach = World.Create_Object("Reach", &walker);
    reach.Add_Component<Engine::Sphere_Collider>().Set_Is_Trigger(true);
  }

  // Walks back and forth along a row of crates, 2 s each way.
  void Walk(int step) {
    float heading = (step / 100) % 2 == 0 ? 3.0f : -3.0f;
    Walker->Set_Velocity({heading, Walker->Velocity().y, 0});
  }

  Engine::Runtime World;
  Engine::Rigid_Body* Walker = nullptr;
};

void Physics_Resting_Step(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Engine::Physics_World& physics = field.World.Physics();
  // Long enough for every crate to land and fall asleep.
  int step = 0;
  for (; step < 300; ++step) {
    field.Walk(step);
    physics.Step(Engine::Fixed_Step_Seconds);
  }
  for (auto _ : state) {
    field.Walk(step++);
    physics.Step(Engine::Fixed_Step_Seconds);
  }
  state.SetLabel(std::to_string(state.range(0)) + " resting, " + std::to_string(state.range(0) * state.range(1)) +
                 " props");
}

BENCHMARK(Physics_Resting_Step)->Args({200, 4})->Args({2000, 4})->Args({20000, 4})->Unit(benchmark::kMicrosecond);

}  // namespace
