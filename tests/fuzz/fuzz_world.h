// What the fuzz targets share: a game world as the game builds one, and the way a
// target reports a broken promise (an abort, which libFuzzer keeps as a crash input).
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/frame/runtime.h"
#include "game/shell/content_check.h"

namespace Kelvar_Fuzz {

constexpr float Frame = 1.0f / 60.0f;

// The shipped content folder.
std::filesystem::path Shipped_Content();

// A world of the island (the scene "Main" of `content`) that has run its first second,
// for targets that try many inputs on the running game (building it takes far longer
// than most inputs). Inputs add objects, so a fresh island is built once the world has
// grown to twice its size; the registry then points into the new one.
Engine::Runtime& Island(const std::filesystem::path& content);

// Stops the run with `why` when `promise` does not hold.
void Require(bool promise, std::string_view why);

}  // namespace Kelvar_Fuzz
