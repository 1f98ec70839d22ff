// Animation controllers read from content/animators/, shared by the animators that use them.
#pragma once

namespace Engine {

class World;

class Animation_Library {
 public:
  explicit Animation_Library(World& world) : World_(world) {}
  // Drops controllers that no animator uses any more.
  void Release_Unused();

 private:
  World& World_;
};

}  // namespace Engine
