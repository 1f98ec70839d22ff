// Registers the presentation helpers: motions, display helpers, the object sequence and
// the event hub.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Util_Classes(Engine::Class_Registry& registry);
