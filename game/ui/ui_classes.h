// Registers the HUD's components: the power-up panel, the item indicators and progress
// bar, and the tutorial hints.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_UI_Classes(Engine::Class_Registry& registry);
