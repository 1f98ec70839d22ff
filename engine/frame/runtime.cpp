#include "engine/frame/runtime.h"

#include "engine/animation/animation_library.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_loader.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/ui_focus.h"

namespace Engine {

namespace {
template <class T>
T* Install(World& world) {
  auto subsystem = std::make_unique<T>(world);
  T* installed = subsystem.get();
  world.Set_Service(std::move(subsystem));
  return installed;
}
}  // namespace

Runtime::Runtime(std::filesystem::path content_root, uint64_t seed) : World(std::move(content_root), seed) {
  Loader_ = Install<Scene_Loader>(*this);
  Physics_ = Install<Physics_World>(*this);
  Tweens_ = Install<Tween_Manager>(*this);
  Pointers_ = Install<Pointer_Dispatch>(*this);
  Focus_ = Install<Ui_Focus>(*this);
  Animations_ = Install<Animation_Library>(*this);
  Set_Scene_Reader(this);
}

Runtime::~Runtime() { Set_Scene_Reader(nullptr); }

// ---------------------------------------------------------------------------------
// The main loop. This is the one place where the order of a frame is written.
// ---------------------------------------------------------------------------------
void Runtime::Step_Frame(float delta_seconds) {
  // 1. Clock: the frame's time and delta.
  Advance_Clock(delta_seconds);

  // 2. Scenes asked for last frame are read, activated and reported as loaded.
  Run_Pending_Loads();

  // 3. Input: pointer events reach the UI element under them or the touch surface.
  Pointers_->Dispatch_Queued();
  Pointers_->Update();

  // 4. Physics: fixed 0.02 s steps catch up with the clock, each one running the
  //    physics ticks, the simulation with its trigger callbacks, then the routines
  //    that wait for a physics step.
  Run_Physics_Steps();

  // 5. First-frame hooks of components that became live since the last frame.
  Run_Starts();

  // 6. Frame ticks.
  Run_Ticks(e_Tick::Update, delta_seconds);

  // 7. Routines waiting for time, the next frame or a condition.
  Routines().Resume(e_Routine_Stage::Frame);

  // 8. Late ticks.
  Run_Ticks(e_Tick::Late_Update, delta_seconds);

  // 9. Tweens.
  Tweens_->Update(delta_seconds);

  // 10. End of frame: deferred destruction of objects, components and unloaded scenes.
  Run_Destruction();
  // Rendering, in the windowed game, follows this call.
}

void Runtime::Run_Physics_Steps() {
  int steps = 0;
  while (Fixed_Time_ + Fixed_Step_Seconds <= Time() + Clock_Tolerance) {
    if (steps == Max_Physics_Steps_Per_Frame) {
      Fixed_Time_ = Time();  // drop the excess rather than spiral
      break;
    }
    Fixed_Time_ += Fixed_Step_Seconds;
    ++steps;
    Run_Ticks(e_Tick::Fixed_Update, Fixed_Step_Seconds);
    Physics_->Step(Fixed_Step_Seconds);
    Routines().Resume(e_Routine_Stage::Physics_Step);
  }
}

std::unique_ptr<Engine::Scene> Runtime::Read_Scene(std::string_view name, std::string& error) {
  return Loader_->Read_Scene(name, error);
}

std::unique_ptr<Scene_Object> Runtime::Read_Template(std::string_view name, std::string& error) {
  return Loader_->Read_Template(name, error);
}

void Runtime::Release_Unused() {
  Loader_->Release_Unused();
  Animations_->Release_Unused();
}

}  // namespace Engine
