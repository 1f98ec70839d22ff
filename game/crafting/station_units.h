// What the station units share: who the player is, and what they tell the world.
#pragma once

#include "engine/core/callback.h"

namespace Engine {
class Scene_Object;
}

// Whether `object` is the scene object of the registry's player controller.
bool Is_Player_Object(const Engine::Scene_Object& object);

// What the station units of one class (inlets, workers) tell the world
// (World_Channel<Unit_Events<Unit>>); the station popup of that class listens and shows
// the unit the player stands at.
template <class Unit>
struct Unit_Events {
  Engine::Listener_List<Unit*> Entered;  // the player walked into the unit's volume
  Engine::Listener_List<Unit*> Left;     // the player left it
};
