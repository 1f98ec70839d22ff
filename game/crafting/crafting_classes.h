/*
 * Declares the function that adds the crafting classes to a registry.
 */
#pragma once

namespace Engine {
class Class_Registry;
}

void Register_Crafting_Classes(Engine::Class_Registry& r);
