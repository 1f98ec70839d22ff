// Registers the HUD and popup classes, and the game action kinds that open the
// found-item popup: the found item, and the tool unlock, which shows the tool there.
#pragma once

namespace Engine {
class Class_Registry;
}
class Game_Action_Kinds;

void Register_Ui_Classes(Engine::Class_Registry& registry);
void Register_Ui_Action_Kinds(Game_Action_Kinds& kinds);
