// The component classes of the audio module, for the class registry.
#pragma once

namespace Engine {

class Class_Registry;

// Registers the audio source ("Audio_Source") and the audio listener ("Audio_Listener").
void Register_Audio_Classes(Class_Registry& registry);

}  // namespace Engine
