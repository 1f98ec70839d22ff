// Registers every component class of the game with a world's class registry, under
// the names content files use. Each subsystem folder lists its own classes in its
// `<folder>_classes.cpp` (game/shell/shell_classes.cpp, ...); this only calls them, and
// the folders' registrations of the game action kinds (game/quests/game_action_kinds.h).
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Game_Classes(Engine::Class_Registry& registry);
