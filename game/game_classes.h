// Registers every component class of the game with a world's class registry, under
// the names content files use. Each subsystem folder lists its own classes in its
// `<folder>_classes.cpp` (game/shell/shell_classes.cpp, ...); this only calls them.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Game_Classes(Engine::Class_Registry& registry);
