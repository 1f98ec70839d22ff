// The component classes of saving, for the class registry.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Save_Classes(Engine::Class_Registry& registry);
