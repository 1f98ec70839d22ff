// Fuzzes the scene and template reader with hostile content. Each input is written as a
// scene file and as a template file into a copy of the shipped content folder (the
// shipped templates linked in, so an input can build on them and override their
// fields), then read the way the game reads content: as a scene and as a template in
// a world of their own, and as a level scene loaded next to the running island, which
// unloads it again. The promises: a file is refused whole, with a reason, adding
// nothing to the world; a file that is accepted comes to life, every object switched
// on, and runs its first frames; nothing crashes or hangs.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "fuzz_world.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Input_Name = "Fuzz_Input";

// The content folder the inputs are read from, removed when the process ends.
const fs::path& Content() {
  static const fs::path folder = fs::temp_directory_path() / ("kelvar-content-fuzz-" + std::to_string(getpid()));
  return folder;
}

void Remove_Content() {
  std::error_code ignored;
  fs::remove_all(Content(), ignored);
}

// Links every shipped folder and file in, except that scenes/ and templates/ hold links
// to the shipped files beside the input.
void Make_Content() {
  Remove_Content();
  const fs::path shipped = Kelvar_Fuzz::Shipped_Content();
  fs::create_directories(Content() / "scenes");
  fs::create_directories(Content() / "templates");
  for (const auto& entry : fs::directory_iterator(shipped)) {
    const fs::path name = entry.path().filename();
    if (name != "scenes" && name != "templates") fs::create_symlink(entry.path(), Content() / name);
  }
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : fs::directory_iterator(shipped / folder))
      fs::create_symlink(entry.path(), Content() / folder / entry.path().filename());
  std::atexit(Remove_Content);
}

void Write_Input(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Kelvar_Fuzz::Require(out.good(), "the input is written");
}

// As the content check does: components authored inactive are created when they become
// active, so everything is switched on for every component to run.
void Switch_On_Everything(Engine::Scene_Object& object) {
  object.Set_Active(true);
  for (size_t i = 0; i < object.Child_Count(); ++i) Switch_On_Everything(*object.Child(i));
}

void Run_First_Frames(Engine::Runtime& world) {
  for (int frame = 0; frame < 3; ++frame) world.Step_Frame(Kelvar_Fuzz::Frame);
}

void Read_As_Scene() {
  auto world = Kelvar_Fuzz::Make_World(Content());
  std::string error;
  Engine::Scene* scene = world->Load_Scene(Input_Name, error);
  if (!scene) {
    Kelvar_Fuzz::Require(!error.empty(), "a refused scene says why");
    Kelvar_Fuzz::Require(world->Scene_Count() == 0, "a refused scene adds nothing to the world");
    return;
  }
  for (size_t i = 0; i < scene->Root_Count(); ++i) Switch_On_Everything(*scene->Root(i));
  Run_First_Frames(*world);
}

void Read_As_Level() {
  Engine::Runtime& island = Kelvar_Fuzz::Island(Content());
  const size_t scenes = island.Scene_Count();
  std::string error;
  Engine::Scene* level = island.Load_Scene(Input_Name, error);
  if (!level) {
    Kelvar_Fuzz::Require(!error.empty(), "a refused level says why");
    Kelvar_Fuzz::Require(island.Scene_Count() == scenes, "a refused level adds nothing to the world");
    return;
  }
  for (size_t i = 0; i < level->Root_Count(); ++i) Switch_On_Everything(*level->Root(i));
  Run_First_Frames(island);
  island.Unload_Scene(*level);
  island.Step_Frame(Kelvar_Fuzz::Frame);
  Kelvar_Fuzz::Require(island.Find_Scene(Input_Name) == nullptr, "an unloaded level is gone");
  island.Log().Clear();
}

void Read_As_Template() {
  auto world = Kelvar_Fuzz::Make_World(Content());
  world->Create_Scene("Holder_Scene");
  Engine::Scene_Object& holder = world->Create_Object("Holder");
  std::string error;
  auto detached = world->Copy_Template(Input_Name, error);
  Engine::Scene_Object* copy = world->Instantiate(Input_Name, &holder);
  Kelvar_Fuzz::Require((detached != nullptr) == (copy != nullptr), "a template is refused both ways or neither");
  if (!copy) {
    Kelvar_Fuzz::Require(!error.empty(), "a refused template says why");
    Kelvar_Fuzz::Require(holder.Child_Count() == 0, "a refused template adds nothing to the world");
    return;
  }
  Switch_On_Everything(*copy);
  Run_First_Frames(*world);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Make_Content();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Write_Input(Content() / "scenes" / (std::string(Input_Name) + ".json"), data, size);
  Write_Input(Content() / "templates" / (std::string(Input_Name) + ".json"), data, size);
  Read_As_Scene();
  Read_As_Template();
  Read_As_Level();
  return 0;
}
