// The physics world: named layers and their collision matrix, bodies, colliders and
// trigger volumes, stepped at the fixed physics step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class World;

class Physics_World {
 public:
  explicit Physics_World(World& world);
  ~Physics_World();

  // The number of a layer name, or -1 when the name is unknown.
  int Layer_Index(std::string_view name) const;
  const std::string& Layer_Name(int index) const;

  // Advances the simulation by one fixed step and reports trigger enters and leaves.
  void Step(float step_seconds);

 private:
  World& World_;
  std::vector<std::string> Layer_Names_;
};

}  // namespace Engine
