// Worlds for game tests: every class registered, a content folder, and a store.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace Kelvar_Test {

constexpr float Frame = 1.0f / 60.0f;

// The game's test content: tests/fixtures/game.
std::filesystem::path Game_Fixtures();

// A world over `content` with every engine and game class registered and the scripted
// services installed (ads succeed unless `ads_mode` says otherwise).
std::unique_ptr<Engine::Runtime> Make_Game_World(const std::filesystem::path& content,
                                                 const std::string& ads_mode = "success");

// Loads a scene and fails the test with the loader's message when it cannot.
Engine::Scene& Load(Engine::Runtime& world, const std::string& scene);

// Steps the world by whole frames until `seconds` of game time have passed.
void Run(Engine::Runtime& world, double seconds);

}  // namespace Kelvar_Test
