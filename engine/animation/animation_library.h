// Animation controllers read from content/animators/, shared by the animators that use
// them, and the pose sets of content/poses/ that they name.
//
// A controller or pose set is read and checked on first use and then cached by name
// (Content_Cache); every user shares the one copy until Release_Unused finds nothing
// holding it. A file that cannot be read is read again on the next request.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/render/content_cache.h"

namespace Engine {

class World;

class Animation_Library {
 public:
  explicit Animation_Library(World& world);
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
  size_t Cached_Count() const { return Controllers_.Count() + Pose_Sets_.Count(); }

 private:
  std::shared_ptr<const Animator_Controller> Read_Controller(std::string_view name, std::string& error);

  World& World_;
  Content_Cache<const Animator_Controller> Controllers_;
  Content_Cache<const Pose_Set> Pose_Sets_;
};

}  // namespace Engine
