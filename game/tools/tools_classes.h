// Registers the tool classes: the tools, their range volume and the holder.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Tools_Classes(Engine::Class_Registry& registry);
