/*
 * Keeps a list of enabled listeners per world and picks the one that hears. On_Enable appends and
 * On_Disable removes, so the list stays in enabling order, which Current relies on to settle ties.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_registry.h"

namespace Engine {
namespace {

// The live listeners of a world, oldest enabled first; a world service so that a source
// finds its listener without walking the scene graph.
struct Live_Audio_Listeners {
  std::vector<Ref<Audio_Listener>> Listeners;
};

Live_Audio_Listeners& Live_Of(World& world) {
  if (auto* live = world.Service<Live_Audio_Listeners>()) return *live;
  world.Set_Service(std::make_unique<Live_Audio_Listeners>());
  return *world.Service<Live_Audio_Listeners>();
}

}  // namespace

void Audio_Listener::On_Enable() { Live_Of(World()).Listeners.emplace_back(this); }

void Audio_Listener::On_Disable() {
  // Also sweeps out references whose listener no longer exists.
  std::erase_if(Live_Of(World()).Listeners, [this](const Ref<Audio_Listener>& l) { return !l || l == this; });
}

Audio_Listener* Audio_Listener::Current(Engine::World& world) {
  // Asks for the service directly instead of through Live_Of, so a query does not create an empty
  // list.
  auto* live = world.Service<Live_Audio_Listeners>();
  if (!live) return nullptr;
  Audio_Listener* best = nullptr;
  // The >= lets a later entry win a tie: of priorities 5, 0, 5 the third is chosen.
  for (const auto& ref : live->Listeners)
    if (Audio_Listener* l = ref.Get(); l && (!best || l->Priority >= best->Priority)) best = l;
  return best;
}

const Engine::Transform* Audio_Listener::Ears(Engine::World& world) {
  if (Audio_Listener* listener = Current(world)) return &listener->Transform();
  if (auto* cameras = world.Service<Render_Registry>())
    if (Camera* camera = cameras->Main_Camera()) return &camera->Transform();
  return nullptr;
}

}  // namespace Engine
