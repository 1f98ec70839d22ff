// Registers every component class of the game with a world's class registry, under
// the names content files use.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Game_Classes(Engine::Class_Registry& registry);
