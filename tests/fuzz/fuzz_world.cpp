#include "fuzz_world.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/scene_object.h"
#include "game/shell/game_host.h"

namespace Kelvar_Fuzz {

std::filesystem::path Shipped_Content() { return std::filesystem::path(KELVAR_SOURCE_DIR) / "content"; }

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
  if (island && Object_Count(*island) <= 2 * fresh_objects) return *island;
  island.reset();
  island = Make_Check_World(content);
  std::string error;
  // Judged as the launch judges it: a main scene the game would refuse is no island.
  Require(Game_Host::Load_Game(*island, error), error);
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
