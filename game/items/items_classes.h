// Registers the item classes: the item kinds, the collector and the magnet.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Items_Classes(Engine::Class_Registry& registry);
