// Registers the HUD and popup classes.
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Ui_Classes(Engine::Class_Registry& registry);
