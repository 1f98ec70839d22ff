#include "engine/animation/animation_library.h"

#include "engine/core/json_read.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace Engine {

Animation_Library& Animation_Library::Of(World& world) { return *world.Service<Animation_Library>(); }

std::shared_ptr<const Animator_Controller> Animation_Library::Controller(std::string_view name, std::string& error) {
  error.clear();
  if (auto it = Controllers_.find(name); it != Controllers_.end()) return it->second;
  if (!Scene_Loader::Is_Plain_Name(name)) {
    error = "\"" + std::string(name) + "\" is not a plain controller name (letters, digits, '_' and '-')";
    return nullptr;
  }
  const std::filesystem::path file = World_.Content_Root() / "animators" / (std::string(name) + ".json");
  std::optional<Json> json = Read_Json_File(file, error);
  if (!json) return nullptr;
  std::optional<Animator_Controller> controller = Read_Animator_Controller(*json, file.string(), name, error);
  if (!controller) return nullptr;
  auto shared = std::make_shared<const Animator_Controller>(std::move(*controller));
  Controllers_.emplace(std::string(name), shared);
  return shared;
}

void Animation_Library::Release_Unused() {
  std::erase_if(Controllers_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace Engine
