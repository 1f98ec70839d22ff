#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace Engine {

void Particle_System::Play() {
  Playing_ = true;
  Burst_Pending_ = true;
  Cycle_Time_ = 0;
  Rate_Carry_ = 0;
}

void Particle_System::Stop() {
  Playing_ = false;
  Burst_Pending_ = false;
}

void Particle_System::Clear() { Particles_.clear(); }

Color Particle_System::Color_Of(const Particle& p) const {
  float t = p.Progress();
  return {Lerp(Start_Color.r, End_Color.r, t), Lerp(Start_Color.g, End_Color.g, t), Lerp(Start_Color.b, End_Color.b, t),
          Lerp(Start_Color.a, End_Color.a, t)};
}

void Particle_System::On_Enable() {
  Render_Component::On_Enable();
  if (Play_On_Awake) Play();
}

void Particle_System::On_Update(float dt) {
  for (Particle& p : Particles_) {
    p.Age += dt;
    p.Velocity.y -= Gravity * dt;
    p.Position += p.Velocity * dt;
  }
  std::erase_if(Particles_, [](const Particle& p) { return p.Age >= p.Lifetime; });

  if (!Playing_) return;
  if (Burst_Pending_) {
    Burst_Pending_ = false;
    Emit(Count);
  }
  float span = std::min(dt, std::max(Duration - Cycle_Time_, 0.0f));
  Rate_Carry_ += std::max(Rate, 0.0f) * span;
  int owed = static_cast<int>(Rate_Carry_);
  Rate_Carry_ -= static_cast<float>(owed);
  Emit(owed);
  Cycle_Time_ += dt;
  if (Cycle_Time_ < Duration) return;
  if (Looping && Duration > 0) {
    Cycle_Time_ = std::fmod(Cycle_Time_, Duration);
    Burst_Pending_ = true;
  } else {
    Playing_ = false;
  }
}

void Particle_System::Emit(int count) {
  Engine::Transform& t = Transform();
  Vector3 origin = t.Position();
  Quaternion rotation = t.Rotation();
  Engine::Random& random = World().Random();
  for (int i = 0; i < count && Particles_.size() < Max_Particles; ++i) {
    Vector3 offset = random.Inside_Unit_Sphere();
    // Outwards from the centre of the ball and upwards along the object's up.
    Vector3 direction = (rotation * (Vector3::Up() + offset)).Normalized();
    Particle p;
    p.Position = origin + rotation * (offset * Shape_Radius);
    p.Velocity = direction * (Start_Speed * random.Range(0.6f, 1.0f));
    p.Lifetime = Lifetime * random.Range(0.8f, 1.0f);
    Particles_.push_back(p);
  }
}

}  // namespace Engine
