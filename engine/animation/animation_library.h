// Animation controllers read from content/animators/, shared by the animators that use them.
//
// A controller is read and checked on first use and then cached by name; every animator
// naming it shares the one copy until Release_Unused finds no animator holding it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animator_controller.h"

namespace Engine {

class World;

class Animation_Library {
 public:
  explicit Animation_Library(World& world) : World_(world) {}
  // The animation library of a world that hosts one (an Engine::Runtime does).
  static Animation_Library& Of(World& world);

  // The controller content/animators/<name>.json; null with `error` naming the file and
  // the field when it cannot be read. A refused file is read again on the next call.
  std::shared_ptr<const Animator_Controller> Controller(std::string_view name, std::string& error);
  // Drops controllers that no animator uses any more.
  void Release_Unused();
  // How many controllers are cached.
  size_t Cached_Count() const { return Controllers_.size(); }

 private:
  World& World_;
  std::map<std::string, std::shared_ptr<const Animator_Controller>, std::less<>> Controllers_;
};

}  // namespace Engine
