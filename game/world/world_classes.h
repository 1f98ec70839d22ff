// Registers the world interactables: structures, merchants, boxes, action triggers,
// cinematics and talk volumes; and the game action kinds on them (structures, merchants,
// cinematics), with the action fields that name them.
#pragma once

namespace Engine {
class Class_Registry;
}
class Game_Action_Kinds;

void Register_World_Classes(Engine::Class_Registry& registry);
void Register_World_Action_Kinds(Game_Action_Kinds& kinds);
