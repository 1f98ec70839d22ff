// Registers the render components (camera, lights, environment, mesh and sprite
// renderers, particle systems) with a world's class registry.
#pragma once

namespace Engine {
class Class_Registry;

void Register_Render_Classes(Class_Registry& registry);
}  // namespace Engine
