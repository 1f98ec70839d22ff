#include "engine/physics/physics_world.h"

#include "engine/core/json_read.h"
#include "engine/core/world.h"

namespace Engine {

Physics_World::Physics_World(World& world) : World_(world), Layer_Names_{"Default"} {}

Physics_World::~Physics_World() = default;

int Physics_World::Layer_Index(std::string_view name) const {
  for (size_t i = 0; i < Layer_Names_.size(); ++i)
    if (Layer_Names_[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& Physics_World::Layer_Name(int index) const {
  static const std::string none;
  return index >= 0 && index < static_cast<int>(Layer_Names_.size()) ? Layer_Names_[index] : none;
}

void Physics_World::Step(float) {}

}  // namespace Engine
