// A world for the services' tests: the audio and services classes registered, the
// game's content (for its sounds) unless told another, and one empty scene to build in.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_classes.h"
#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "game/services/services_classes.h"

namespace Services_Test {

inline constexpr float Frame = 1.0f / 60.0f;

struct Test_World {
  explicit Test_World(std::filesystem::path content = KELVAR_SOURCE_DIR "/content") : World(std::move(content)) {
    Engine::Register_Audio_Classes(World.Classes());
    Register_Services_Classes(World.Classes());
  }

  // A component of registered class T added to `object`.
  template <class T>
  T& Add(Engine::Scene_Object& object) {
    return object.Add_Component<T>();
  }
  // A new object in the test scene, under `parent` when given.
  Engine::Scene_Object& Object(std::string name, Engine::Scene_Object* parent = nullptr) {
    return World.Create_Object(std::move(name), parent, parent ? nullptr : &Scene);
  }
  // Installs `service` as the world's T and returns it.
  template <class T, class S>
  S& Install(std::unique_ptr<S> service) {
    S& ref = *service;
    World.Set_Service<T>(std::move(service));
    return ref;
  }
  // Steps whole frames until game time has moved on by at least `seconds`.
  void Run(double seconds) {
    const double end = World.Time() + seconds;
    while (World.Time() < end) World.Step_Frame(Frame);
  }
  // Steps frames until game time reaches `time`.
  void Run_Until(double time) { Run(time - World.Time()); }

  Engine::Runtime World;
  Engine::Scene& Scene = World.Create_Scene("Test");
};

}  // namespace Services_Test
