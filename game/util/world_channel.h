// A world-level channel: one instance of `Events` per world, where the models of one
// class raise what the popups and HUD that show them listen to.
//
// `Events` is a plain struct of listener lists (Engine::Listener_List) declared beside
// the model, so a model never names the popup that shows it. The channel is made the
// first time either side asks for it and is kept as a world service, which outlives
// every scene object. A popup destroyed first leaves a listener bound to a gone
// receiver, which does nothing; a model destroyed first raises nothing more, and the
// popup's weak reference to it reads empty. Lists follow the listener-list rules
// (Engine::Add_Listener / Remove_Listener / Invoke_Listeners); the listeners are bound
// member operations (Engine::Bind), never plain function objects.
#pragma once

#include <memory>

#include "engine/core/callback.h"
#include "engine/core/world.h"

template <class Events>
Events& World_Channel(Engine::World& world) {
  if (Events* events = world.Service<Events>()) return *events;
  world.Set_Service(std::make_unique<Events>());
  return *world.Service<Events>();
}

// Adds `callback` to `list` afresh. Popups do not unsubscribe (a hidden one may be
// destroyed without ever running a hook), so an entry of a destroyed receiver that lay
// at the same address can remain and would compare equal: it is taken out first, so
// the new receiver is heard.
template <class... Args>
void Listen_Afresh(Engine::Listener_List<Args...>& list, const Engine::Callback<Args...>& callback) {
  Engine::Remove_Listener(list, callback);
  Engine::Add_Listener(list, callback);
}
