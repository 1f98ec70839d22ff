// Registers every component class of the engine (physics, UI, animation, rendering
// data, audio) with a world's class registry.
#pragma once

namespace Engine {
class Class_Registry;

void Register_Engine_Classes(Class_Registry& registry);
}  // namespace Engine
