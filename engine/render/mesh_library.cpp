/*
 * Hands out meshes by name from a cache that uses Build_Mesh as its builder. Get always returns a
 * mesh, falling back to the placeholder when the cache has none.
 */
#include "engine/render/mesh_library.h"

#include "engine/core/world.h"
#include "engine/render/mesh_file.h"

namespace Engine {

Mesh_Library::Mesh_Library(std::filesystem::path folder) : Cache_(std::move(folder), "meshes", &Build_Mesh) {}

Mesh_Library& Mesh_Library::Of(World& world) {
  if (Mesh_Library* library = world.Service<Mesh_Library>()) return *library;
  // The library is handed over to the world here, so the reference has to be fetched back from it.
  world.Set_Service(std::make_unique<Mesh_Library>(world.Content_Root() / "meshes"));
  return *world.Service<Mesh_Library>();
}

void Mesh_Library::Prepare_All() {
  std::string unused;  // kept by the cache and reported on first use
  for (const std::string& name : File_Names()) Cache_.Find(name, unused);
}

const Mesh_Data& Mesh_Library::Get(std::string_view name, Log& log) {
  const Mesh_Data* mesh = Cache_.Find_Or_Report(name, log, "Mesh");
  return mesh ? *mesh : Placeholder();
}

const Mesh_Data& Mesh_Library::Placeholder() {
  // Built on the first call and kept until the program ends, so returned references stay valid.
  static const Mesh_Data placeholder = [] {
    Mesh_Data mesh;
    std::string unused;
    Json file = {{"Parts", Json::array({{{"Shape", "Rounded_Box"},
                                         {"Position", {0, 0.3, 0}},
                                         {"Scale", {0.6, 0.6, 0.6}},
                                         {"Radius", 0.08},
                                         {"Color", "#b4b4b4"}}})}};
    // The include function can stay empty because this one part names no other mesh.
    Build_Mesh(file, "placeholder", {}, mesh, unused);
    return mesh;
  }();
  return placeholder;
}

}  // namespace Engine
