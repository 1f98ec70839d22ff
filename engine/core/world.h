// The world: every scene, object and component of one run, the clock, and the main loop.
//
// There is one World per run (tests make a fresh one each). It owns the scenes, the
// class registry, the log, the random generator and the engine subsystems (physics,
// tweens, pointer dispatch, audio mixing). Step_Frame is the main loop; its order is
// written there once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_event.h"

namespace Engine {

class Class_Registry;
class Scene_Loader;
class Physics_World;
class Tween_Manager;
class Pointer_Dispatch;
class Animation_Library;
class Key_Value_Store;

// The physics step, in seconds.
inline constexpr float Fixed_Step_Seconds = 0.02f;
// At most this many physics steps catch up in one frame; older time is dropped.
inline constexpr int Max_Physics_Steps_Per_Frame = 8;

class World {
 public:
  // `content_root` is the folder that holds scenes/, templates/ and the other content.
  explicit World(std::filesystem::path content_root = {}, uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Clock ---
  // Game time in seconds at the start of the current frame.
  double Time() const { return Time_; }
  // Duration of the current frame in seconds.
  float Delta_Time() const { return Delta_Time_; }
  // The physics step in seconds.
  float Fixed_Delta_Time() const { return Fixed_Step_Seconds; }
  // How many frames have started.
  uint64_t Frame_Count() const { return Frame_Count_; }
  // Whether the world is being destroyed (its destroy hooks are the last calls).
  bool Tearing_Down() const { return Tearing_Down_; }

  // --- Services of the engine ---
  Engine::Log& Log() { return Log_; }
  Engine::Random& Random() { return Random_; }
  Class_Registry& Classes() { return *Classes_; }
  Scene_Loader& Loader() { return *Loader_; }
  Physics_World& Physics() { return *Physics_; }
  Tween_Manager& Tweens() { return *Tweens_; }
  Pointer_Dispatch& Pointers() { return *Pointers_; }
  Animation_Library& Animations() { return *Animations_; }
  const std::filesystem::path& Content_Root() const { return Content_Root_; }
  // The persistent key-value store (an in-memory one until the app sets the real one).
  Key_Value_Store& Store() { return *Store_; }
  void Set_Store(std::unique_ptr<Key_Value_Store> store);

  // Services of the platform that the game provides (ads, analytics, haptics): one
  // instance per type, set by the app or a test and owned by the world.
  template <class T>
  void Set_Service(std::unique_ptr<T> service) {
    Services_[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(service));
  }
  // The service of type T, or null when none was set.
  template <class T>
  T* Service() const {
    auto it = Services_.find(std::type_index(typeid(T)));
    return it == Services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // --- Scenes ---
  // A new empty scene (tests and tools build scenes in code with it).
  Engine::Scene& Create_Scene(std::string name);
  size_t Scene_Count() const { return Scenes_.size(); }
  Engine::Scene* Scene_At(size_t index) const { return Scenes_[index].get(); }
  // The first loaded scene with this name, or null.
  Engine::Scene* Find_Scene(std::string_view name) const;
  // Reads content/scenes/<name>.json now and activates it; on error adds nothing,
  // returns null and leaves the reason in `error`.
  Engine::Scene* Load_Scene(std::string_view name, std::string& error);
  // Asks for a scene to be loaded next to the others; it is read at the start of the
  // next frame and then reported to the scene-loaded listeners. A scene that cannot be
  // read is logged and not reported.
  void Load_Scene_Additive(std::string name);
  // Asks for a scene to be unloaded; its objects are destroyed at the end of the frame.
  void Unload_Scene(Engine::Scene& scene);
  // Whether a scene that is unloading is still there.
  bool Is_Loaded(const Engine::Scene* scene) const;
  // Drops cached content that nothing uses any more.
  void Release_Unused_Assets();
  // Called with each scene that Load_Scene_Additive has loaded.
  Listener_List<Engine::Scene*> Scene_Loaded_Listeners;

  // --- Objects ---
  // A new active object under `parent`, or a root of `scene` (default: the first scene).
  Scene_Object& Create_Object(std::string name, Scene_Object* parent = nullptr, Engine::Scene* scene = nullptr);
  // Makes a copy of the template content/templates/<name>.json under `parent` (or as a
  // root of the first scene). Returns null and logs when the template cannot be made.
  Scene_Object* Instantiate(std::string_view template_name, Scene_Object* parent);
  // Called with each copy Instantiate makes, before it joins the world (so before any
  // of its hooks): the game adjusts what a run-time copy must not share with its template.
  Listener_List<Engine::Scene_Object*> Instantiate_Listeners;
  // Destroys the object and its subtree at the end of the frame.
  void Destroy(Scene_Object& object);
  // Destroys one component at the end of the frame.
  void Destroy(Component& component);
  // Every object of every scene, depth first, calling `visit` on each.
  template <class F>
  void For_Each_Object(F&& visit) const {
    for (const auto& s : Scenes_)
      for (const auto& r : s->Roots_) Visit_Tree(*r, visit);
  }

  // --- Input ---
  // Queues a pointer event for the input stage of the next frame.
  void Queue_Pointer_Event(const Pointer_Event& event);

  // --- Main loop ---
  // Runs one frame of `delta_seconds` of game time.
  void Step_Frame(float delta_seconds);

  // Number of components visited by each tick kind (for benchmarks and tests).
  size_t Ticking_Count(e_Tick kind) const;

  // --- Used by the engine itself ---
  // Runs the activation hooks of a subtree that has just become active in the
  // hierarchy: all creation hooks first (by class creation order, then tree order),
  // then the enable hooks.
  void Activate_Subtree(Scene_Object& root);
  // The same for several roots at once (the roots of a scene that has been read).
  void Activate_Roots(const std::vector<Scene_Object*>& roots);
  // Runs the disable hooks of a subtree that is no longer active in the hierarchy.
  void Deactivate_Subtree(Scene_Object& root);
  void Set_Component_Live(Component& c, bool live);
  // A routine of `starter`, on its object: it ends with the object's deactivation or
  // destruction, and with the starter's own destruction.
  Routine_Id Start_Routine(Component& starter, Routine routine);
  void Stop_Routine(Routine_Id id);
  void Stop_Routines_Of(const Scene_Object& owner);
  // Adds a scene built elsewhere (the loader) and activates its roots.
  Engine::Scene& Adopt_Scene(std::unique_ptr<Engine::Scene> scene);
  // Attaches a built, not yet active object under `parent` or as a root of `scene`.
  void Attach(std::unique_ptr<Scene_Object> object, Scene_Object* parent, Engine::Scene* scene);

 private:
  struct Routine_Entry {
    Routine::Handle Handle;
    Scene_Object* Owner = nullptr;
    const Component* Starter = nullptr;
    uint64_t Id = 0;
    bool Running = false;    // inside its resume right now
    bool Cancelled = false;  // stopped while running: destroyed when it suspends
  };
  friend struct Wait_Seconds;
  friend struct Next_Frame;
  friend struct Next_Physics_Step;
  friend struct Wait_Until;

  template <class F>
  static void Visit_Tree(Scene_Object& o, F& visit) {
    visit(o);
    for (size_t i = 0; i < o.Child_Count(); ++i) Visit_Tree(*o.Child(i), visit);
  }

  void Run_Pending_Loads();
  void Run_Physics_Steps();
  void Run_Starts();
  void Run_Ticks(int kind, float dt);
  void Resume_Routines(e_Routine_Wait stage);
  void Resume(size_t index);
  void Compact_Routines();
  template <class Match>
  void Stop_Routines_If(Match match);
  void Compact_Tick_List(int kind);
  void Run_Destruction();
  void Destroy_Now(Scene_Object& object);
  void Destroy_Component_Now(Component& c);
  void End_Object_Life(Scene_Object& object);

  std::filesystem::path Content_Root_;
  double Time_ = 0;
  double Fixed_Time_ = 0;
  float Delta_Time_ = 0;
  uint64_t Frame_Count_ = 0;

  Engine::Log Log_;
  Engine::Random Random_;
  std::unique_ptr<Class_Registry> Classes_;
  std::unique_ptr<Scene_Loader> Loader_;
  std::unique_ptr<Physics_World> Physics_;
  std::unique_ptr<Tween_Manager> Tweens_;
  std::unique_ptr<Pointer_Dispatch> Pointers_;
  std::unique_ptr<Animation_Library> Animations_;
  std::unique_ptr<Key_Value_Store> Store_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> Services_;

  std::vector<std::unique_ptr<Engine::Scene>> Scenes_;
  std::vector<std::string> Pending_Loads_;
  std::vector<Pointer_Event> Pending_Pointer_Events_;

  std::vector<Component*> Tick_Lists_[Tick_Kind_Count];
  bool Tick_List_Dirty_[Tick_Kind_Count] = {};
  std::vector<Ref<Component>> Pending_Starts_;
  std::vector<Ref<Component>> Starting_;

  std::vector<Routine_Entry> Routines_;
  uint64_t Next_Routine_Id_ = 1;
  bool Routines_Dirty_ = false;
  int Resuming_Depth_ = 0;
  uint64_t Physics_Step_Count_ = 0;
  bool Tearing_Down_ = false;

  std::vector<Ref<Scene_Object>> Pending_Object_Destroys_;
  std::vector<Ref<Component>> Pending_Component_Destroys_;
  std::vector<Ref<Engine::Scene>> Pending_Unloads_;
};

}  // namespace Engine
