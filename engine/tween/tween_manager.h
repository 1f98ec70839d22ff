// Tweens and sequences of the world, advanced once a frame.
#pragma once

namespace Engine {

class World;

class Tween_Manager {
 public:
  explicit Tween_Manager(World& world) : World_(world) {}
  // Advances every running tween by `delta_seconds`.
  void Update(float delta_seconds);

 private:
  World& World_;
};

}  // namespace Engine
