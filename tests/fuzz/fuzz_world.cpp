/*
 * Builds whole game worlds for the fuzz targets and turns a broken promise into an abort.
 * Make_World hands the caller a new world to own, while Island keeps a single one in a static and
 * lends it out, so what one input leaves behind is still there for the next until the island is
 * rebuilt.
 */
#include "fuzz_world.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/scene_object.h"
#include "engine/engine_classes.h"
#include "engine/store/key_value_store.h"
#include "game/game_classes.h"
#include "game/services/install_services.h"

namespace Kelvar_Fuzz {

std::filesystem::path Shipped_Content() { return std::filesystem::path(KELVAR_SOURCE_DIR) / "content"; }

std::unique_ptr<Engine::Runtime> Make_World(const std::filesystem::path& content) {
  auto world = std::make_unique<Engine::Runtime>(content);
  world->Set_Store(Engine::Key_Value_Store::Open_In_Memory());
  Engine::Register_Engine_Classes(world->Classes());
  Register_Game_Classes(world->Classes());
  Install_Services(*world, {"success", "", false, {}, nullptr});
  return world;
}

namespace {

size_t Object_Count(const Engine::World& world) {
  size_t count = 0;
  world.For_Each_Object([&count](const Engine::Scene_Object&) { ++count; });
  return count;
}

}  // namespace

Engine::Runtime& Island(const std::filesystem::path& content) {
  static std::unique_ptr<Engine::Runtime> island;
  static size_t fresh_objects = 0;  // how many objects a fresh island holds
  // With 400 objects in a fresh island, 800 still returns the old one and 801 rebuilds it, which
  // ends references handed out before.
  if (island && Object_Count(*island) <= 2 * fresh_objects) return *island;
  island.reset();
  island = Make_World(content);
  std::string error;
  Require(island->Load_Scene("Main", error) != nullptr, error);
  for (int frame = 0; frame < 60; ++frame) island->Step_Frame(Frame);
  fresh_objects = Object_Count(*island);
  return *island;
}

void Require(bool promise, std::string_view why) {
  if (promise) return;
  std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(why.size()), why.data());
  std::abort();
}

}  // namespace Kelvar_Fuzz
