// The item magnet and collector over a field of lying items, and an entity's death
// with its drops: time and heap allocations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/engine_classes.h"
#include "engine/frame/runtime.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/entities/entity.h"
#include "game/game_classes.h"
#include "game/items/item_collector.h"
#include "game/items/item_puller.h"
#include "game/services/install_services.h"
#include "game/shell/main_game_control.h"

namespace {

using Engine::Vector3;

// A world on the game's content with the entry component (delayed calls) and ground.
struct Item_Field {
  Item_Field() : World(std::make_unique<Engine::Runtime>(std::filesystem::path(KELVAR_SOURCE_DIR) / "content")) {
    Engine::Register_Engine_Classes(World->Classes());
    Register_Game_Classes(World->Classes());
    Install_Services(*World, {"success", "", false, {}, nullptr});
    World->Create_Object("Main_Game_Control").Add_Component<Main_Game_Control>();
    Root = &World->Create_Object("Game_Elements");
    auto& ground = World->Create_Object("Ground", Root);
    ground.Set_Layer(World->Physics().Layer_Index("Ground"));
    ground.Add_Component<Engine::Ground_Collider>();
  }

  Engine::Scene_Object& Place(const char* template_name, Vector3 at) {
    Engine::Scene_Object* o = World->Instantiate(template_name, Root);
    o->Transform().Set_Position(at);
    return *o;
  }

  // The player's collector and magnet as the main scene has them, on a still body.
  void Add_Player() {
    auto& player = World->Create_Object("Player", Root);
    player.Set_Layer(World->Physics().Layer_Index("Player"));
    player.Add_Component<Engine::Rigid_Body>().Set_Is_Kinematic(true);
    auto trigger = [&](const char* name, float radius) -> Engine::Scene_Object& {
      auto& o = World->Create_Object(name, &player);
      o.Set_Layer(World->Physics().Layer_Index("Trigger"));
      auto& sphere = o.Add_Component<Engine::Sphere_Collider>();
      sphere.Set_Is_Trigger(true);
      sphere.Set_Radius(radius);
      sphere.Set_Center({0, 0.6f, 0});
      return o;
    };
    Collector = &trigger("Collector", 0.7f).Add_Component<Item_Collector>();
    Magnet = &trigger("Magnet", 3).Add_Component<Item_Puller>();
    Collector->Item_Puller = Magnet;
    Collector->Init_Item_Collector({});
  }

  void Step() {
    Magnet->On_Fixed_Update(Engine::Fixed_Step_Seconds);
    World->Physics().Step(Engine::Fixed_Step_Seconds);
  }

  std::unique_ptr<Engine::Runtime> World;
  Engine::Scene_Object* Root = nullptr;
  Item_Collector* Collector = nullptr;
  Item_Puller* Magnet = nullptr;
};

// One physics step of the magnet and the collector with 500 items lying, 100 of them
// inside the magnet. Every 25 steps (half a second) the ring is laid out again, so each
// round starts with 100 in hand and the collector keeps taking them.
void Magnet_And_Collector_Step(benchmark::State& state) {
  Item_Field field;
  field.Add_Player();
  std::vector<Engine::Scene_Object*> ring;
  std::vector<Vector3> ring_places;
  for (int i = 0; i < 100; ++i) {
    float angle = 0.0628f * static_cast<float>(i);
    float radius = 1.2f + 1.6f * static_cast<float>(i % 5) / 4;
    ring_places.push_back({radius * std::cos(angle), 0.05f, radius * std::sin(angle)});
    ring.push_back(&field.Place("Wood_Item", ring_places.back()));
  }
  for (int i = 0; i < 400; ++i)  // the rest of the level, spread side by side
    field.Place("Stone_Item", {-40 + 4.0f * static_cast<float>(i % 20), 0.05f, 6 + 4.0f * static_cast<float>(i / 20)});
  auto reset_ring = [&] {
    for (size_t i = 0; i < ring.size(); ++i) {
      ring[i]->Set_Active(true);
      ring[i]->Transform().Set_Position(ring_places[i]);
      ring[i]->Get_Component<Engine::Rigid_Body>()->Set_Velocity({});
    }
    field.World->Step_Frame(0);
  };
  reset_ring();
  for (int i = 0; i < 10; ++i) field.Step();
  int steps = 0;
  std::int64_t collected_before = 0;
  std::int64_t allocations = 0;
  double pulled = 0;
  for (auto _ : state) {
    if (++steps % 25 == 0) {
      state.PauseTiming();
      collected_before +=
          field.Collector->Get_Collected_Item_Count_In_Type(Item::Get_Item_Type(e_Item_Type::Wood_Item));
      field.Collector->Get_Inventory().clear();
      reset_ring();
      state.ResumeTiming();
    }
    std::int64_t before = Allocation_Count();
    field.Step();
    allocations += Allocation_Count() - before;
    pulled += static_cast<double>(field.Magnet->Pulled_Items.size());
  }
  using Counter = benchmark::Counter;
  state.counters["pulled/step"] = Counter(pulled, Counter::kAvgIterations);
  state.counters["collected/step"] = Counter(static_cast<double>(collected_before), Counter::kAvgIterations);
  state.counters["allocs/step"] = Counter(static_cast<double>(allocations), Counter::kAvgIterations);
}
BENCHMARK(Magnet_And_Collector_Step)->Unit(benchmark::kMicrosecond);

// The magnet's own share of that step: its tick over 100 pulled bodies.
void Magnet_Tick_100_Pulled(benchmark::State& state) {
  Item_Field field;
  field.Add_Player();
  field.Collector->Object().Set_Active(false);
  for (int i = 0; i < 100; ++i) {
    auto* body =
        field.Place("Wood_Item", {-20 + 0.4f * static_cast<float>(i), 0.05f, 10}).Get_Component<Engine::Rigid_Body>();
    field.Magnet->Pulled_Items.emplace_back(body);
  }
  field.World->Physics().Step(Engine::Fixed_Step_Seconds);
  std::int64_t before = Allocation_Count();
  for (auto _ : state) field.Magnet->On_Fixed_Update(Engine::Fixed_Step_Seconds);
  state.counters["allocs/tick"] =
      benchmark::Counter(static_cast<double>(Allocation_Count() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(Magnet_Tick_100_Pulled)->Unit(benchmark::kMicrosecond);

// A tree's death with its 5 drops, each made from the item template and thrown out.
void Entity_Death_With_Drops(benchmark::State& state) {
  Item_Field field;
  std::int64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Entity* tree = field.Place("Tree_Entity", {0, 0, 0}).Get_Component<Entity>();
    tree->Drop_On_Death = 5;
    state.ResumeTiming();
    std::int64_t before = Allocation_Count();
    tree->Handle_Die();
    allocations += Allocation_Count() - before;
    state.PauseTiming();
    for (size_t i = field.Root->Child_Count(); i-- > 1;) field.World->Destroy(*field.Root->Child(i));
    field.World->Step_Frame(0);
    state.ResumeTiming();
  }
  state.counters["allocs/death"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(Entity_Death_With_Drops)->Unit(benchmark::kMicrosecond);

}  // namespace
