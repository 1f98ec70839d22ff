// The physics world: named layers and their collision matrix, bodies, colliders and
// trigger volumes on Bullet, stepped at the fixed physics step, and the scene queries.
//
// Layers come from content/physics_layers.json:
//   { "Layers": ["Default", "Player", ...], "Ignore": [["Player", "Pickup"], ...] }
// Layer numbers are the order of "Layers" (at most 32); every pair collides unless
// "Ignore" lists it. A missing file gives one "Default" layer; a bad one is logged and
// the same default kept.
//
// Who moves with what: a collider on the object of a Rigid_Body, or below it, belongs
// to the nearest live body above it and moves with it; a collider with no body above it
// is static. Ground colliders are always static. A body's solid colliders form one
// compound that acts on the body object's layer; a trigger collider is a volume of its
// own on its own object's layer, carried along when it belongs to a body.
//
// Each step: structural changes since the last step are applied (colliders and bodies
// switched on or re-shaped), transforms moved by code are taken over (kinematic bodies
// follow their transform and push what they meet, dynamic bodies and static colliders
// are teleported), queued forces are applied, Bullet advances one fixed step, dynamic
// bodies write their pose back to their transform, and trigger enters and leaves are
// delivered.
//
// Trigger rules: a pair reports when at least one side is a trigger, at least one side
// belongs to a body (kinematic counts), the two layers collide, and the shapes really
// touch. Leaves are delivered first, then enters, each in the order the colliders were
// switched on; for each pair the lower collider's object hears of the other first.
// Switching a collider off, or deactivating or destroying its object, ends its overlaps
// silently: no leave is sent for a collider that is gone.
//
// Queries see the colliders as of the last step, plus any switched on since; Touching
// tells the pairs as the trigger callbacks last told them.
//
// What rests costs nothing: the physics watches the transforms of the colliders' and
// bodies' objects and looks at a collider or body only when its world pose may have
// changed, at a body's queued forces only when it has some, and writes back only the
// bodies that were awake in the step; Bullet's own passes over every body for motion,
// kinematic state and boxes run over those lists too (Dynamics_World, bullet_state.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace Engine {

class World;
class Collider;
class Rigid_Body;
struct Body_Slot;
struct Collider_Slot;
struct Bullet_State;
}  // namespace Engine
class btCollisionObject;
namespace Engine {

// The most layers a collision matrix can have (one bit each in a layer mask).
inline constexpr int Max_Physics_Layers = 32;
// A layer mask that takes every layer.
inline constexpr uint32_t All_Layers = 0xffffffffu;

// What a ray met first.
struct Raycast_Hit {
  Engine::Collider* Collider = nullptr;
  Vector3 Point;
  Vector3 Normal;
  float Distance = 0;
};

class Physics_World final : private Transform_Watcher {
 public:
  explicit Physics_World(World& world);
  ~Physics_World();
  // The physics of a world that hosts it (an Engine::Runtime does).
  static Physics_World& Of(World& world);
  Physics_World(const Physics_World&) = delete;
  Physics_World& operator=(const Physics_World&) = delete;

  // --- Layers ---
  // The number of a layer name, or -1 when the name is unknown.
  int Layer_Index(std::string_view name) const;
  // The name of a layer number, or empty when there is no such layer.
  const std::string& Layer_Name(int index) const;
  // How many layers there are; they are numbered from 0.
  int Layer_Count() const { return static_cast<int>(Layer_Names_.size()); }
  // Whether objects on these two layers collide and trigger each other.
  bool Layers_Collide(int a, int b) const;

  // --- Simulation ---
  // Advances the simulation by one fixed step and reports trigger enters and leaves.
  void Step(float step_seconds);
  // How many steps have run.
  uint64_t Step_Count() const { return Step_Count_; }
  // The acceleration of bodies that use gravity, (0, -9.81, 0) unless set.
  Vector3 Gravity() const { return Gravity_; }
  void Set_Gravity(Vector3 gravity);

  // --- Queries --- (triggers are skipped unless asked for)
  // The nearest collider on a layer of `layer_mask` along the ray within `max_distance`.
  bool Raycast(Vector3 origin, Vector3 direction, float max_distance, uint32_t layer_mask, Raycast_Hit& hit,
               bool include_triggers = false);
  // Replaces `out` with the colliders on a layer of `layer_mask` that touch the sphere,
  // in the order they were switched on.
  void Overlap_Sphere(Vector3 center, float radius, uint32_t layer_mask, std::vector<Collider*>& out,
                      bool include_triggers = false);
  // Replaces `out` with the colliders whose overlap with `collider` was reported entered
  // and not yet left, in the order they were switched on: what a trigger already heard
  // of, for a listener that starts listening late.
  void Touching(const Collider& collider, std::vector<Collider*>& out) const;

  // --- Used by the physics components themselves ---
  // A body that became live; it is built at the next step or query.
  void Add_Body(Rigid_Body& body);
  // A body that stops being live; its colliders find their new place at the next step.
  void Remove_Body(Rigid_Body& body);
  // Takes over the body's changed settings (mass, kinematic, gravity, ...) at once.
  void Body_Settings_Changed(Rigid_Body& body);
  // A collider that became live; it is built at the next step or query.
  void Add_Collider(Collider& collider);
  // A collider that stops being live: out of Bullet at once, its overlaps forgotten.
  void Remove_Collider(Collider& collider);
  // Rebuilds the collider's shape from its changed settings at the next step or query.
  void Collider_Settings_Changed(Collider& collider);
  // The body was given a move (Move_Position, Move_Rotation) for the next step.
  void Body_Move_Queued(Rigid_Body& body);
  // The body was given a force or velocity change for the next step.
  void Body_Push_Queued(Rigid_Body& body);
  // The body was woken (its velocity was set).
  void Body_Woken(Rigid_Body& body);

 private:
  // Two colliders that touch, the lower serial first.
  struct Overlap {
    uint64_t Serial_A = 0, Serial_B = 0;
    Engine::Collider* A = nullptr;
    Engine::Collider* B = nullptr;
    bool operator<(const Overlap& o) const {
      return Serial_A != o.Serial_A ? Serial_A < o.Serial_A : Serial_B < o.Serial_B;
    }
    bool operator==(const Overlap& o) const { return Serial_A == o.Serial_A && Serial_B == o.Serial_B; }
  };
  // One trigger callback pair waiting to be delivered; emptied when a side goes away.
  struct Trigger_Call {
    Overlap Pair;
    bool Enter = false;
  };

  void Read_Layers();
  int Layer_Of(int object_layer) const;
  int Filter_Group(int layer) const;
  int Filter_Mask(int layer) const;

  // Structure: bodies and colliders waiting to be built.
  void Flush_Pending();
  void Create_Body(Body_Slot& slot);
  void Apply_Body_Settings(Body_Slot& slot);
  void Attach(Collider_Slot& slot);
  void Detach(Collider_Slot& slot);
  // Detaches every collider the body carries; each finds its place again when pending.
  void Detach_Carried(Body_Slot& body);
  void Set_Pending(Collider_Slot& slot);
  Body_Slot* Body_Above(const Collider& collider) const;
  void Mark_Settings_Dirty(Body_Slot& slot);
  // A collider whose pose is to be looked at in the next step.
  void Mark_Moved(Collider_Slot& slot);
  // A body whose transform, layer or queued move is to be looked at in the next step.
  void Mark_Body_Moved(Body_Slot& slot);
  void Mark_Pushed(Body_Slot& slot);
  // A dynamic body that may be awake from now on.
  void Mark_Maybe_Awake(Body_Slot& slot);
  void Mark_Carry(Body_Slot& slot);
  void On_Watched_Object_Changed(Scene_Object& object) override;

  // The step, in order.
  void Sync_Bodies_From_Transforms();
  void Sync_Body(Body_Slot& slot);
  void Sync_Colliders_From_Transforms();
  // Notes the box a static collider takes or leaves (it came, went or moved).
  void Note_Static_Change(const btCollisionObject& object);
  // Wakes the dynamic bodies in the boxes of the statics that changed since the last
  // step, asleep on or in them, so they notice; bodies elsewhere sleep on.
  void Wake_Bodies_At_Changed_Statics();
  // Applies the bodies' queued forces and velocity changes, and notes which bodies go
  // into the step asleep.
  void Apply_Queued_Motion();
  void Carry_Riding_Triggers();
  // Writes the poses of the bodies Bullet may have moved back to their transforms.
  void Write_Back_Bodies();
  void Update_Overlaps();
  // Delivers call `index` of Calls_ to both objects, stopping if a side goes away.
  void Deliver(size_t index);
  void Notify(Engine::Collider& receiver, Engine::Collider& other, bool enter, size_t index);
  // Forgets every overlap and waiting callback that involves `collider`.
  void Forget_Overlaps(const Engine::Collider& collider);

  World& World_;
  std::vector<std::string> Layer_Names_;
  std::array<uint32_t, Max_Physics_Layers> Collision_Masks_{};
  Vector3 Gravity_{0, -9.81f, 0};
  uint64_t Step_Count_ = 0;
  uint64_t Next_Serial_ = 1;
  struct Box {
    Vector3 Min, Max;
  };
  std::vector<Box> Changed_Static_Boxes_;  // see Note_Static_Change
  bool Any_Settings_Dirty_ = false;        // some body has Settings_Dirty set

  std::unique_ptr<Bullet_State> Bullet_;
  std::vector<std::unique_ptr<Body_Slot>> Bodies_;
  std::vector<std::unique_ptr<Collider_Slot>> Colliders_;
  std::vector<Body_Slot*> Pending_Bodies_;
  std::vector<Collider_Slot*> Pending_Colliders_;
  std::vector<Collider_Slot*> Moved_Colliders_;
  // The step looks only at the bodies on these lists (each slot has a flag per list).
  std::vector<Body_Slot*> Moved_Bodies_;      // transform, layer or move to look at
  std::vector<Body_Slot*> Sync_Queue_;        // the moved bodies being synced, a heap
  bool Syncing_Bodies_ = false;               // Sync_Queue_ is being worked through
  size_t Sync_Cursor_ = 0;                    // the index of the body being synced
  std::vector<Body_Slot*> Pushed_Bodies_;     // queued forces and velocity changes
  std::vector<Body_Slot*> Awake_Bodies_;      // every dynamic body that may be awake
  std::vector<Body_Slot*> Awake_After_Step_;  // those Bullet left awake
  std::vector<Body_Slot*> Kinematic_Bodies_;  // every body built as kinematic
  std::vector<Body_Slot*> Carry_Bodies_;      // riders to carry besides the awake ones
  std::vector<Body_Slot*> Written_Back_;      // scratch of Write_Back_Bodies
  std::vector<Collider_Slot*> Carried_;       // scratch of Detach_Carried
  std::vector<Collider_Slot*> Riders_;        // every trigger carried by a body
  std::vector<Overlap> Overlaps_;             // sorted
  std::vector<Overlap> New_Overlaps_;         // scratch of Update_Overlaps
  std::vector<Trigger_Call> Calls_;           // being delivered

  // What Flush_Pending takes in exchange for the pending lists, kept for their capacity.
  std::vector<Body_Slot*> Flushed_Bodies_;
  std::vector<Collider_Slot*> Flushed_Colliders_;
};

}  // namespace Engine
