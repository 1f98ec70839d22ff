// The component classes of the game's feedback and outside services, for the class
// registry.
#pragma once

namespace Engine {
class Class_Registry;
}

// Registers Audio_Control, Monetization_Control, Analytics_Control,
// Move_On_Remote_Config and Show_On_Remote_Config.
void Register_Services_Classes(Engine::Class_Registry& registry);
