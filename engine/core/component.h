// The base of every component: the hooks the world calls, and the owner's accessors.
//
// Hooks, in life order:
//   On_Create       once, when the owning object is first active (authored-inactive
//                   components get it when their object first becomes active)
//   On_Enable       each time the component becomes live (active object, enabled)
//   On_Start        once, before the first frame tick after it first became live
//   On_Fixed_Update every physics step while live
//   On_Update       every frame while live
//   On_Late_Update  every frame, after all frame ticks and routines, while live
//   On_Trigger_Enter / On_Trigger_Exit  when a body enters or leaves a trigger volume
//   On_Disable      each time it stops being live
//   On_Destroy      once, when its destruction takes effect (only if it was created)
//
// Only components whose class overrides a tick are visited by it, so an idle object
// costs nothing per frame. Overrides must be public: the world detects them at compile
// time in Scene_Object::Add_Component.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Engine {

class Scene_Object;
class Transform;
class World;
class Collider;
struct Class_Info;

// The ticks a component class can take part in; the world keeps one list of each.
enum class e_Tick : uint8_t { Update, Late_Update, Fixed_Update };
inline constexpr int Tick_Kind_Count = 3;
// The bit of a tick in a class's tick mask.
constexpr uint8_t Tick_Bit(e_Tick tick) { return static_cast<uint8_t>(1u << static_cast<unsigned>(tick)); }

class Component : public Ref_Target {
 public:
  Component() = default;
  ~Component() override = default;

  // The scene object this component is on.
  Scene_Object& Object() const { return *Object_; }
  Engine::Transform& Transform() const;
  Engine::World& World() const;
  // The owning object's name.
  const std::string& Name() const;

  // The component's own switch; a disabled component gets no ticks.
  bool Enabled() const { return Enabled_; }
  void Set_Enabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool Is_Live() const { return Live_; }
  // Whether On_Create has run.
  bool Is_Created() const { return Created_; }

  // Starts a routine owned by this component's object; runs it up to its first wait.
  // It ends when the object is deactivated or destroyed, or this component destroyed.
  // Refused (returns an empty id) while the object is not active in the hierarchy.
  Routine_Id Start_Routine(Routine routine);
  // Ends a routine early; nothing happens if it already ended.
  void Stop_Routine(Routine_Id id);

  // The registered class, when the component was made through the class registry.
  const Class_Info* Class() const { return Class_; }

  virtual void On_Create() {}
  virtual void On_Enable() {}
  virtual void On_Start() {}
  virtual void On_Fixed_Update(float step_seconds) { (void)step_seconds; }
  virtual void On_Update(float delta_seconds) { (void)delta_seconds; }
  virtual void On_Late_Update(float delta_seconds) { (void)delta_seconds; }
  virtual void On_Trigger_Enter(Collider& other) { (void)other; }
  virtual void On_Trigger_Exit(Collider& other) { (void)other; }
  virtual void On_Disable() {}
  virtual void On_Destroy() {}

 private:
  friend class Scene_Object;
  friend class World;

  Scene_Object* Object_ = nullptr;
  const Class_Info* Class_ = nullptr;
  uint8_t Tick_Mask_ = 0;
  bool Enabled_ = true;
  bool Created_ = false;
  bool Started_ = false;
  bool Live_ = false;
  bool Destroy_Pending_ = false;
  int Tick_Slot_[Tick_Kind_Count] = {-1, -1, -1};
};

// The ticks that T overrides, found at compile time.
template <class T>
constexpr uint8_t Tick_Mask_Of() {
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::On_Update), void (Component::*)(float)>) mask |= Tick_Bit(e_Tick::Update);
  if constexpr (!std::is_same_v<decltype(&T::On_Late_Update), void (Component::*)(float)>)
    mask |= Tick_Bit(e_Tick::Late_Update);
  if constexpr (!std::is_same_v<decltype(&T::On_Fixed_Update), void (Component::*)(float)>)
    mask |= Tick_Bit(e_Tick::Fixed_Update);
  return mask;
}

}  // namespace Engine
