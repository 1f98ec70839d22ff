/*
 * Holds content names to the same rule as the scene loader's.
 */
#include "engine/render/content_cache.h"

#include "engine/scene/scene_loader.h"

namespace Engine {

bool Is_Plain_Content_Name(std::string_view name) { return Scene_Loader::Is_Plain_Name(name); }

}  // namespace Engine
