// The base of the render components: each is listed in the world's render registry
// while it is live, so the renderer finds it without walking the scene graph.
#pragma once

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/render/render_registry.h"

namespace Engine {

template <class Self, Live_List<Self> Render_Registry::*List>
class Render_Component : public Component {
 public:
  // Joins the registry's list.
  void On_Enable() override { (Render_Registry::Of(World()).*List).Add(static_cast<Self*>(this)); }
  // Leaves the registry's list.
  void On_Disable() override { (Render_Registry::Of(World()).*List).Remove(static_cast<Self*>(this)); }
};

}  // namespace Engine
