// A particle effect (sparks, dust, splashes, sparkles), simulated by the engine
// in its frame tick so that a headless run sees the same particles as the window.
// Randomness comes from the world's generator, so a seeded run repeats exactly.
//
// A cycle lasts Duration seconds: it starts with a burst of Count particles and, while
// it runs, emits Rate more a second and one more every Emit_Distance metres the object
// travels (a trail behind whatever the system is attached to). A looping system starts
// the next cycle at once; another stops emitting, and its particles live out their
// lifetime. Game code can also emit outside any cycle: Burst(count) at the object, or
// Emit_At(position) anywhere, so one system can serve every footstep of a character.
//
// Particles live in world space: moving the object later does not drag those already
// emitted. They sit in a pool of Capacity places taken once, on the first emission;
// when it is full, emission waits for places to free up, so a system never allocates
// in steady play.
#pragma once

#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/math.h"
#include "engine/render/render_component.h"

namespace Engine {

// One live particle.
struct Particle {
  Vector3 Position;
  Vector3 Velocity;  // metres a second
  float Age = 0;     // seconds since it was emitted
  float Lifetime = 1;
  // How far through its life, 0..1.
  float Progress() const { return Lifetime > 0 ? Clamp01(Age / Lifetime) : 1.0f; }
};

class Particle_System : public Render_Component<Particle_System, &Render_Registry::Particles> {
 public:
  static void Describe(Class_Builder<Particle_System>& c) {
    c.Field("Duration", &Particle_System::Duration)
        .Field("Looping", &Particle_System::Looping)
        .Field("Play_On_Awake", &Particle_System::Play_On_Awake)
        .Field("Count", &Particle_System::Count)
        .Field("Rate", &Particle_System::Rate)
        .Field("Emit_Distance", &Particle_System::Emit_Distance)
        .Field("Capacity", &Particle_System::Capacity)
        .Field("Lifetime", &Particle_System::Lifetime)
        .Field("Start_Speed", &Particle_System::Start_Speed)
        .Field("Upward", &Particle_System::Upward)
        .Field("Drag", &Particle_System::Drag)
        .Field("Start_Size", &Particle_System::Start_Size)
        .Field("End_Size", &Particle_System::End_Size)
        .Field("Start_Color", &Particle_System::Start_Color)
        .Field("End_Color", &Particle_System::End_Color)
        .Field("Gravity", &Particle_System::Gravity)
        .Field("Shape_Radius", &Particle_System::Shape_Radius)
        .Operation<&Particle_System::Play>("Play")
        .Operation<&Particle_System::Stop>("Stop")
        .Operation<&Particle_System::Clear>("Clear")
        .Operation<&Particle_System::Emit_Burst>("Burst");
  }

  float Duration = 1;  // seconds of one cycle
  bool Looping = false;
  bool Play_On_Awake = true;  // starts playing whenever it becomes live
  int Count = 10;             // burst at the start of each cycle, and of Emit_At
  float Rate = 0;             // particles a second during a cycle
  float Emit_Distance = 0;    // metres travelled between trail particles; 0 for none
  int Capacity = 100;         // most particles alive at once (1 to Max_Capacity)
  float Lifetime = 1;         // seconds each particle lives
  float Start_Speed = 3;      // metres a second, outwards and upwards
  float Upward = 1;           // weight of the object's up against a random direction
  float Drag = 0;             // share of the speed lost each second (air slowing dust)
  float Start_Size = 0.2f;    // metres across when emitted
  float End_Size = 0.05f;     // metres across when it dies
  Color Start_Color = Color::White();
  Color End_Color{1, 1, 1, 0};
  float Gravity = 9.81f;      // downward pull, metres a second squared (negative rises)
  float Shape_Radius = 0.2f;  // particles start inside a ball of this radius

  // Starts a new cycle, with its burst, from the object's current place.
  void Play();
  // Stops emitting; live particles live out their lifetime.
  void Stop();
  // Removes every live particle at once.
  void Clear();
  // Emits `count` particles now from the object's place, playing or not (none while
  // the system is not live).
  void Burst(int count);
  // Emits Count particles now around `position` (world), playing or not (none while the
  // system is not live).
  void Emit_At(Vector3 position);
  // Whether a cycle is emitting.
  bool Is_Playing() const { return Playing_; }
  // The live particles, for the renderer (in no particular order).
  const std::vector<Particle>& Particles() const { return Particles_; }
  // A particle's size and colour, from its progress between start and end.
  float Size_Of(const Particle& p) const { return Lerp(Start_Size, End_Size, p.Progress()); }
  Color Color_Of(const Particle& p) const;

  // Starts playing when authored to.
  void On_Enable() override;
  // A hidden effect's particles go with it, so none reappear stale when it shows again.
  void On_Disable() override;
  // Emits, moves and ages the particles.
  void On_Update(float delta_seconds) override;

  // The largest pool a system may ask for.
  static constexpr int Max_Capacity = 1000;

 private:
  // Burst with the authored count, for content that calls it by name.
  void Emit_Burst() { Burst(Count); }
  void Emit(int count, Vector3 origin);
  // Trail particles for the way from the last frame's place to `position`.
  void Emit_Along_Path(Vector3 position);

  std::vector<Particle> Particles_;
  bool Playing_ = false;
  bool Burst_Pending_ = false;
  float Cycle_Time_ = 0;
  float Rate_Carry_ = 0;      // fraction of a particle owed by the rate
  float Distance_Carry_ = 0;  // metres travelled since the last trail particle
  Vector3 Last_Position_;
};

}  // namespace Engine
