// Registers the entity classes: trees, rocks, animals, water sources and plants.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Entities_Classes(Engine::Class_Registry& registry);
