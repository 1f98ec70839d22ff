// The meshes of content/meshes/, built from their files on first use (or all up front,
// behind the loading screen) and kept.
// A mesh that cannot be built is reported once and drawn as a neutral placeholder,
// so a content mistake never takes the game down.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/content_cache.h"
#include "engine/render/mesh_data.h"

namespace Engine {

class World;

class Mesh_Library {
 public:
  // The world's library of <content>/meshes, made as a world service on first use (for
  // engine code that needs a mesh's shape without drawing it).
  static Mesh_Library& Of(World& world);

  // `folder` holds <Name>.json mesh files.
  explicit Mesh_Library(std::filesystem::path folder);

  // The mesh `name`, built on first use; null with the reason in `error`.
  const Mesh_Data* Find(std::string_view name, std::string& error) { return Cache_.Find(name, error).get(); }
  // The mesh, or the placeholder after writing the reason to `log` the first time.
  const Mesh_Data& Get(std::string_view name, Log& log);
  // A plain grey block that stands in for meshes that cannot be built.
  static const Mesh_Data& Placeholder();
  // The names of every mesh file in the folder, sorted.
  std::vector<std::string> File_Names() const { return Cache_.File_Names(); }
  // Builds every mesh of the folder now (one that cannot be built is reported when it
  // is first asked for, as before), so that no frame of play reads a mesh file.
  void Prepare_All();

 private:
  Content_Cache<Mesh_Data> Cache_;
};

}  // namespace Engine
