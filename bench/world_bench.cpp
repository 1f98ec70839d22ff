// What a world of many objects costs: a frame with N static props that have colliders,
// a frame with N objects that move, destroying N siblings, unloading a scene of N roots,
// world-transform reads in deep hierarchies, the heap allocations of a steady frame, and
// finding every component of a type by walking the world against reading its list.
// Measure Release builds only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_classes.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

using Engine::Vector3;

// Turns its object a little every frame.
class Spinner : public Engine::Component {
 public:
  void On_Update(float dt) override { Transform().Set_Local_Euler_Angles({0, Angle += dt * 90, 0}); }
  float Angle = 0;
};

// A grid of props, one metre apart: each is a root with a child that holds a box
// collider, as a level's rocks and fences are; one crate rolls among them.
void Build_Prop_Field(Engine::Runtime& world, int props) {
  Engine::Register_Physics_Classes(world.Classes());
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(props))));
  for (int i = 0; i < props; ++i) {
    auto& prop = world.Create_Object("Prop");
    prop.Transform().Set_Position({2.0f * static_cast<float>(i % side), 0.5f, 2.0f * static_cast<float>(i / side)});
    auto& shape = world.Create_Object("Shape", &prop);
    shape.Add_Component<Engine::Box_Collider>();
  }
  auto& crate = world.Create_Object("Crate");
  crate.Transform().Set_Position({1, 2, 1});
  crate.Add_Component<Engine::Rigid_Body>();
  crate.Add_Component<Engine::Sphere_Collider>();
}

// One frame of 1/50 s (one physics step) of a field of static props.
void BM_Static_Props_Frame(benchmark::State& state) {
  Engine::Runtime world;
  Build_Prop_Field(world, static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) world.Step_Frame(Engine::Fixed_Step_Seconds);
  for (auto _ : state) world.Step_Frame(Engine::Fixed_Step_Seconds);
  state.counters["props"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Static_Props_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A ray and a sphere query among the props, as the game casts them between steps.
void BM_Queries_Among_Props(benchmark::State& state) {
  Engine::Runtime world;
  Build_Prop_Field(world, static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) world.Step_Frame(Engine::Fixed_Step_Seconds);
  Engine::Physics_World& physics = world.Physics();
  std::vector<Engine::Collider*> found;
  for (auto _ : state) {
    Engine::Raycast_Hit hit;
    benchmark::DoNotOptimize(physics.Raycast({0.5f, 5, 0.5f}, {0, -1, 0}, 10, Engine::All_Layers, hit));
    physics.Overlap_Sphere({2, 0.5f, 2}, 1, Engine::All_Layers, found);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["props"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Queries_Among_Props)->Arg(100)->Arg(10000);

// The same queries in a yard of N crates at rest: a query must not visit every body.
void BM_Queries_Among_Bodies(benchmark::State& state) {
  Engine::Runtime world;
  Engine::Register_Physics_Classes(world.Classes());
  world.Create_Object("Ground").Add_Component<Engine::Ground_Collider>();
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(state.range(0)))));
  for (int i = 0; i < state.range(0); ++i) {
    auto& crate = world.Create_Object("Crate");
    crate.Transform().Set_Position({2.0f * static_cast<float>(i % side), 0.5f, 2.0f * static_cast<float>(i / side)});
    crate.Add_Component<Engine::Rigid_Body>();
    crate.Add_Component<Engine::Box_Collider>();
  }
  for (int i = 0; i < 10; ++i) world.Step_Frame(Engine::Fixed_Step_Seconds);
  Engine::Physics_World& physics = world.Physics();
  for (auto _ : state) {
    Engine::Raycast_Hit hit;
    benchmark::DoNotOptimize(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10, Engine::All_Layers, hit));
  }
  state.counters["bodies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Queries_Among_Bodies)->Arg(100)->Arg(1000)->Arg(10000);

// A frame in which N objects, each with four children, turn.
void BM_Moving_Objects_Frame(benchmark::State& state) {
  Engine::Runtime world;
  for (int i = 0; i < state.range(0); ++i) {
    auto& object = world.Create_Object("Mover");
    object.Add_Component<Spinner>();
    for (int c = 0; c < 4; ++c) world.Create_Object("Part", &object).Transform().Set_Local_Position({0, 1, 0});
  }
  for (int i = 0; i < 10; ++i) world.Step_Frame(1 / 60.f);
  for (auto _ : state) world.Step_Frame(1 / 60.f);
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Moving_Objects_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Destroying every child of one parent in one frame, in child order or in a shuffled
// order (a fixed seed): both grow linearly with the number of children.
void Destroy_Siblings(benchmark::State& state, bool shuffled) {
  std::unique_ptr<Engine::Runtime> world;
  std::mt19937 random(7);
  std::vector<Engine::Scene_Object*> order;
  for (auto _ : state) {
    state.PauseTiming();
    world = std::make_unique<Engine::Runtime>();
    auto& parent = world->Create_Object("Parent");
    order.clear();
    for (int i = 0; i < state.range(0); ++i) order.push_back(&world->Create_Object("Child", &parent));
    if (shuffled) std::shuffle(order.begin(), order.end(), random);
    state.ResumeTiming();
    for (Engine::Scene_Object* child : order) world->Destroy(*child);
    world->Step_Frame(1 / 60.f);
  }
  state.counters["siblings"] = static_cast<double>(state.range(0));
}
void BM_Destroy_Siblings(benchmark::State& state) { Destroy_Siblings(state, false); }
void BM_Destroy_Siblings_Shuffled(benchmark::State& state) { Destroy_Siblings(state, true); }
BENCHMARK(BM_Destroy_Siblings)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Destroy_Siblings_Shuffled)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Unloading a scene of N roots.
void BM_Unload_Scene(benchmark::State& state) {
  std::unique_ptr<Engine::Runtime> world;
  for (auto _ : state) {
    state.PauseTiming();
    world = std::make_unique<Engine::Runtime>();
    Engine::Scene& scene = world->Create_Scene("Level");
    for (int i = 0; i < state.range(0); ++i) world->Create_Object("Root", nullptr, &scene);
    state.ResumeTiming();
    world->Unload_Scene(scene);
    world->Step_Frame(1 / 60.f);
  }
  state.counters["roots"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Unload_Scene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Reading the world pose of 100 leaves at the bottom of chains of the given depth,
// as renderers, cameras and gameplay do many times a frame: position, rotation, the
// matrix and a point taken into the leaf's space.
void BM_Deep_World_Reads(benchmark::State& state) {
  Engine::World world;
  std::vector<Engine::Scene_Object*> leaves;
  for (int chain = 0; chain < 100; ++chain) {
    Engine::Scene_Object* o = &world.Create_Object("Top");
    for (int d = 1; d < state.range(0); ++d) {
      o = &world.Create_Object("Link", o);
      o->Transform().Set_Local_Position({0, 1, 0.5f});
      o->Transform().Set_Local_Euler_Angles({0, 10, 0});
    }
    leaves.push_back(o);
  }
  for (auto _ : state)
    for (Engine::Scene_Object* leaf : leaves) {
      const Engine::Transform& t = leaf->Transform();
      benchmark::DoNotOptimize(t.Position());
      benchmark::DoNotOptimize(t.Rotation());
      benchmark::DoNotOptimize(t.Local_To_World());
      benchmark::DoNotOptimize(t.Inverse_Transform_Point({1, 2, 3}));
    }
  state.counters["depth"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Deep_World_Reads)->Arg(2)->Arg(8)->Arg(32);

void BM_Steady_Frame_Allocations(benchmark::State& state) {
  Engine::Runtime world;
  Build_Prop_Field(world, 1000);
  world.Create_Object("Spinner").Add_Component<Spinner>();
  for (int i = 0; i < 10; ++i) world.Step_Frame(Engine::Fixed_Step_Seconds);
  long long frames = 0, allocations = 0;
  for (auto _ : state) {
    std::int64_t before = Allocation_Count();
    world.Step_Frame(Engine::Fixed_Step_Seconds);
    allocations += Allocation_Count() - before;
    ++frames;
  }
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_Steady_Frame_Allocations);

// A world of N props (two objects and one collider each, as above) and the crate with
// its body: every body found by walking the tree, or read from the world's list.
void Find_Bodies(benchmark::State& state, bool listed) {
  Engine::Runtime world;
  Build_Prop_Field(world, static_cast<int>(state.range(0)));
  std::vector<Engine::Rigid_Body*> found;
  for (auto _ : state) {
    if (listed) {
      benchmark::DoNotOptimize(world.All<Engine::Rigid_Body>().data());
      continue;
    }
    found.clear();
    for (size_t r = 0; r < world.Scene_At(0)->Root_Count(); ++r)
      world.Scene_At(0)->Root(r)->Get_Components_In_Children(found);
    benchmark::DoNotOptimize(found.data());
  }
}
void BM_Find_Bodies_By_Walking(benchmark::State& state) { Find_Bodies(state, false); }
void BM_Find_Bodies_From_The_List(benchmark::State& state) { Find_Bodies(state, true); }
BENCHMARK(BM_Find_Bodies_By_Walking)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Find_Bodies_From_The_List)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
