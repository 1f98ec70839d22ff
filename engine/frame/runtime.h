// The runtime: a world with the engine's subsystems installed, and the frame that steps
// them.
//
// The core world (engine/core) knows the scene graph, components, routines and the
// clock. The runtime sits above every subsystem: it installs the scene loader, physics,
// tweens, pointer dispatch, the keys' focus and the animation library as services of its
// world, and Step_Frame drives them together with the stages of the core. The app and
// the tests make one runtime per run; components reach the subsystems through the plain
// world (`Physics_World::Of(World())` and the like).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace Engine {

class Scene_Loader;
class Physics_World;
class Tween_Manager;
class Pointer_Dispatch;
class Ui_Focus;
class Animation_Library;

// At most this many physics steps catch up in one frame; older time is dropped.
inline constexpr int Max_Physics_Steps_Per_Frame = 8;

class Runtime final : public World, private Scene_Reader {
 public:
  // `content_root` is the folder that holds scenes/, templates/ and the other content.
  explicit Runtime(std::filesystem::path content_root = {}, uint64_t seed = 1);
  ~Runtime();

  Scene_Loader& Loader() { return *Loader_; }
  Physics_World& Physics() { return *Physics_; }
  Tween_Manager& Tweens() { return *Tweens_; }
  Pointer_Dispatch& Pointers() { return *Pointers_; }
  Ui_Focus& Focus() { return *Focus_; }
  Animation_Library& Animations() { return *Animations_; }

  // Runs one frame of `delta_seconds` of game time.
  void Step_Frame(float delta_seconds);

 private:
  void Run_Physics_Steps();

  // The world's scene reader: the loader, and the caches of both content readers.
  std::unique_ptr<Engine::Scene> Read_Scene(std::string_view name, std::string& error) override;
  std::unique_ptr<Scene_Object> Read_Template(std::string_view name, std::string& error) override;
  void Release_Unused() override;

  // Owned by the world as services, so they outlive its scenes.
  Scene_Loader* Loader_ = nullptr;
  Physics_World* Physics_ = nullptr;
  Tween_Manager* Tweens_ = nullptr;
  Pointer_Dispatch* Pointers_ = nullptr;
  Ui_Focus* Focus_ = nullptr;
  Animation_Library* Animations_ = nullptr;
  double Fixed_Time_ = 0;
};

}  // namespace Engine
