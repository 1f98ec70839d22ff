// Audio listener: the ears of positional sound. When several listeners are live, the one
// of highest Priority hears (the latest enabled among equals); with none, the object of
// the camera that renders (the highest-priority live camera) hears; with neither,
// positional sounds play as flat 2D sound.
#pragma once

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace Engine {

class Audio_Listener : public Component {
 public:
  // Higher wins when several listeners are live.
  int Priority = 0;

  void On_Enable() override;
  void On_Disable() override;

  // The listener that hears in `world`, or null when none is live.
  static Audio_Listener* Current(Engine::World& world);
  // Where `world` hears from: the current listener's object, else the rendering camera's;
  // null when there is neither.
  static const Engine::Transform* Ears(Engine::World& world);

  static void Describe(Class_Builder<Audio_Listener>& c) { c.Field("Priority", &Audio_Listener::Priority); }
};

}  // namespace Engine
