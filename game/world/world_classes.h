// Registers the world interactables: structures, merchants, boxes, action triggers,
// cinematics and talk volumes.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_World_Classes(Engine::Class_Registry& registry);
