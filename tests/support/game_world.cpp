/*
 * Builds a runtime over a content folder, fills its class registry and installs services, then
 * loads scenes into it and advances its clock in fixed frames.
 */
#include "support/game_world.h"

#include <gtest/gtest.h>

#include "engine/engine_classes.h"
#include "engine/frame/runtime.h"
#include "game/game_classes.h"
#include "game/services/install_services.h"

namespace Kelvar_Test {

std::filesystem::path Game_Fixtures() { return std::filesystem::path(KELVAR_FIXTURES_DIR) / "game"; }

std::unique_ptr<Engine::Runtime> Make_Game_World(const std::filesystem::path& content, const std::string& ads_mode) {
  auto world = std::make_unique<Engine::Runtime>(content);
  Engine::Register_Engine_Classes(world->Classes());
  Register_Game_Classes(world->Classes());
  Install_Services(*world, {ads_mode, "", false, {}, nullptr});
  return world;
}

Engine::Scene& Load(Engine::Runtime& world, const std::string& scene) {
  std::string error;
  Engine::Scene* s = world.Load_Scene(scene, error);
  if (!s) {
    ADD_FAILURE() << error;
    // ADD_FAILURE records the failure without leaving the function, so a new scene of the same
    // name gives the caller a valid reference.
    return world.Create_Scene(scene);
  }
  return *s;
}

void Run(Engine::Runtime& world, double seconds) {
  // The 1e-9 absorbs rounding in the summed time, which could otherwise cost an extra frame; zero
  // seconds steps nothing.
  double end = world.Time() + seconds - 1e-9;
  while (world.Time() < end) world.Step_Frame(Frame);
}

}  // namespace Kelvar_Test
