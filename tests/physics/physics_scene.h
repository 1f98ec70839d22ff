// Physics scenes built in code for the physics tests: a world over a content folder of
// the test's own, objects with bodies and colliders, a component that records trigger
// callbacks, and stepping by 60 Hz frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_classes.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "support/temp_content.h"

namespace Physics_Test {

using Engine::Vector3;

inline constexpr float Frame_Seconds = 1 / 60.0f;

// One trigger callback as a component heard it.
struct Trigger_Event {
  bool Enter = false;
  Engine::Collider* Other = nullptr;
  std::string Other_Name;
};

// Records the trigger callbacks of its object; an optional action runs on each enter.
class Trigger_Recorder : public Engine::Component {
 public:
  std::vector<Trigger_Event> Events;
  std::function<void(Engine::Collider&)> On_Enter;

  void On_Trigger_Enter(Engine::Collider& other) override {
    Events.push_back({true, &other, other.Name()});
    if (On_Enter) On_Enter(other);
  }
  void On_Trigger_Exit(Engine::Collider& other) override { Events.push_back({false, &other, other.Name()}); }

  int Count(bool enter) const {
    int n = 0;
    for (const auto& e : Events) n += e.Enter == enter;
    return n;
  }
};

// A world whose content folder is made first, so a test can write its layers file
// before the world reads it.
class Physics_Fixture : public testing::Test {
 protected:
  Engine::Runtime& World() {
    if (!World_) {
      World_ = std::make_unique<Engine::Runtime>(Content.Root());
      Engine::Register_Physics_Classes(World_->Classes());
    }
    return *World_;
  }
  Engine::Physics_World& Physics() { return World().Physics(); }

  Engine::Scene_Object& Make(const std::string& name, Vector3 position, Engine::Scene_Object* parent = nullptr) {
    Engine::Scene_Object& o = World().Create_Object(name, parent);
    o.Transform().Set_Position(position);
    return o;
  }
  template <class T>
  T& Add(Engine::Scene_Object& object) {
    return object.Add_Component<T>();
  }
  Engine::Rigid_Body& Add_Body(Engine::Scene_Object& object, bool kinematic, bool gravity = true) {
    auto& body = Add<Engine::Rigid_Body>(object);
    body.Set_Is_Kinematic(kinematic);
    body.Set_Use_Gravity(gravity);
    return body;
  }
  Engine::Box_Collider& Add_Box(Engine::Scene_Object& object, Vector3 size, bool trigger = false) {
    auto& box = Add<Engine::Box_Collider>(object);
    box.Set_Size(size);
    box.Set_Is_Trigger(trigger);
    return box;
  }
  Engine::Sphere_Collider& Add_Sphere(Engine::Scene_Object& object, float radius, bool trigger = false) {
    auto& sphere = Add<Engine::Sphere_Collider>(object);
    sphere.Set_Radius(radius);
    sphere.Set_Is_Trigger(trigger);
    return sphere;
  }
  // A level plane at height `y`.
  Engine::Scene_Object& Make_Ground(float y = 0) {
    Engine::Scene_Object& ground = Make("Ground", {0, y, 0});
    Add<Engine::Ground_Collider>(ground);
    return ground;
  }

  void Run_Frames(int frames) {
    for (int i = 0; i < frames; ++i) World().Step_Frame(Frame_Seconds);
  }
  void Run_Seconds(float seconds) { Run_Frames(static_cast<int>(std::lround(seconds * 60))); }
  // Runs frames until at least one more physics step has run.
  void Run_Until_Next_Step() {
    uint64_t steps = Physics().Step_Count();
    while (Physics().Step_Count() == steps) World().Step_Frame(Frame_Seconds);
  }
  // Whether the world logged an error containing `fragment` (any error when empty).
  bool Logged_Error(const std::string& fragment = {}) {
    for (const auto& line : World().Log().Lines())
      if (line.Level == Engine::e_Log_Level::Error && line.Text.find(fragment) != std::string::npos) return true;
    return false;
  }

  Kelvar_Test::Temp_Content Content;
  std::unique_ptr<Engine::Runtime> World_;
};

}  // namespace Physics_Test
