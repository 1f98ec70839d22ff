// The world: every scene, object and component of one run, the clock, and the stages of
// a frame that belong to the scene graph (starts, ticks, routines, destruction).
//
// There is one World per run (tests make a fresh one each). It owns the scenes, the
// class registry, the log, the random generator, the store and the services. The
// subsystems above the core (physics, tweens, pointer dispatch, animation, the scene
// loader) are services too: Engine::Runtime (engine/frame) installs them and steps the
// frame, whose order is written there once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/component_lists.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/scratch_vectors.h"

namespace Engine {

class Class_Registry;
class Key_Value_Store;

// What reads scenes and templates for a world: the scene loader, which the layer above
// the core installs. A world without one reads nothing.
class Scene_Reader {
 public:
  // Builds the scene content/scenes/<name>.json, not yet added to the world.
  virtual std::unique_ptr<Engine::Scene> Read_Scene(std::string_view name, std::string& error) = 0;
  // Builds a copy of the template content/templates/<name>.json, not yet attached.
  virtual std::unique_ptr<Scene_Object> Read_Template(std::string_view name, std::string& error) = 0;
  // Drops cached content that nothing uses any more.
  virtual void Release_Unused() = 0;

 protected:
  ~Scene_Reader() = default;
};

// The physics step, in seconds.
inline constexpr float Fixed_Step_Seconds = 0.02f;
// A time on the clock counts as reached within this, so that float rounding of frame
// times neither delays a wait (0.1 s at 60 frames a second ends after six frames) nor
// drops a physics step.
inline constexpr double Clock_Tolerance = 1e-6;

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
  // Goes up whenever an object or a component joins a scene's tree, leaves it, moves in
  // it or is marked for destruction (not when one is shown, hidden, enabled or disabled):
  // while it stands, a walk that looks for components of a class finds the same ones.
  uint64_t Tree_Serial() const { return Tree_Serial_; }
  // Whether the world is being destroyed (its destroy hooks are the last calls).
  bool Tearing_Down() const { return Tearing_Down_; }

  // --- Services of the engine ---
  Engine::Log& Log() { return Log_; }
  Engine::Random& Random() { return Random_; }
  Class_Registry& Classes() { return *Classes_; }
  const std::filesystem::path& Content_Root() const { return Content_Root_; }
  // The persistent key-value store (an in-memory one until the app sets the real one).
  Key_Value_Store& Store() { return *Store_; }
  void Set_Store(std::unique_ptr<Key_Value_Store> store);
  // The one that hears of watched objects that moved (the physics), or null.
  Transform_Watcher* Watcher() const { return Watcher_; }
  void Set_Watcher(Transform_Watcher* watcher) { Watcher_ = watcher; }

  // Services: one instance per type, owned by the world and released after its scenes.
  // The engine's subsystems above the core are installed here by Engine::Runtime (each
  // reached through its own `Of(world)`); the platform services that the game provides
  // (ads, analytics, haptics) are set by the app or a test.
  // Setting one again replaces the earlier one; they are released in reverse order.
  template <class T>
  void Set_Service(std::unique_ptr<T> service) {
    std::shared_ptr<void> held(std::move(service));
    for (auto& s : Services_)
      if (s.Type == typeid(T)) {
        s.Instance = std::move(held);
        return;
      }
    Services_.push_back({typeid(T), std::move(held)});
  }
  // The service of type T, or null when none was set.
  template <class T>
  T* Service() const {
    for (const auto& s : Services_)
      if (s.Type == typeid(T)) return static_cast<T*>(s.Instance.get());
    return nullptr;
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
  // `prepare`, when given, shapes the copy before it joins the world (before any hook).
  Scene_Object* Instantiate(std::string_view template_name, Scene_Object* parent,
                            const std::function<void(Scene_Object&)>& prepare = {});
  // Builds a detached copy of a template, not yet part of the world (to read what it
  // holds); null with the reason in `error` when it cannot be made.
  std::unique_ptr<Scene_Object> Copy_Template(std::string_view template_name, std::string& error);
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

  // Every T (or class derived from T) on an object of this world's scenes, active or
  // not, without those whose destruction was asked for; in tree order for those there
  // when T is first asked for, then in the order they joined (engine/core/component_lists.h).
  // Kept as components come and go, so a read walks nothing. The list is the world's:
  // a caller that makes or destroys components while going through it goes through a copy.
  // Prefer it to Get_Components_In_Children from a root when the question is about the
  // whole world.
  template <class T>
  const std::vector<T*>& All() {
    return Component_Lists_.All<T>([this](const auto& offer) {
      this->For_Each_Object([&offer](Scene_Object& o) {
        for (const auto& c : o.Components_)
          if (!c->Destroy_Pending_) offer(*c);
      });
    });
  }

  // Number of components visited by a tick (for benchmarks and tests).
  size_t Ticking_Count(e_Tick tick) const;

  // --- Used by the engine itself ---
  // Runs the activation hooks of a subtree that has just become active in the
  // hierarchy: all creation hooks first (by class creation order, then tree order),
  // then the enable hooks.
  void Activate_Subtree(Scene_Object& root);
  // The same for several roots at once (the roots of a scene that has been read).
  void Activate_Roots(std::span<Scene_Object* const> roots);
  // Runs the disable hooks of a subtree that is no longer active in the hierarchy.
  void Deactivate_Subtree(Scene_Object& root);
  void Set_Component_Live(Component& c, bool live);
  // Tells Tree_Serial's readers that the tree changed.
  void Note_Tree_Change() { ++Tree_Serial_; }
  // A component made on an object of one of the world's scenes (for World::All).
  void Component_Joined(Component& c) { Component_Lists_.Join(c); }
  // The routines of this world; components start theirs with Component::Start_Routine.
  Routine_Scheduler& Routines() { return Routines_; }
  // Adds a scene built elsewhere (the loader) and activates its roots.
  Engine::Scene& Adopt_Scene(std::unique_ptr<Engine::Scene> scene);
  // Attaches a built, not yet active object under `parent` or as a root of `scene`.
  void Attach(std::unique_ptr<Scene_Object> object, Scene_Object* parent, Engine::Scene* scene);

 protected:
  // --- The stages of a frame that belong to the scene graph, run by Engine::Runtime ---
  // Starts a frame of `delta_seconds`: the clock moves on.
  void Advance_Clock(float delta_seconds);
  // Reads, activates and reports the scenes asked for with Load_Scene_Additive.
  void Run_Pending_Loads();
  // First-frame hooks of the components that became live since the last call.
  void Run_Starts();
  // Calls the hook of `tick` on every started live component that overrides it.
  void Run_Ticks(e_Tick tick, float delta_seconds);
  // Deferred destruction of objects, components and unloaded scenes.
  void Run_Destruction();
  // The reader of scenes and templates; it must outlive the world's use of it.
  void Set_Scene_Reader(Scene_Reader* reader) { Reader_ = reader; }

 private:
  template <class F>
  static void Visit_Tree(Scene_Object& o, F& visit) {
    visit(o);
    for (size_t i = 0; i < o.Child_Count(); ++i) Visit_Tree(*o.Child(i), visit);
  }

  void Compact_Tick_List(int kind);
  // Lists the components of a subtree that has joined the world (for World::All).
  void Join_Subtree(Scene_Object& root);
  void Destroy_Now(Scene_Object& object);
  void Destroy_Component_Now(Component& c);
  void End_Object_Life(Scene_Object& object);

  std::filesystem::path Content_Root_;
  double Time_ = 0;
  float Delta_Time_ = 0;
  uint64_t Frame_Count_ = 0;
  uint64_t Tree_Serial_ = 0;

  Engine::Log Log_;
  Engine::Random Random_;
  std::unique_ptr<Class_Registry> Classes_;
  std::unique_ptr<Key_Value_Store> Store_;
  Scene_Reader* Reader_ = nullptr;
  Transform_Watcher* Watcher_ = nullptr;
  Engine::Component_Lists Component_Lists_;
  bool Tearing_Down_ = false;  // set when the destructor starts
  struct Service_Slot {
    std::type_index Type;
    std::shared_ptr<void> Instance;
  };
  std::vector<Service_Slot> Services_;

  std::vector<std::unique_ptr<Engine::Scene>> Scenes_;
  std::vector<std::string> Pending_Loads_;

  std::vector<Component*> Tick_Lists_[Tick_Kind_Count];
  bool Tick_List_Dirty_[Tick_Kind_Count] = {};
  std::vector<Ref<Component>> Pending_Starts_;
  std::vector<Ref<Component>> Starting_;

  Routine_Scheduler Routines_{*this};

  std::vector<Ref<Scene_Object>> Pending_Object_Destroys_;
  std::vector<Ref<Component>> Pending_Component_Destroys_;
  std::vector<Ref<Engine::Scene>> Pending_Unloads_;

  // The lists that activation, deactivation and destruction passes borrow.
  struct Creation {
    int Order;      // the class's creation order
    size_t Listed;  // position in the pass's list (tree order)
    Component* Created;
  };
  Scratch_Vectors<Scene_Object*> Scratch_Objects_;
  Scratch_Vectors<Creation> Scratch_Creations_;
  Scratch_Vectors<Ref<Scene_Object>> Scratch_Refs_;
  Scratch_Vectors<Ref<Component>> Scratch_Component_Refs_;
  Scratch_Vectors<Ref<Engine::Scene>> Scratch_Scene_Refs_;
};

}  // namespace Engine
