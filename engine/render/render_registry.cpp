/*
 * Finds or creates a world's render registry and picks the camera, sun and environment from its
 * live lists.
 */
#include "engine/render/render_registry.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace Engine {

Render_Registry& Render_Registry::Of(World& world) {
  if (Render_Registry* registry = world.Service<Render_Registry>()) return *registry;
  // The world takes ownership, so the pointer is looked up again afterwards.
  world.Set_Service(std::make_unique<Render_Registry>());
  return *world.Service<Render_Registry>();
}

Camera* Render_Registry::Main_Camera() const {
  Camera* best = nullptr;
  for (Camera* c : Cameras.Items())
    if (!best || c->Priority > best->Priority) best = c;
  return best;
}

Directional_Light* Render_Registry::Sun() const { return Lights.Items().empty() ? nullptr : Lights.Items().front(); }

Environment* Render_Registry::Scene_Environment() const {
  return Environments.Items().empty() ? nullptr : Environments.Items().front();
}

}  // namespace Engine
