// Registers the crafting classes, and the game action kinds that switch a station.
#pragma once

namespace Engine {
class Class_Registry;
}
class Game_Action_Kinds;

void Register_Crafting_Classes(Engine::Class_Registry& r);
void Register_Crafting_Action_Kinds(Game_Action_Kinds& kinds);
