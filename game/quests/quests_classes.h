// Registers the quests' component classes, and the game action kinds the quests own:
// the quest kinds, the kinds on engine objects (show, hide, animator, component), and
// those on the player's parts, which sit below the quests (input, camera, animation).
#pragma once

namespace Engine {
class Class_Registry;
}
class Game_Action_Kinds;

void Register_Quests_Classes(Engine::Class_Registry& registry);
void Register_Quests_Action_Kinds(Game_Action_Kinds& kinds);
