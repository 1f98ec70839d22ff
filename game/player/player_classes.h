// The component classes of the player (touch input, joystick, movement, character,
// cameras), for the class registry.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Player_Classes(Engine::Class_Registry& registry);
