// A loaded scene: a name and the root objects it owns. The main scene and the level
// scenes loaded next to it are Scenes of one World.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_list.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace Engine {

class Scene : public Ref_Target {
 public:
  explicit Scene(std::string name) : Name_(std::move(name)) {}

  const std::string& Name() const { return Name_; }
  size_t Root_Count() const { return Roots_.size(); }
  Scene_Object* Root(size_t index) const { return Roots_[index].get(); }
  // The first root object with this name, or null.
  Scene_Object* Find_Root(std::string_view name) const;
  // The object at a "/"-separated path starting with a root's name, or null.
  Scene_Object* Find(std::string_view path) const;
  // Adds a built root before the scene is handed to the world (the loader).
  void Add_Root_Before_Adopt(std::unique_ptr<Scene_Object> root) { Roots_.push_back(std::move(root)); }
  // Whether an unload was asked for; its objects go at the end of that frame.
  bool Unloading() const { return Unloading_; }

 private:
  friend class World;
  friend class Scene_Object;

  std::string Name_;
  Object_List Roots_;
  bool Unloading_ = false;
};

}  // namespace Engine
