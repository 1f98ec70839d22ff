// The component classes of the game's shell (the entry component, sections, screens,
// the game and level controls), for the class registry, and the game action kinds that
// open the game screen's found-item popup: the found item, and the tool unlock, which
// shows the tool there (the game screen is the shell's).
#pragma once

namespace Engine {
class Class_Registry;
}
class Game_Action_Kinds;

void Register_Shell_Classes(Engine::Class_Registry& registry);
void Register_Shell_Action_Kinds(Game_Action_Kinds& kinds);
