// Saving and restoring a world of 10,000 Save_Active_State objects: time and bytes; and
// reading a hostile record of many keys, whose time grows with the keys, not their square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/save/save_active_state.h"
#include "game/shell/game_control.h"
#include "game/shell/main_game_control.h"
#include "game/tools/game_elements.h"

namespace {

constexpr int Saved_Objects = 10000;

// Writes a scene with the entry component, the game control and the world root
// holding `count` saved objects, and returns its content folder.
std::filesystem::path Write_Content(int count) {
  auto dir = std::filesystem::temp_directory_path() / "kelvar_save_bench";
  std::filesystem::create_directories(dir / "scenes");
  Engine::Json objects = Engine::Json::array();
  for (int i = 0; i < count; ++i)
    objects.push_back(
        {{"Name", "Saved_" + std::to_string(i)},
         {"Active", i % 2 == 0},
         {"Components", Engine::Json::array({{{"Class", "Save_Active_State"}, {"_ID", "id" + std::to_string(i)}}})}});
  Engine::Json scene = {
      {"Objects",
       Engine::Json::array(
           {{{"Name", "Main"},
             {"Components", Engine::Json::array({{{"Class", "Main_Game_Control"},
                                                  {"Game_Control", "Main/Game_Control"},
                                                  {"Game_Elements", "Main/Game_Elements"}}})},
             {"Children", Engine::Json::array({{{"Name", "Game_Control"},
                                                {"Components", Engine::Json::array({{{"Class", "Game_Control"}}})}},
                                               {{"Name", "Game_Elements"},
                                                {"Components", Engine::Json::array({{{"Class", "Game_Elements"}}})},
                                                {"Children", objects}}})}}})}};
  std::ofstream(dir / "scenes" / "Main.json") << scene.dump();
  return dir;
}

struct Save_World {
  Engine::Runtime World;
  Game_Control* Control = nullptr;

  explicit Save_World(const std::filesystem::path& content) : World(content) {
    auto& classes = World.Classes();
    classes.Add<Main_Game_Control>("Main_Game_Control");
    classes.Add<Game_Control>("Game_Control");
    classes.Add<Game_Elements>("Game_Elements");
    classes.Add<Save_Active_State>("Save_Active_State");
    std::string error;
    Engine::Scene* scene = World.Load_Scene("Main", error);
    if (!scene) throw std::runtime_error(error);
    Control = scene->Find("Main/Game_Control")->Get_Component<Game_Control>();
  }
};

void BM_Save_Game_Data(benchmark::State& state) {
  Save_World w(Write_Content(Saved_Objects));
  for (auto _ : state) w.Control->Save_Game_Data();
  state.counters["bytes"] = static_cast<double>(w.World.Store().Get_String("Scene_Save_Data").size());
}
BENCHMARK(BM_Save_Game_Data)->Unit(benchmark::kMillisecond);

void BM_Load_Game_Data(benchmark::State& state) {
  Save_World w(Write_Content(Saved_Objects));
  w.Control->Save_Game_Data();
  for (auto _ : state) w.Control->Load_Game_Data();
  state.counters["bytes"] = static_cast<double>(w.World.Store().Get_String("Scene_Save_Data").size());
}
BENCHMARK(BM_Load_Game_Data)->Unit(benchmark::kMillisecond);

// A record of `state.range(0)` keys, as a hostile store may hold one.
void BM_Parse_Record_With_Many_Keys(benchmark::State& state) {
  std::string text = "{\"Active\":true";
  for (int64_t i = 0; i < state.range(0); ++i) text += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  for (auto _ : state) {
    Engine::Json record;
    std::string error;
    benchmark::DoNotOptimize(Engine::Parse_Record_Text(text, record, error));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Parse_Record_With_Many_Keys)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The frame that runs a delayed save, with the store in a file: against
// BM_Save_Game_Data (a store in memory) it shows what the write to the file adds.
void BM_Save_Frame(benchmark::State& state) {
  Save_World w(Write_Content(Saved_Objects));
  auto folder = std::filesystem::temp_directory_path() / "kelvar_save_frame_bench";
  std::filesystem::remove_all(folder);
  std::string problem;
  w.World.Set_Store(Engine::Key_Value_Store::Open(folder / "kelvar.db", problem));
  for (auto _ : state) {
    state.PauseTiming();
    w.Control->Delay_Save_Game(0, false);
    state.ResumeTiming();
    w.World.Step_Frame(1 / 60.f);  // the delay ends in this frame
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Save_Frame)->Unit(benchmark::kMillisecond);

}  // namespace
