#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace Engine {

void Particle_System::Play() {
  Playing_ = true;
  Burst_Pending_ = true;
  Cycle_Time_ = 0;
  Rate_Carry_ = 0;
  Distance_Carry_ = 0;
  Last_Position_ = Transform().Position();
}

void Particle_System::Stop() {
  Playing_ = false;
  Burst_Pending_ = false;
}

void Particle_System::Clear() { Particles_.clear(); }

void Particle_System::Burst(int count) { Emit(count, Transform().Position()); }

void Particle_System::Emit_At(Vector3 position) { Emit(Count, position); }

Color Particle_System::Color_Of(const Particle& p) const {
  float t = p.Progress();
  return {Lerp(Start_Color.r, End_Color.r, t), Lerp(Start_Color.g, End_Color.g, t), Lerp(Start_Color.b, End_Color.b, t),
          Lerp(Start_Color.a, End_Color.a, t)};
}

void Particle_System::On_Enable() {
  Render_Component::On_Enable();
  if (Play_On_Awake) Play();
}

void Particle_System::On_Disable() {
  Render_Component::On_Disable();
  Clear();
}

void Particle_System::On_Update(float dt) {
  float keep = std::max(0.0f, 1.0f - Drag * dt);
  for (Particle& p : Particles_) {
    p.Age += dt;
    p.Velocity.y -= Gravity * dt;
    p.Velocity = p.Velocity * keep;
    p.Position += p.Velocity * dt;
  }
  // The dead leave by swapping with the last: the order does not matter (the renderer
  // sorts by distance) and nothing moves but one particle a death.
  for (size_t i = 0; i < Particles_.size();) {
    if (Particles_[i].Age < Particles_[i].Lifetime) {
      ++i;
      continue;
    }
    Particles_[i] = Particles_.back();
    Particles_.pop_back();
  }

  if (!Playing_) return;
  Vector3 position = Transform().Position();
  if (Burst_Pending_) {
    Burst_Pending_ = false;
    Emit(Count, position);
  }
  float span = std::min(dt, std::max(Duration - Cycle_Time_, 0.0f));
  Rate_Carry_ += std::max(Rate, 0.0f) * span;
  // More than a pool's worth cannot find room anyway (and must not overflow the count).
  int owed = static_cast<int>(std::min(Rate_Carry_, static_cast<float>(Max_Capacity)));
  Rate_Carry_ -= static_cast<float>(owed);
  Emit(owed, position);
  Emit_Along_Path(position);
  Cycle_Time_ += dt;
  if (Cycle_Time_ < Duration) return;
  if (Looping && Duration > 0) {
    Cycle_Time_ = std::fmod(Cycle_Time_, Duration);
    Burst_Pending_ = true;
  } else {
    Playing_ = false;
  }
}

void Particle_System::Emit_Along_Path(Vector3 position) {
  Vector3 from = Last_Position_;
  Last_Position_ = position;
  if (Emit_Distance <= 0) return;
  float travelled = Distance(from, position);
  if (travelled <= 0) return;
  // A teleport is not a path: the trail starts again from the new place.
  constexpr float Longest_Step = 10;
  if (travelled > Longest_Step) {
    Distance_Carry_ = 0;
    return;
  }
  float first = Emit_Distance - Distance_Carry_;
  if (first > travelled) {
    Distance_Carry_ += travelled;
    return;
  }
  float spaces = std::floor((travelled - first) / Emit_Distance);
  Distance_Carry_ = travelled - (first + spaces * Emit_Distance);
  // However finely spaced, a path emits no more than a pool's worth.
  int count = 1 + static_cast<int>(std::min(spaces, static_cast<float>(Max_Capacity)));
  for (int i = 0; i < count; ++i)
    Emit(1, Lerp(from, position, (first + static_cast<float>(i) * Emit_Distance) / travelled));
}

void Particle_System::Emit(int count, Vector3 origin) {
  // A hidden effect neither moves nor draws its particles: it emits none.
  if (count <= 0 || !Is_Live()) return;
  auto capacity = static_cast<size_t>(std::clamp(Capacity, 1, Max_Capacity));
  // The pool is taken once, at the first emission, and never grows after.
  if (Particles_.capacity() < capacity) Particles_.reserve(capacity);
  Quaternion rotation = Transform().Rotation();
  Engine::Random& random = World().Random();
  for (int i = 0; i < count && Particles_.size() < capacity; ++i) {
    Vector3 offset = random.Inside_Unit_Sphere();
    // Outwards from the centre of the ball and upwards along the object's up.
    Vector3 direction = (rotation * (Vector3::Up() * Upward + offset)).Normalized();
    Particle p;
    p.Position = origin + rotation * (offset * Shape_Radius);
    p.Velocity = direction * (Start_Speed * random.Range(0.6f, 1.0f));
    p.Lifetime = Lifetime * random.Range(0.8f, 1.0f);
    Particles_.push_back(p);
  }
}

}  // namespace Engine
