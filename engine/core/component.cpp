/*
 * Forwards a component's requests to its object and that object's world; apart from Set_Enabled,
 * these calls use Object_ unchecked, so the component must be on an object first.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace Engine {

Engine::Transform& Component::Transform() const { return Object_->Transform(); }

Engine::World& Component::World() const { return Object_->World(); }

const std::string& Component::Name() const { return Object_->Name(); }

void Component::Set_Enabled(bool enabled) {
  if (Enabled_ == enabled) return;
  Enabled_ = enabled;
  if (!Object_ || !Object_->Active_In_Hierarchy()) return;
  // Before On_Create has run only the flag changes; testing Live_ avoids telling the world the
  // same state twice.
  if (enabled && Created_ && !Live_) World().Set_Component_Live(*this, true);
  else if (!enabled && Live_) World().Set_Component_Live(*this, false);
}

Routine_Id Component::Start_Routine(Routine routine) { return World().Routines().Start(*this, std::move(routine)); }

void Component::Stop_Routine(Routine_Id id) { World().Routines().Stop(id); }

}  // namespace Engine
