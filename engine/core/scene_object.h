// Scene objects: the nodes of the scene graph.
//
// An object has a name, a tag, a layer, its own active flag, ordered children it owns,
// components it owns, and a transform. It is active in the hierarchy when it and all
// its ancestors are active. Objects are made and destroyed only through the World
// (World::Create_Object, World::Destroy); destruction takes effect at the end of the
// frame, and Refs to the object read empty from then on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_list.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace Engine {

class Scene;
class World;

class Scene_Object : public Ref_Target {
 public:
  Scene_Object(Engine::World& world, std::string name);
  ~Scene_Object() override;

  Engine::World& World() const { return World_; }
  // The scene of the root of this object's tree, or null while it is not in a scene.
  Engine::Scene* Scene() const;

  const std::string& Name() const { return Name_; }
  void Set_Name(std::string name) { Name_ = std::move(name); }
  const std::string& Tag() const { return Tag_; }
  void Set_Tag(std::string tag) { Tag_ = std::move(tag); }
  // Rendering and physics layer number (names in content/physics_layers.json).
  int Layer() const { return Layer_; }
  void Set_Layer(int layer);

  // The object's own active flag, regardless of its parents.
  bool Active_Self() const { return Active_Self_; }
  // Active and every ancestor active, and in a loaded scene.
  bool Active_In_Hierarchy() const { return Active_In_Hierarchy_; }
  // Sets the own flag; components below get their activation or deactivation hooks.
  void Set_Active(bool active);
  // Whether World::Destroy was asked for this object or an ancestor.
  bool Destroy_Pending() const;

  Engine::Transform& Transform() { return Transform_; }
  const Engine::Transform& Transform() const { return Transform_; }

  Scene_Object* Parent() const { return Parent_; }
  // Moves the object under `parent` (null: a root of its current scene), keeping its
  // world position, rotation and scale when `keep_world` is true.
  void Set_Parent(Scene_Object* parent, bool keep_world = true);
  size_t Child_Count() const { return Children_.size(); }
  Scene_Object* Child(size_t index) const { return Children_[index].get(); }
  // The first direct child with this name, or null.
  Scene_Object* Find_Child(std::string_view name) const;
  // The object at a "/"-separated path of names below this one, or null.
  Scene_Object* Find(std::string_view path) const;
  // Names from the root down to this object, joined by "/".
  std::string Path() const;
  // This object's index among its parent's children (or its scene's roots).
  size_t Sibling_Index() const;
  // Moves the object to `index` among its siblings (clamped to the last place); the
  // others keep their order.
  void Set_Sibling_Index(size_t index);
  // While the object is being built and not yet in a scene (the loader): set the own
  // active flag without hooks, and add a built child.
  void Set_Active_Before_Attach(bool active);
  void Add_Child_Before_Attach(std::unique_ptr<Scene_Object> child);
  // Whether `other` is this object or one of its ancestors.
  bool Is_Under(const Scene_Object& other) const;

  // Adds a component of class T, with its class from the world's class registry when T
  // is registered there (its fields, operations and creation order); it gets its hooks
  // as the object's state allows. The one way code adds a component.
  template <class T, class... A>
  T& Add_Component(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    Attach_Component(std::move(component), Tick_Mask_Of<T>(), Registered_Class(typeid(T)));
    return ref;
  }
  // Adds a component made elsewhere (the class registry's factories use it).
  Component& Attach_Component(std::unique_ptr<Component> component, uint8_t tick_mask, const Class_Info* info);

  size_t Component_Count() const { return Components_.size(); }
  Component* Component_At(size_t index) const { return Components_[index].get(); }

  // The first component of class T (or derived) on this object, or null. Components
  // whose destruction is pending are skipped by all lookups.
  template <class T>
  T* Get_Component() const {
    for (const auto& c : Components_)
      if (!c->Destroy_Pending_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void Get_Components(std::vector<T*>& out) const {
    for (const auto& c : Components_)
      if (!c->Destroy_Pending_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // This object's, then its ancestors' first T. Inactive objects count only when asked.
  template <class T>
  T* Get_Component_In_Parent(bool include_inactive = false) const {
    for (const Scene_Object* o = this; o; o = o->Parent_)
      if (include_inactive || o->Active_In_Hierarchy_)
        if (T* t = o->Get_Component<T>()) return t;
    return nullptr;
  }
  // This object's, then its subtree's first T, depth first.
  template <class T>
  T* Get_Component_In_Children(bool include_inactive = false) const {
    if (!include_inactive && !Active_In_Hierarchy_) return nullptr;
    if (T* t = Get_Component<T>()) return t;
    for (const auto& child : Children_)
      if (T* t = child->Get_Component_In_Children<T>(include_inactive)) return t;
    return nullptr;
  }
  // Every T in this object's subtree, depth first: an object's components, then its
  // children in child order.
  template <class T>
  void Get_Components_In_Children(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !Active_In_Hierarchy_) return;
    Get_Components(out);
    for (const auto& child : Children_) child->Get_Components_In_Children(out, include_inactive);
  }

 private:
  // The class registered for `type` in the world's registry, or null.
  const Class_Info* Registered_Class(const std::type_info& type) const;
  friend class World;
  friend class Engine::Scene;
  friend class Object_List;

  Engine::World& World_;
  std::string Name_;
  std::string Tag_;
  int Layer_ = 0;
  bool Active_Self_ = true;
  bool Active_In_Hierarchy_ = false;
  bool Destroy_Requested_ = false;
  Engine::Transform Transform_{*this};
  Scene_Object* Parent_ = nullptr;
  Engine::Scene* Scene_ = nullptr;  // set on roots only
  Object_List Children_;
  size_t List_Index_ = 0;  // where this object stands in its parent's or scene's list
  std::vector<std::unique_ptr<Component>> Components_;
};

}  // namespace Engine
