#include "game/player/foot_steps.h"

#include "engine/core/scene_object.h"
#include "game/services/audio_control.h"
#include "game/shell/kelvar.h"

void Foot_Steps::Foot_Step_SFX() {
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Play("Foot_Step", 0.2f, false, false);
  Kick_Up();
}

void Foot_Steps::Kick_Up() {
  const Engine::Transform& t = Transform();
  Engine::Vector3 foot = t.Position() + t.Right() * (Left_Foot_ ? -Foot_Spacing : Foot_Spacing);
  Left_Foot_ = !Left_Foot_;
  Engine::Particle_System* effect = At_Water_Edge(foot) ? Splash.Get() : Dust.Get();
  if (effect) effect->Emit_At(foot);
}

bool Foot_Steps::At_Water_Edge(Engine::Vector3 position) const {
  if (Shore_Radius <= 0) return false;
  Engine::Vector3 flat = position - Shore_Center;
  flat.y = 0;
  return flat.Sqr_Magnitude() > Shore_Radius * Shore_Radius;
}
