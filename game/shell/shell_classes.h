// The component classes of the game's shell (the entry component, sections, screens,
// the game and level controls), for the class registry.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Shell_Classes(Engine::Class_Registry& registry);
