/*
 * Keeps a node's place in the tree, its active flag and its components consistent, and leaves the
 * spreading of activity to the World. A node hangs from a parent or, as a root, from a scene;
 * while it is being built it has neither, and several methods branch on that. When a change flips
 * the activity in the hierarchy, Activate_Subtree or Deactivate_Subtree carries it down the
 * subtree. Set_Parent, Set_Sibling_Index and Attach_Component also report the change with
 * Note_Tree_Change.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/class_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace Engine {

Scene_Object::Scene_Object(Engine::World& world, std::string name) : World_(world), Name_(std::move(name)) {}

Scene_Object::~Scene_Object() = default;

Engine::Scene* Scene_Object::Scene() const {
  const Scene_Object* o = this;
  while (o->Parent_) o = o->Parent_;
  return o->Scene_;
}

void Scene_Object::Set_Layer(int layer) {
  if (layer == Layer_) return;
  Layer_ = layer;
  // A new layer leaves the pose as it is, so no cache goes stale and the watcher has to be told
  // directly.
  Transform_.Notify_Watcher();
}

bool Scene_Object::Destroy_Pending() const {
  for (const Scene_Object* o = this; o; o = o->Parent_)
    if (o->Destroy_Requested_) return true;
  return false;
}

void Scene_Object::Set_Active(bool active) {
  if (Active_Self_ == active) return;
  Active_Self_ = active;
  // A root with a scene counts as having an active parent. Without a scene the flag is only stored
  // until the tree is attached.
  bool parent_active = Parent_ ? Parent_->Active_In_Hierarchy_ : (Scene_ != nullptr);
  if (active && parent_active) World_.Activate_Subtree(*this);
  else if (!active && Active_In_Hierarchy_) World_.Deactivate_Subtree(*this);
}

void Scene_Object::Set_Parent(Scene_Object* parent, bool keep_world) {
  if (parent == Parent_ && (parent || Scene_)) return;
  if (parent && parent->Is_Under(*this)) return;  // would make a cycle
  // The scene and the world pose are read before the unlinking below, since both depend on the old
  // parent chain.
  Engine::Scene* scene = Scene();
  if (!parent && !scene) return;

  Vector3 position = Transform_.Position();
  Quaternion rotation = Transform_.Rotation();
  Vector3 scale = Transform_.Lossy_Scale();

  // Take ownership out of the old place.
  std::unique_ptr<Scene_Object> self = (Parent_ ? Parent_->Children_ : Scene_->Roots_).Take(this);
  bool was_active = Active_In_Hierarchy_;
  Parent_ = nullptr;
  Scene_ = nullptr;
  if (parent) {
    Parent_ = parent;
    parent->Children_.push_back(std::move(self));
  } else {
    Scene_ = scene;
    scene->Roots_.push_back(std::move(self));
  }
  World_.Note_Tree_Change();
  Transform_.Parent_Changed();
  if (keep_world) {
    Transform_.Set_Position(position);
    Transform_.Set_Rotation(rotation);
    Vector3 parent_scale = parent ? parent->Transform().Lossy_Scale() : Vector3::One();
    // World scale 6 under a parent scale of 2 gives local 3; under a parent scale of 0 the 6 is
    // kept.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    Transform_.Set_Local_Scale(
        {divide(scale.x, parent_scale.x), divide(scale.y, parent_scale.y), divide(scale.z, parent_scale.z)});
  }
  // Hooks run only if the move flips the activity; between two active parents nothing is switched.
  bool now_active = Active_Self_ && (Parent_ ? Parent_->Active_In_Hierarchy_ : true);
  if (was_active && !now_active) World_.Deactivate_Subtree(*this);
  else if (!was_active && now_active) World_.Activate_Subtree(*this);
}

Scene_Object* Scene_Object::Find_Child(std::string_view name) const {
  for (const auto& c : Children_)
    if (c->Name_ == name) return c.get();
  return nullptr;
}

Scene_Object* Scene_Object::Find(std::string_view path) const {
  const Scene_Object* o = this;
  // "a/b" looks up "a", then "b". An empty path gives this object; a missing name makes o null and
  // ends the walk.
  while (!path.empty() && o) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    o = o->Find_Child(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Scene_Object*>(o);
}

std::string Scene_Object::Path() const { return Parent_ ? Parent_->Path() + "/" + Name_ : Name_; }

size_t Scene_Object::Sibling_Index() const {
  const auto& list = Parent_ ? Parent_->Children_ : (Scene_ ? Scene_->Roots_ : Children_);
  size_t index = list.Index_Of(this);
  return index < list.size() ? index : 0;
}

void Scene_Object::Set_Sibling_Index(size_t index) {
  auto& list = Parent_ ? Parent_->Children_ : (Scene_ ? Scene_->Roots_ : Children_);
  if (&list == &Children_) return;  // neither a parent nor a scene: no siblings
  size_t from = Sibling_Index();
  // The list holds this object, so size() - 1 cannot wrap; with three siblings, index 10 becomes
  // 2.
  list.Move(from, std::min(index, list.size() - 1));
  World_.Note_Tree_Change();
}

void Scene_Object::Set_Active_Before_Attach(bool active) {
  // Ignored once attached, where a change without hooks would part the flag from
  // Active_In_Hierarchy_.
  if (!Parent_ && !Scene_) Active_Self_ = active;
}

void Scene_Object::Add_Child_Before_Attach(std::unique_ptr<Scene_Object> child) {
  child->Parent_ = this;
  child->Transform_.Parent_Changed();
  Children_.push_back(std::move(child));
}

bool Scene_Object::Is_Under(const Scene_Object& other) const {
  for (const Scene_Object* o = this; o; o = o->Parent_)
    if (o == &other) return true;
  return false;
}

const Class_Info* Scene_Object::Registered_Class(const std::type_info& type) const {
  return World_.Classes().Find(type);
}

Component& Scene_Object::Attach_Component(std::unique_ptr<Component> component, uint8_t tick_mask,
                                          const Class_Info* info) {
  Component& c = *component;
  c.Object_ = this;
  c.Tick_Mask_ = tick_mask;
  c.Class_ = info;
  Components_.push_back(std::move(component));
  World_.Note_Tree_Change();
  if (Scene()) World_.Component_Joined(c);
  if (Active_In_Hierarchy_) {
    c.Created_ = true;
    c.On_Create();
    // On_Create may have disabled the component, switched the object off or made the component
    // live already, so all three are checked again.
    if (c.Enabled_ && Active_In_Hierarchy_ && !c.Live_) World_.Set_Component_Live(c, true);
  }
  return c;
}

}  // namespace Engine
