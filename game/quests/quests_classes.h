// Registers the quests' component classes.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Quests_Classes(Engine::Class_Registry& registry);
