// Synthesiser: renders a sound recipe into a clip. The same recipe always yields the same
// samples: noise comes from a generator seeded per layer inside the render, never from global
// state, so headless runs and tests hear exactly what the game plays.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace Engine {

// Changes whenever a change to the synthesiser changes the samples it renders, so that
// clips cached on disk by an earlier version are rendered again.
inline constexpr std::uint32_t Synthesiser_Version = 1;

// Renders every layer of `recipe` and mixes them into one clip named after the recipe. The
// samples are not clipped: a recipe that peaks above 1 shows it in the clip.
Audio_Clip Synthesise(const Sound_Recipe& recipe);

}  // namespace Engine
