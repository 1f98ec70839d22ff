// Animation controllers read from content/animators/, shared by the animators that use
// them, and the pose sets of content/poses/ that they name.
//
// A controller or pose set is read and checked on first use and then cached by name;
// every user shares the one copy until Release_Unused finds nothing holding it.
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

  // The controller content/animators/<name>.json, with the pose set it names; null with
  // `error` naming the file and the field when either cannot be read. A refused file is
  // read again on the next call.
  std::shared_ptr<const Animator_Controller> Controller(std::string_view name, std::string& error);
  // The pose set content/poses/<name>.json, the same way.
  std::shared_ptr<const Pose_Set> Poses(std::string_view name, std::string& error);
  // Drops controllers that no animator uses any more, then pose sets no controller uses.
  void Release_Unused();
  // How many controllers and pose sets are cached.
  size_t Cached_Count() const { return Controllers_.size() + Pose_Sets_.size(); }

 private:
  World& World_;
  std::map<std::string, std::shared_ptr<const Animator_Controller>, std::less<>> Controllers_;
  std::map<std::string, std::shared_ptr<const Pose_Set>, std::less<>> Pose_Sets_;
};

}  // namespace Engine
