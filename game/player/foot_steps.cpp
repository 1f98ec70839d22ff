/*
 * Puts each step's effect on alternating sides of the body, and picks sound and particles from one
 * shore test, so the two agree.
 */
#include "game/player/foot_steps.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"

void Foot_Steps::Foot_Step_SFX() {
  const Engine::Transform& t = Transform();
  // Left_Foot_ starts true, so the first step lands at -0.15 along the body's right axis and the
  // second at +0.15.
  Engine::Vector3 foot = t.Position() + t.Right() * (Left_Foot_ ? -Foot_Spacing : Foot_Spacing);
  Left_Foot_ = !Left_Foot_;
  const bool shore = At_Shore();
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) {
    if (shore) audio->Play(Splash_Sound, 0.1f, false, false);
    else audio->Play(Step_Sound, 0.2f, false, false);
  }
  if (Engine::Particle_System* effect = shore ? Splash.Get() : Dust.Get()) effect->Emit_At(foot);
}

bool Foot_Steps::At_Shore() {
  Engine::Physics_World::Of(World()).Overlap_Sphere(Transform().Position(), Shore_Reach, Engine::All_Layers, Nearby_);
  // Only the collider's direct parent is compared by name; a collider nested deeper under the
  // shore object does not count.
  return std::any_of(Nearby_.begin(), Nearby_.end(), [this](const Engine::Collider* collider) {
    const Engine::Scene_Object* parent = collider->Object().Parent();
    return parent && parent->Name() == Shore_Name;
  });
}
