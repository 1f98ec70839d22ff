// The debug hook of scripted input files (app/input_script.h): a hit on a living thing
// named by its object path, as one tool stroke would give it.
#pragma once

#include <string>

namespace Engine {
class Scene_Object;
class World;
}  // namespace Engine

// The object at `path` (a root's name, then children's names) in any of the world's
// scenes, or null.
Engine::Scene_Object* Find_In_Scenes(Engine::World& world, const std::string& path);

// One hit on the entity at `path`. Returns false, and logs why, when there is no entity
// there.
bool Hit_Entity_At(Engine::World& world, const std::string& path);
