// The renderer's CPU side: sorting a frame of many objects into instanced batches with
// culling (and the sun's casters), posing animated figures, and the start-up work of
// building every mesh and painting every icon. Counters report the draw calls a frame
// would make.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/render/draw_list.h"
#include "app/render/icon_atlas.h"
#include "app/render/sun_view.h"
#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"

namespace {

const std::filesystem::path Content = std::filesystem::path(KELVAR_SOURCE_DIR) / "content";
constexpr Engine::Vector2 Screen{1080, 1920};
// Passes drawn once a frame whatever the scene holds: sky, sea, billboards, UI.
constexpr int Fixed_Draw_Calls = 4;

// An island of `count` objects of a few meshes on the island's ground, seen by the game's
// camera.
struct Island {
  explicit Island(int count) {
    const char* meshes[] = {"Tree", "Rock", "Bush", "Palm", "Berry_Bush", "Wheat"};
    Engine::Random random(3);
    for (int i = 0; i < count; ++i) {
      auto& o = World.Create_Object("Prop");
      Engine::Vector2 p = random.Inside_Unit_Circle() * 26.0f;
      o.Transform().Set_Position({p.x, 0, p.y});
      o.Transform().Set_Euler_Angles({0, random.Range(0, 360), 0});
      auto& r = o.Add_Component<Engine::Mesh_Renderer>();
      r.Mesh = meshes[i % 6];
    }
    // The ground lies across every edge of the view, as the island's does.
    World.Create_Object("Ground").Add_Component<Engine::Mesh_Renderer>().Mesh = "Ground_Island";
    auto& eye = World.Create_Object("Camera");
    eye.Transform().Set_Position({0, 14, -11});
    eye.Transform().Set_Euler_Angles({50, 0, 0});
    Camera = &eye.Add_Component<Engine::Camera>();
    Engine::Log log;
    for (const char* m : meshes) Library.Get(m, log);
    Library.Get("Ground_Island", log);
  }
  Engine::Runtime World;
  Engine::Camera* Camera = nullptr;
  Engine::Mesh_Library Library{Content / "meshes"};
};

void Build_Frame(benchmark::State& state, bool shadows) {
  Island island(static_cast<int>(state.range(0)));
  Draw_List_Builder builder;
  Draw_List list;
  Engine::Log log;
  auto& registry = Engine::Render_Registry::Of(island.World);
  auto meshes = [&](const std::string& mesh) -> const Engine::Mesh_Data& { return island.Library.Get(mesh, log); };
  Frustum view = Frustum::From_Matrix(island.Camera->View_Projection(Screen));
  Frustum sun = Frustum::From_Matrix(
      Fit_Sun_View(*island.Camera, Screen, Engine::Vector3{-0.4f, -0.8f, 0.45f}.Normalized(), 45, 2048)
          .View_Projection);
  for (auto _ : state) {
    builder.Build(registry, view, shadows ? &sun : nullptr, island.Camera->Transform().Position(), meshes, list);
    benchmark::DoNotOptimize(list.Opaque.data());
  }
  state.counters["batches"] = static_cast<double>(list.Opaque.size() + list.Transparent.size());
  state.counters["draw_calls"] =
      static_cast<double>(list.Opaque.size() + list.Transparent.size() + list.Shadow_Casters.size() + Fixed_Draw_Calls);
  state.counters["culled"] = static_cast<double>(list.Culled);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Draw_List(benchmark::State& state) { Build_Frame(state, false); }
void BM_Draw_List_With_Shadows(benchmark::State& state) { Build_Frame(state, true); }
BENCHMARK(BM_Draw_List)->Arg(200)->Arg(2000);
BENCHMARK(BM_Draw_List_With_Shadows)->Arg(200)->Arg(2000);

// Seen by the game's camera, builds the draw list of `world` (every object drawn with
// `mesh`, with no sun) once an iteration; returns the last list.
Draw_List Build_Every_Iteration(benchmark::State& state, Engine::World& world, const Engine::Mesh_Data& mesh) {
  auto& eye = world.Create_Object("Camera");
  eye.Transform().Set_Position({0, 14, -11});
  eye.Transform().Set_Euler_Angles({50, 0, 0});
  auto& camera = eye.Add_Component<Engine::Camera>();
  Draw_List_Builder builder;
  Draw_List list;
  Frustum view = Frustum::From_Matrix(camera.View_Projection(Screen));
  for (auto _ : state)
    builder.Build(
        Engine::Render_Registry::Of(world), view, nullptr, eye.Transform().Position(),
        [&](const std::string&) -> const Engine::Mesh_Data& { return mesh; }, list);
  return list;
}

// A forest: every object one tree, so the whole scene is one batch however many there are.
void BM_Draw_List_Forest(benchmark::State& state) {
  Engine::Runtime world;
  Engine::Mesh_Library library(Content / "meshes");
  Engine::Log log;
  const Engine::Mesh_Data& tree = library.Get("Tree", log);
  for (int i = 0; i < state.range(0); ++i) {
    auto& o = world.Create_Object("Tree");
    o.Transform().Set_Position({static_cast<float>(i % 40) - 20, 0, static_cast<float>(i / 40) - 10});
    o.Add_Component<Engine::Mesh_Renderer>().Mesh = "Tree";
  }
  Draw_List list = Build_Every_Iteration(state, world, tree);
  state.counters["draw_calls"] = static_cast<double>(list.Opaque.size() + Fixed_Draw_Calls);
}
BENCHMARK(BM_Draw_List_Forest)->Arg(2000);

// Walking figures: every limb and the tool in hand drawn where its pose puts it, so
// the list pays for evaluating the pose sets of content/poses/.
void BM_Draw_List_Posed_Figures(benchmark::State& state) {
  Engine::Runtime world(Content);
  Engine::Mesh_Library library(Content / "meshes");
  Engine::Log log;
  const Engine::Mesh_Data& body_mesh = library.Get("Character_Body", log);
  auto add = [&](const char* name, Engine::Vector3 at, Engine::Scene_Object* parent) {
    auto& o = world.Create_Object(name, parent);
    o.Transform().Set_Local_Position(at);
    o.Add_Component<Engine::Mesh_Renderer>().Mesh = "Character_Body";
    return &o;
  };
  for (int i = 0; i < state.range(0); ++i) {
    auto& figure = world.Create_Object("Figure");
    figure.Transform().Set_Position({static_cast<float>(i % 10) * 2 - 10, 0, static_cast<float>(i / 10) * 2});
    auto* body = add("Body", {0, 0.8f, 0}, &figure);
    add("Head", {0, 0.6f, 0}, body);
    add("Arm_L", {-0.36f, 0.5f, 0}, body);
    add("Tool_Hand", {0, -0.55f, 0.05f}, add("Arm_R", {0.36f, 0.5f, 0}, body));
    add("Leg_L", {-0.15f, 0.62f, 0}, &figure);
    add("Leg_R", {0.15f, 0.62f, 0}, &figure);
    auto& animator = figure.Add_Component<Engine::Animator>();
    animator.Set_Controller("Character");
    animator.Play("Walk", 0, 0.1f * static_cast<float>(i));
  }
  world.Step_Frame(1.0f / 60);
  Build_Every_Iteration(state, world, body_mesh);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 7);
}
BENCHMARK(BM_Draw_List_Posed_Figures)->Arg(20)->Arg(100);

void BM_Build_All_Meshes(benchmark::State& state) {
  for (auto _ : state) {
    Engine::Mesh_Library library(Content / "meshes");
    std::string error;
    for (const std::string& name : library.File_Names()) benchmark::DoNotOptimize(library.Find(name, error));
  }
}
BENCHMARK(BM_Build_All_Meshes)->Unit(benchmark::kMillisecond);

void BM_Paint_Icon_Atlas(benchmark::State& state) {
  Engine::Log log;
  for (auto _ : state) benchmark::DoNotOptimize(Icon_Atlas::Build(Content / "icons", 1.5f, log).Width());
}
BENCHMARK(BM_Paint_Icon_Atlas)->Unit(benchmark::kMillisecond);

}  // namespace
