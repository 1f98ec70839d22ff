/*
 * Finds a scene's objects by name or path: the first path segment is matched against the roots,
 * the rest within the found root's tree.
 */
#include "engine/core/scene.h"

namespace Engine {

Scene_Object* Scene::Find_Root(std::string_view name) const {
  for (const auto& r : Roots_)
    if (r->Name() == name) return r.get();
  return nullptr;
}

Scene_Object* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  Scene_Object* root = Find_Root(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

}  // namespace Engine
