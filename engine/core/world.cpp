/*
 * Carries scenes, objects and components from attachment through activation, start and ticks to
 * destruction. Attach and Adopt_Scene link objects into the tree, join their components to the
 * component lists and activate them; activation creates components, then makes them live, which
 * enters them in the tick lists and queues their start. Ticks reach a component only after
 * Run_Starts has marked it started. Destroy and Unload_Scene merely queue, and Run_Destruction
 * does the work. Hooks may call back into the world in the middle of a pass, so queues are swapped
 * out before they are walked, tick slots are nulled instead of erased, and state flags are set
 * before the hook they guard.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/class_registry.h"
#include "engine/store/key_value_store.h"

namespace Engine {

namespace {
// A component without a registered class sorts as order 0, among the classes of that order.
int Creation_Order_Of(const Component* c) { return c->Class() ? c->Class()->Creation_Order : 0; }

constexpr const char* No_Reader_Error = "this world has no scene reader";
}  // namespace

World::World(std::filesystem::path content_root, uint64_t seed)
    : Content_Root_(std::move(content_root)), Random_(seed) {
  Log_.Set_Clock(&Time_);
  Classes_ = std::make_unique<Class_Registry>();
  Store_ = Key_Value_Store::Open_In_Memory();
}

void World::Set_Store(std::unique_ptr<Key_Value_Store> store) {
  // A null store is ignored and the current one stays.
  if (store) Store_ = std::move(store);
}

World::~World() {
  Tearing_Down_ = true;
  // Routines keep raw pointers to their owner and starter, so they go before the objects. Once
  // closed, the scheduler also refuses any routine that a disable or destroy hook tries to start.
  Routines_.Close();
  // Components release what they hold in the subsystems (bodies, tweens) through
  // their disable and destroy hooks, so the scenes go before the services.
  while (!Scenes_.empty()) {
    // Destroy_Now shortens the root list and its hooks may change it too, so the loop asks for the
    // last root afresh instead of iterating.
    auto& scene = *Scenes_.back();
    while (!scene.Roots_.empty()) Destroy_Now(*scene.Roots_.back());
    Scenes_.pop_back();
  }
  // Newest first: a service may use those set before it (the game's use the engine's).
  while (!Services_.empty()) Services_.pop_back();
}

// ---------------------------------------------------------------------------------
// Stages of the frame (the order is written in Engine::Runtime::Step_Frame)
// ---------------------------------------------------------------------------------
void World::Advance_Clock(float delta_seconds) {
  // Routine_Scheduler::Wakes compares this count with the frame of suspension: apart from physics
  // step waits, a routine that suspends in frame 7 can wake only once this has made it 8.
  ++Frame_Count_;
  Delta_Time_ = delta_seconds;
  Time_ += delta_seconds;
}

void World::Run_Pending_Loads() {
  if (Pending_Loads_.empty()) return;
  std::vector<std::string> names;
  // A load asked for by a hook or listener during this pass lands in the emptied queue and waits
  // for the next call.
  names.swap(Pending_Loads_);
  for (const auto& name : names) {
    std::string error;
    Engine::Scene* scene = Load_Scene(name, error);
    if (!scene) {
      Log_.Error("Scene \"" + name + "\" could not be loaded: " + error);
      continue;
    }
    // Reached only on success, and after Load_Scene has activated the scene, so listeners run
    // after its creation and enable hooks.
    Invoke_Listeners(Scene_Loaded_Listeners, scene);
  }
}

void World::Run_Starts() {
  // A start hook may enable further components, which queue here again; the loop goes on until
  // none are left, so those start in the same call.
  while (!Pending_Starts_.empty()) {
    Starting_.clear();
    Starting_.swap(Pending_Starts_);
    for (auto& ref : Starting_) {
      Component* c = ref.Get();
      // A component disabled since it was queued is dropped here and queued again when next
      // enabled. One enabled twice before its start is listed twice, and Started_ stops the second
      // entry.
      if (!c || !c->Live_ || c->Started_) continue;
      c->Started_ = true;
      c->On_Start();
    }
  }
  Starting_.clear();
}

void World::Run_Ticks(e_Tick tick, float delta_seconds) {
  int kind = static_cast<int>(tick);
  auto& list = Tick_Lists_[kind];
  // Holes are closed only before and after the walk, because moving entries during it would make
  // the index skip some or visit them twice.
  if (Tick_List_Dirty_[kind]) Compact_Tick_List(kind);
  // Components listed during the pass are appended and wait for the next pass.
  size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // Null marks a component that left the list, perhaps earlier in this very pass. One that is
    // live but not yet started is passed over.
    if (!c || !c->Started_) continue;
    switch (tick) {
      case e_Tick::Update: c->On_Update(delta_seconds); break;
      case e_Tick::Late_Update: c->On_Late_Update(delta_seconds); break;
      case e_Tick::Fixed_Update: c->On_Fixed_Update(delta_seconds); break;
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
    // Set_Component_Live clears an entry by its stored slot, so the slot must follow the move: in
    // {a, null, b}, b goes from slot 2 to slot 1 and the size becomes 2.
    c->Tick_Slot_[kind] = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
  Tick_List_Dirty_[kind] = false;
}

size_t World::Ticking_Count(e_Tick tick) const {
  size_t n = 0;
  for (Component* c : Tick_Lists_[static_cast<int>(tick)])
    if (c) ++n;
  return n;
}

// ---------------------------------------------------------------------------------
// Activation
// ---------------------------------------------------------------------------------
void World::Activate_Subtree(Scene_Object& root) {
  Scene_Object* roots[] = {&root};
  Activate_Roots(roots);
}

void World::Activate_Roots(std::span<Scene_Object* const> roots) {
  auto nodes = Scratch_Objects_.Borrow();
  auto collect = [&](auto& self, Scene_Object& o) -> void {
    // An object switched off, or already active, ends the descent, and its children are left as
    // they are. The others are all marked active before the first hook runs, so a hook sees the
    // whole batch as active.
    if (!o.Active_Self_ || o.Active_In_Hierarchy_) return;
    o.Active_In_Hierarchy_ = true;
    nodes->push_back(&o);
    for (auto& child : o.Children_) self(self, *child);
  };
  for (Scene_Object* root : roots) collect(collect, *root);

  // By class creation order, then in the order listed (tree order): the list's position
  // breaks ties, so an unstable sort in place gives the stable order.
  auto to_create = Scratch_Creations_.Borrow();
  for (Scene_Object* o : *nodes)
    for (auto& c : o->Components_)
      if (!c->Created_ && !c->Destroy_Pending_)
        to_create->push_back({Creation_Order_Of(c.get()), to_create->size(), c.get()});
  // Orders 5, 0, 5 listed at 0, 1, 2 run as 1, 0, 2.
  std::sort(to_create->begin(), to_create->end(), [](const Creation& a, const Creation& b) {
    return a.Order != b.Order ? a.Order < b.Order : a.Listed < b.Listed;
  });
  for (const Creation& creation : *to_create) {
    Component* c = creation.Created;
    // An earlier creation hook may have switched the object off again.
    if (c->Created_ || !c->Object_->Active_In_Hierarchy_) continue;
    // Set before the hook, so that an activation nested inside On_Create does not create the
    // component a second time.
    c->Created_ = true;
    c->On_Create();
  }
  // Enabling follows the creation loop, so an On_Enable called here finds the other components of
  // the batch created, except those whose object was switched off meanwhile.
  for (Scene_Object* o : *nodes) {
    if (!o->Active_In_Hierarchy_) continue;
    // The size is read again on each turn because On_Enable may add components, and the object's
    // activity is checked again because it may switch the object off.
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
  // Cleared after the disable hooks, which therefore still see the object as active, and before
  // the children are visited.
  root.Active_In_Hierarchy_ = false;
  Routines_.Stop_Routines_Of(root);
  // Disable hooks may move children away; the children of this moment are walked.
  auto children = Scratch_Refs_.Borrow();
  // Kept as Refs because a child may end meanwhile. Is_Under leaves out a child moved to another
  // tree, whose activity Set_Parent has already settled.
  for (auto& child : root.Children_) children->emplace_back(child.get());
  for (auto& child : *children)
    if (Scene_Object* c = child.Get(); c && c->Is_Under(root)) Deactivate_Subtree(*c);
}

void World::Set_Component_Live(Component& c, bool live) {
  if (c.Live_ == live) return;
  // Set before the lists and hooks are touched, so a nested call asking for the same state returns
  // at once.
  c.Live_ = live;
  for (int kind = 0; kind < Tick_Kind_Count; ++kind) {
    if (!(c.Tick_Mask_ & Tick_Bit(static_cast<e_Tick>(kind)))) continue;
    auto& list = Tick_Lists_[kind];
    if (live) {
      c.Tick_Slot_[kind] = static_cast<int>(list.size());
      list.push_back(&c);
    } else if (c.Tick_Slot_[kind] >= 0) {
      // Leaving a hole keeps the other components' slots valid and lets a running Run_Ticks pass
      // go on by index.
      list[c.Tick_Slot_[kind]] = nullptr;
      c.Tick_Slot_[kind] = -1;
      Tick_List_Dirty_[kind] = true;
    }
  }
  if (live) {
    c.On_Enable();
    // Queued even if On_Enable has just disabled the component again; Run_Starts then drops it for
    // not being live.
    if (!c.Started_) Pending_Starts_.emplace_back(&c);
  } else {
    c.On_Disable();
  }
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
  Note_Tree_Change();
  // Activation walks this copy, since creation hooks may add roots to the scene and so change
  // Roots_.
  std::vector<Scene_Object*> roots;
  for (auto& root : s.Roots_) {
    root->Scene_ = &s;
    roots.push_back(root.get());
    Join_Subtree(*root);
  }
  // The roots are activated as one batch, so that creation hooks across the whole
  // scene run in class creation order.
  Activate_Roots(roots);
  return s;
}

Engine::Scene* World::Find_Scene(std::string_view name) const {
  // A scene waiting to unload is no longer found by name, although its objects last until
  // Run_Destruction.
  for (const auto& s : Scenes_)
    if (s->Name() == name && !s->Unloading_) return s.get();
  return nullptr;
}

Engine::Scene* World::Load_Scene(std::string_view name, std::string& error) {
  if (!Reader_) {
    error = No_Reader_Error;
    return nullptr;
  }
  std::unique_ptr<Engine::Scene> scene = Reader_->Read_Scene(name, error);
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
  // The pointer is compared, not followed, and null gives false. A scene waiting to unload still
  // counts as loaded.
  for (const auto& s : Scenes_)
    if (s.get() == scene) return true;
  return false;
}

void World::Release_Unused_Assets() {
  if (Reader_) Reader_->Release_Unused();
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
    // With neither parent nor scene given, the object goes to the first scene in the list, or to a
    // new one if there is none. A given parent takes precedence over a given scene.
    if (!scene) scene = Scenes_.empty() ? &Create_Scene("Scene") : Scenes_.front().get();
    o.Scene_ = scene;
    scene->Roots_.push_back(std::move(object));
    parent_active = true;
  }
  Note_Tree_Change();
  o.Transform_.Parent_Changed();
  // Joined before activation, so the component lists are filled in when the hooks run. Under a
  // parent that is in no scene yet, joining waits until that tree is attached.
  if (o.Scene()) Join_Subtree(o);
  if (parent_active && o.Active_Self_) Activate_Subtree(o);
}

std::unique_ptr<Scene_Object> World::Copy_Template(std::string_view template_name, std::string& error) {
  if (Reader_) return Reader_->Read_Template(template_name, error);
  error = No_Reader_Error;
  return nullptr;
}

Scene_Object* World::Instantiate(std::string_view template_name, Scene_Object* parent,
                                 const std::function<void(Scene_Object&)>& prepare) {
  std::string error;
  std::unique_ptr<Scene_Object> object = Copy_Template(template_name, error);
  if (!object) {
    Log_.Error("Template \"" + std::string(template_name) + "\" could not be made: " + error);
    return nullptr;
  }
  Scene_Object* o = object.get();
  // Listeners and then `prepare` get the copy while it is still unattached, so they can change it
  // before Attach activates it.
  Invoke_Listeners(Instantiate_Listeners, o);
  if (prepare) prepare(*o);
  Attach(std::move(object), parent, nullptr);
  return o;
}

// ---------------------------------------------------------------------------------
// Destruction
// ---------------------------------------------------------------------------------
void World::Destroy(Scene_Object& object) {
  if (object.Destroy_Requested_) return;
  object.Destroy_Requested_ = true;
  // Queued as a Ref, since an ancestor's destruction may free the object first; the entry is then
  // skipped.
  Pending_Object_Destroys_.emplace_back(&object);
}

void World::Join_Subtree(Scene_Object& root) {
  if (Component_Lists_.Empty()) return;
  auto join = [this](Scene_Object& o) {
    for (const auto& c : o.Components_)
      if (!c->Destroy_Pending_) Component_Lists_.Join(*c);
  };
  Visit_Tree(root, join);
}

void World::Destroy(Component& component) {
  if (component.Destroy_Pending_) return;
  component.Destroy_Pending_ = true;
  Note_Tree_Change();
  // Lookups and component lists lose the component at once, while its disable and destroy hooks
  // and its freeing wait for Run_Destruction.
  Component_Lists_.Leave(component);
  Pending_Component_Destroys_.emplace_back(&component);
}

void World::Run_Destruction() {
  // Destroy hooks may ask for more destruction; it is all done in this frame. Each batch
  // is taken in exchange for an empty list of the same kind, so both keep their capacity.
  auto components = Scratch_Component_Refs_.Borrow();
  auto objects = Scratch_Refs_.Borrow();
  auto scenes = Scratch_Scene_Refs_.Borrow();
  // Each round takes components, then objects, then scenes. Requests made by hooks fill the queues
  // anew, and the loop ends when all three are empty.
  while (!Pending_Object_Destroys_.empty() || !Pending_Component_Destroys_.empty() || !Pending_Unloads_.empty()) {
    components->swap(Pending_Component_Destroys_);
    for (auto& ref : *components)
      if (Component* c = ref.Get()) Destroy_Component_Now(*c);
    components->clear();

    objects->swap(Pending_Object_Destroys_);
    for (auto& ref : *objects)
      if (Scene_Object* o = ref.Get()) Destroy_Now(*o);
    objects->clear();

    scenes->swap(Pending_Unloads_);
    for (auto& ref : *scenes) {
      Engine::Scene* s = ref.Get();
      if (!s) continue;
      while (!s->Roots_.empty()) Destroy_Now(*s->Roots_.back());
      std::erase_if(Scenes_, [s](const auto& p) { return p.get() == s; });
    }
    scenes->clear();
  }
}

void World::Destroy_Component_Now(Component& c) {
  Component_Lists_.Leave(c);
  // On_Disable comes before On_Destroy, and a component that was never created gets no On_Destroy.
  if (c.Live_) Set_Component_Live(c, false);
  if (c.Created_) c.On_Destroy();
  // Its routines would otherwise run on with a dangling `this`.
  Routines_.Stop_Routines_Started_By(c);
  c.End_Life();
  auto& list = c.Object_->Components_;
  // This frees the component, so `c` must not be used afterwards.
  std::erase_if(list, [&c](const auto& p) { return p.get() == &c; });
  Note_Tree_Change();
}

void World::End_Object_Life(Scene_Object& object) {
  // Destroy hooks may add components or children; those of this moment are ended, by
  // index, so the lists may grow meanwhile.
  size_t components = object.Components_.size();
  for (size_t i = 0; i < components; ++i) {
    Component& c = *object.Components_[i];
    Component_Lists_.Leave(c);
    if (c.Created_ && !c.Destroy_Pending_) {
      // Set before the hook, so a Destroy of this component from inside On_Destroy queues nothing.
      c.Destroy_Pending_ = true;
      c.On_Destroy();
    }
    c.End_Life();
  }
  object.End_Life();
  // Counted after the object's own destroy hooks, so children added by those are ended too.
  size_t children = object.Children_.size();
  for (size_t i = 0; i < children; ++i) End_Object_Life(*object.Children_[i]);
}

void World::Destroy_Now(Scene_Object& object) {
  object.Destroy_Requested_ = true;
  // The whole subtree is disabled before the first On_Destroy in it runs.
  Deactivate_Subtree(object);
  End_Object_Life(object);
  // The object and its subtree are freed here, as it leaves its list.
  (object.Parent_ ? object.Parent_->Children_ : object.Scene_->Roots_).Take(&object);
  Note_Tree_Change();
}

}  // namespace Engine
