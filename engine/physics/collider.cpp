/*
 * Ties a collider component to the physics world: enabling adds it, disabling removes it, and a
 * changed setting is passed on while it has a slot there.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/bullet_state.h"
#include "engine/physics/physics_world.h"

namespace Engine {

void Collider::Set_Is_Trigger(bool trigger) {
  Is_Trigger_ = trigger;
  Settings_Changed();
}

void Collider::Set_Center(Vector3 center) {
  Center_ = center;
  Settings_Changed();
}

Rigid_Body* Collider::Attached_Body() const { return Slot_ && Slot_->Body ? Slot_->Body->Owner : nullptr; }

// Without a slot the new value simply stays in its field.
void Collider::Settings_Changed() {
  if (Slot_) Physics_World::Of(World()).Collider_Settings_Changed(*this);
}

void Collider::On_Enable() { Physics_World::Of(World()).Add_Collider(*this); }

void Collider::On_Disable() { Physics_World::Of(World()).Remove_Collider(*this); }

}  // namespace Engine
