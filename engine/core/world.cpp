#include "engine/core/world.h"

#include <algorithm>

#include "engine/animation/animation_library.h"
#include "engine/core/class_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/key_value_store.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/pointer_dispatch.h"

namespace Engine {

namespace {
int Creation_Order_Of(const Component* c) { return c->Class() ? c->Class()->Creation_Order : 0; }

// Time waits resume when the clock is within this of their wake time, so that a wait
// of 0.1 s at 60 frames a second ends after six frames despite float rounding.
constexpr double Wake_Tolerance = 1e-6;
}  // namespace

World::World(std::filesystem::path content_root, uint64_t seed)
    : Content_Root_(std::move(content_root)), Random_(seed) {
  Log_.Set_Clock(&Time_);
  Classes_ = std::make_unique<Class_Registry>();
  Loader_ = std::make_unique<Scene_Loader>(*this);
  Physics_ = std::make_unique<Physics_World>(*this);
  Tweens_ = std::make_unique<Tween_Manager>(*this);
  Pointers_ = std::make_unique<Pointer_Dispatch>(*this);
  Animations_ = std::make_unique<Animation_Library>(*this);
  Store_ = Key_Value_Store::Open_In_Memory();
}

void World::Set_Store(std::unique_ptr<Key_Value_Store> store) {
  if (store) Store_ = std::move(store);
}

World::~World() {
  Tearing_Down_ = true;
  for (auto& r : Routines_)
    if (r.Handle) r.Handle.destroy();
  Routines_.clear();
  // Components release what they hold in the subsystems (bodies, tweens) through
  // their disable and destroy hooks, so the scenes go before the subsystems.
  while (!Scenes_.empty()) {
    auto& scene = *Scenes_.back();
    while (!scene.Roots_.empty()) Destroy_Now(*scene.Roots_.back());
    Scenes_.pop_back();
  }
  Services_.clear();
}

// ---------------------------------------------------------------------------------
// The main loop. This is the one place where the order of a frame is written.
// ---------------------------------------------------------------------------------
void World::Step_Frame(float delta_seconds) {
  // 1. Clock: the frame's time and delta.
  ++Frame_Count_;
  Delta_Time_ = delta_seconds;
  Time_ += delta_seconds;

  // 2. Scenes asked for last frame are read, activated and reported as loaded.
  Run_Pending_Loads();

  // 3. Input: pointer events reach the UI element under them or the touch surface.
  for (size_t i = 0; i < Pending_Pointer_Events_.size(); ++i) Pointers_->Dispatch(Pending_Pointer_Events_[i]);
  Pending_Pointer_Events_.clear();
  Pointers_->Update();

  // 4. Physics: fixed 0.02 s steps catch up with the clock, each one running the
  //    physics ticks, the simulation with its trigger callbacks, then the routines
  //    that wait for a physics step.
  Run_Physics_Steps();

  // 5. First-frame hooks of components that became live since the last frame.
  Run_Starts();

  // 6. Frame ticks.
  Run_Ticks(0, delta_seconds);

  // 7. Routines waiting for time, the next frame or a condition.
  Resume_Routines(e_Routine_Wait::Next_Frame);

  // 8. Late ticks.
  Run_Ticks(1, delta_seconds);

  // 9. Tweens.
  Tweens_->Update(delta_seconds);

  // 10. End of frame: deferred destruction of objects, components and unloaded scenes.
  Run_Destruction();
  // Rendering, in the windowed game, follows this call.
}

void World::Run_Pending_Loads() {
  if (Pending_Loads_.empty()) return;
  std::vector<std::string> names;
  names.swap(Pending_Loads_);
  for (const auto& name : names) {
    std::string error;
    Engine::Scene* scene = Load_Scene(name, error);
    if (!scene) {
      Log_.Error("Scene \"" + name + "\" could not be loaded: " + error);
      continue;
    }
    Invoke_Listeners(Scene_Loaded_Listeners, scene);
  }
}

void World::Run_Physics_Steps() {
  int steps = 0;
  while (Fixed_Time_ + Fixed_Step_Seconds <= Time_ + Wake_Tolerance) {
    if (steps == Max_Physics_Steps_Per_Frame) {
      Fixed_Time_ = Time_;  // drop the excess rather than spiral
      break;
    }
    Fixed_Time_ += Fixed_Step_Seconds;
    ++steps;
    ++Physics_Step_Count_;
    Run_Ticks(2, Fixed_Step_Seconds);
    Physics_->Step(Fixed_Step_Seconds);
    Resume_Routines(e_Routine_Wait::Physics_Step);
  }
}

void World::Run_Starts() {
  while (!Pending_Starts_.empty()) {
    Starting_.clear();
    Starting_.swap(Pending_Starts_);
    for (auto& ref : Starting_) {
      Component* c = ref.Get();
      if (!c || !c->Live_ || c->Started_) continue;
      c->Started_ = true;
      c->On_Start();
    }
  }
  Starting_.clear();
}

void World::Run_Ticks(int kind, float dt) {
  auto& list = Tick_Lists_[kind];
  if (Tick_List_Dirty_[kind]) Compact_Tick_List(kind);
  // Components listed during the pass are appended and wait for the next pass.
  size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c || !c->Started_) continue;
    switch (kind) {
      case 0: c->On_Update(dt); break;
      case 1: c->On_Late_Update(dt); break;
      default: c->On_Fixed_Update(dt); break;
    }
  }
  if (Tick_List_Dirty_[kind]) Compact_Tick_List(kind);
}

void World::Compact_Tick_List(int kind) {
  auto& list = Tick_Lists_[kind];
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    c->Tick_Slot_[kind] = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
  Tick_List_Dirty_[kind] = false;
}

size_t World::Ticking_Count(e_Tick kind) const {
  int index = kind == e_Tick_Update ? 0 : kind == e_Tick_Late_Update ? 1 : 2;
  size_t n = 0;
  for (Component* c : Tick_Lists_[index])
    if (c) ++n;
  return n;
}

// ---------------------------------------------------------------------------------
// Activation
// ---------------------------------------------------------------------------------
void World::Activate_Subtree(Scene_Object& root) { Activate_Roots({&root}); }

void World::Activate_Roots(const std::vector<Scene_Object*>& roots) {
  std::vector<Scene_Object*> nodes;
  auto collect = [&](auto& self, Scene_Object& o) -> void {
    if (!o.Active_Self_ || o.Active_In_Hierarchy_) return;
    o.Active_In_Hierarchy_ = true;
    nodes.push_back(&o);
    for (auto& child : o.Children_) self(self, *child);
  };
  for (Scene_Object* root : roots) collect(collect, *root);

  std::vector<Component*> to_create;
  for (Scene_Object* o : nodes)
    for (auto& c : o->Components_)
      if (!c->Created_ && !c->Destroy_Pending_) to_create.push_back(c.get());
  std::stable_sort(to_create.begin(), to_create.end(),
                   [](const Component* a, const Component* b) { return Creation_Order_Of(a) < Creation_Order_Of(b); });
  for (Component* c : to_create) {
    // An earlier creation hook may have switched the object off again.
    if (c->Created_ || !c->Object_->Active_In_Hierarchy_) continue;
    c->Created_ = true;
    c->On_Create();
  }
  for (Scene_Object* o : nodes) {
    if (!o->Active_In_Hierarchy_) continue;
    for (size_t i = 0; i < o->Components_.size(); ++i) {
      Component& c = *o->Components_[i];
      if (c.Created_ && c.Enabled_ && !c.Live_ && !c.Destroy_Pending_ && o->Active_In_Hierarchy_)
        Set_Component_Live(c, true);
    }
  }
}

void World::Deactivate_Subtree(Scene_Object& root) {
  if (!root.Active_In_Hierarchy_) return;
  for (size_t i = 0; i < root.Components_.size(); ++i) {
    Component& c = *root.Components_[i];
    if (c.Live_) Set_Component_Live(c, false);
  }
  root.Active_In_Hierarchy_ = false;
  Stop_Routines_Of(root);
  // Disable hooks may move children away; the children of this moment are walked.
  std::vector<Ref<Scene_Object>> children;
  children.reserve(root.Children_.size());
  for (auto& child : root.Children_) children.emplace_back(child.get());
  for (auto& child : children)
    if (Scene_Object* c = child.Get(); c && c->Is_Under(root)) Deactivate_Subtree(*c);
}

void World::Set_Component_Live(Component& c, bool live) {
  if (c.Live_ == live) return;
  c.Live_ = live;
  for (int kind = 0; kind < Tick_Kind_Count; ++kind) {
    if (!(c.Tick_Mask_ & (1 << kind))) continue;
    auto& list = Tick_Lists_[kind];
    if (live) {
      c.Tick_Slot_[kind] = static_cast<int>(list.size());
      list.push_back(&c);
    } else if (c.Tick_Slot_[kind] >= 0) {
      list[c.Tick_Slot_[kind]] = nullptr;
      c.Tick_Slot_[kind] = -1;
      Tick_List_Dirty_[kind] = true;
    }
  }
  if (live) {
    c.On_Enable();
    if (!c.Started_) Pending_Starts_.emplace_back(&c);
  } else {
    c.On_Disable();
  }
}

// ---------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------
Routine_Id World::Start_Routine(Component& starter, Routine routine) {
  Scene_Object& owner = starter.Object();
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  if (!owner.Active_In_Hierarchy_ || Tearing_Down_) {
    Log_.Warning("A routine was not started: \"" + owner.Path() + "\" is inactive.");
    handle.destroy();
    return {};
  }
  handle.promise().Owner_World = this;
  uint64_t id = Next_Routine_Id_++;
  Routines_.push_back({handle, &owner, &starter, id});
  Resume(Routines_.size() - 1);
  return {id};
}

void World::Resume(size_t index) {
  Routines_[index].Running = true;
  Routine::Handle handle = Routines_[index].Handle;
  ++Resuming_Depth_;
  handle.resume();
  --Resuming_Depth_;
  // The vector may have grown meanwhile; the entry keeps its index.
  Routine_Entry& entry = Routines_[index];
  entry.Running = false;
  if (handle.done() || entry.Cancelled) {
    handle.destroy();
    entry.Handle = {};
    Routines_Dirty_ = true;
  }
  if (Resuming_Depth_ == 0) Compact_Routines();
}

void World::Resume_Routines(e_Routine_Wait stage) {
  ++Resuming_Depth_;
  size_t count = Routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Routine_Entry& entry = Routines_[i];
    if (!entry.Handle || entry.Running) continue;
    auto& p = entry.Handle.promise();
    bool wake = false;
    if (stage == e_Routine_Wait::Physics_Step) {
      wake = p.Wait == e_Routine_Wait::Physics_Step;
    } else if (Frame_Count_ > p.Suspend_Frame) {
      switch (p.Wait) {
        case e_Routine_Wait::Seconds: wake = Time_ + Wake_Tolerance >= p.Wake_Time; break;
        case e_Routine_Wait::Next_Frame: wake = true; break;
        case e_Routine_Wait::Condition: {
          // The condition may stop this very routine (switching its object off); it
          // counts as running meanwhile, so the stop is deferred to after the call.
          entry.Running = true;
          bool met = !p.Condition || p.Condition();
          Routine_Entry& after = Routines_[i];
          after.Running = false;
          if (after.Cancelled) {
            after.Handle.destroy();
            after.Handle = {};
            Routines_Dirty_ = true;
            continue;
          }
          wake = met;
          break;
        }
        default: break;
      }
    }
    if (wake) {
      p.Wait = e_Routine_Wait::None;
      Resume(i);
    }
  }
  --Resuming_Depth_;
  if (Resuming_Depth_ == 0) Compact_Routines();
}

void World::Compact_Routines() {
  if (!Routines_Dirty_) return;
  std::erase_if(Routines_, [](const Routine_Entry& e) { return !e.Handle; });
  Routines_Dirty_ = false;
}

void World::Stop_Routine(Routine_Id id) {
  Stop_Routines_If([id](const Routine_Entry& e) { return e.Id == id.Value; });
}

void World::Stop_Routines_Of(const Scene_Object& owner) {
  Stop_Routines_If([&owner](const Routine_Entry& e) { return e.Owner == &owner; });
}

template <class Match>
void World::Stop_Routines_If(Match match) {
  for (auto& entry : Routines_) {
    if (!entry.Handle || !match(entry)) continue;
    if (entry.Running) {
      // It is inside its own resume: it is destroyed once it suspends.
      entry.Cancelled = true;
    } else {
      entry.Handle.destroy();
      entry.Handle = {};
      Routines_Dirty_ = true;
    }
  }
  if (Resuming_Depth_ == 0) Compact_Routines();
}

void Routine::promise_type::unhandled_exception() {
  // Game code does not throw; a routine that does anyway ends here instead of taking
  // the frame down with it.
  if (Owner_World) Owner_World->Log().Error("A routine ended with an exception.");
}

void Wait_Seconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.Wait = e_Routine_Wait::Seconds;
  p.Wake_Time = p.Owner_World->Time_ + Seconds;
  p.Suspend_Frame = p.Owner_World->Frame_Count_;
}

void Next_Frame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.Wait = e_Routine_Wait::Next_Frame;
  p.Suspend_Frame = p.Owner_World->Frame_Count_;
}

void Next_Physics_Step::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.Wait = e_Routine_Wait::Physics_Step;
  p.Suspend_Frame = p.Owner_World->Frame_Count_;
}

void Wait_Until::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.Wait = e_Routine_Wait::Condition;
  p.Condition = Condition;
  p.Suspend_Frame = p.Owner_World->Frame_Count_;
}

// ---------------------------------------------------------------------------------
// Scenes and objects
// ---------------------------------------------------------------------------------
Engine::Scene& World::Create_Scene(std::string name) {
  return Adopt_Scene(std::make_unique<Engine::Scene>(std::move(name)));
}

Engine::Scene& World::Adopt_Scene(std::unique_ptr<Engine::Scene> scene) {
  Engine::Scene& s = *scene;
  Scenes_.push_back(std::move(scene));
  std::vector<Scene_Object*> roots;
  for (auto& root : s.Roots_) {
    root->Scene_ = &s;
    roots.push_back(root.get());
  }
  // The roots are activated as one batch, so that creation hooks across the whole
  // scene run in class creation order.
  Activate_Roots(roots);
  return s;
}

Engine::Scene* World::Find_Scene(std::string_view name) const {
  for (const auto& s : Scenes_)
    if (s->Name() == name && !s->Unloading_) return s.get();
  return nullptr;
}

Engine::Scene* World::Load_Scene(std::string_view name, std::string& error) {
  std::unique_ptr<Engine::Scene> scene = Loader_->Read_Scene(name, error);
  if (!scene) return nullptr;
  return &Adopt_Scene(std::move(scene));
}

void World::Load_Scene_Additive(std::string name) { Pending_Loads_.push_back(std::move(name)); }

void World::Unload_Scene(Engine::Scene& scene) {
  if (scene.Unloading_) return;
  scene.Unloading_ = true;
  Pending_Unloads_.emplace_back(&scene);
}

bool World::Is_Loaded(const Engine::Scene* scene) const {
  for (const auto& s : Scenes_)
    if (s.get() == scene) return true;
  return false;
}

void World::Release_Unused_Assets() {
  Loader_->Release_Unused();
  Animations_->Release_Unused();
}

Scene_Object& World::Create_Object(std::string name, Scene_Object* parent, Engine::Scene* scene) {
  auto object = std::make_unique<Scene_Object>(*this, std::move(name));
  Scene_Object& o = *object;
  Attach(std::move(object), parent, scene);
  return o;
}

void World::Attach(std::unique_ptr<Scene_Object> object, Scene_Object* parent, Engine::Scene* scene) {
  Scene_Object& o = *object;
  bool parent_active;
  if (parent) {
    o.Parent_ = parent;
    parent->Children_.push_back(std::move(object));
    parent_active = parent->Active_In_Hierarchy_;
  } else {
    if (!scene) scene = Scenes_.empty() ? &Create_Scene("Scene") : Scenes_.front().get();
    o.Scene_ = scene;
    scene->Roots_.push_back(std::move(object));
    parent_active = true;
  }
  if (parent_active && o.Active_Self_) Activate_Subtree(o);
}

Scene_Object* World::Instantiate(std::string_view template_name, Scene_Object* parent) {
  std::string error;
  std::unique_ptr<Scene_Object> object = Loader_->Read_Template(template_name, error);
  if (!object) {
    Log_.Error("Template \"" + std::string(template_name) + "\" could not be made: " + error);
    return nullptr;
  }
  Scene_Object* o = object.get();
  Attach(std::move(object), parent, nullptr);
  return o;
}

void World::Queue_Pointer_Event(const Pointer_Event& event) { Pending_Pointer_Events_.push_back(event); }

// ---------------------------------------------------------------------------------
// Destruction
// ---------------------------------------------------------------------------------
void World::Destroy(Scene_Object& object) {
  if (object.Destroy_Requested_) return;
  object.Destroy_Requested_ = true;
  Pending_Object_Destroys_.emplace_back(&object);
}

void World::Destroy(Component& component) {
  if (component.Destroy_Pending_) return;
  component.Destroy_Pending_ = true;
  Pending_Component_Destroys_.emplace_back(&component);
}

void World::Run_Destruction() {
  // Destroy hooks may ask for more destruction; it is all done in this frame.
  while (!Pending_Object_Destroys_.empty() || !Pending_Component_Destroys_.empty() || !Pending_Unloads_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(Pending_Component_Destroys_);
    for (auto& ref : components)
      if (Component* c = ref.Get()) Destroy_Component_Now(*c);

    std::vector<Ref<Scene_Object>> objects;
    objects.swap(Pending_Object_Destroys_);
    for (auto& ref : objects)
      if (Scene_Object* o = ref.Get()) Destroy_Now(*o);

    std::vector<Ref<Engine::Scene>> scenes;
    scenes.swap(Pending_Unloads_);
    for (auto& ref : scenes) {
      Engine::Scene* s = ref.Get();
      if (!s) continue;
      while (!s->Roots_.empty()) Destroy_Now(*s->Roots_.back());
      std::erase_if(Scenes_, [s](const auto& p) { return p.get() == s; });
    }
  }
}

void World::Destroy_Component_Now(Component& c) {
  if (c.Live_) Set_Component_Live(c, false);
  if (c.Created_) c.On_Destroy();
  // Its routines would otherwise run on with a dangling `this`.
  Stop_Routines_If([&c](const Routine_Entry& e) { return e.Starter == &c; });
  c.End_Life();
  auto& list = c.Object_->Components_;
  std::erase_if(list, [&c](const auto& p) { return p.get() == &c; });
}

void World::End_Object_Life(Scene_Object& object) {
  // Destroy hooks may add components or children; those of this moment are ended, by
  // index, so the lists may grow meanwhile.
  size_t components = object.Components_.size();
  for (size_t i = 0; i < components; ++i) {
    Component& c = *object.Components_[i];
    if (c.Created_ && !c.Destroy_Pending_) {
      c.Destroy_Pending_ = true;
      c.On_Destroy();
    }
    c.End_Life();
  }
  object.End_Life();
  size_t children = object.Children_.size();
  for (size_t i = 0; i < children; ++i) End_Object_Life(*object.Children_[i]);
}

void World::Destroy_Now(Scene_Object& object) {
  object.Destroy_Requested_ = true;
  Deactivate_Subtree(object);
  End_Object_Life(object);
  auto& list = object.Parent_ ? object.Parent_->Children_ : object.Scene_->Roots_;
  std::erase_if(list, [&object](const auto& p) { return p.get() == &object; });
}

}  // namespace Engine
