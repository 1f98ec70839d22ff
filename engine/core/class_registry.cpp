/*
 * Finds classes by name or C++ type, and their fields and operations by name, with null for a
 * miss, and attaches new components to scene objects.
 */
#include "engine/core/class_registry.h"

#include "engine/core/scene_object.h"

namespace Engine {

const Field_Info* Class_Info::Find_Field(std::string_view name) const {
  // The first match in list order wins, and the result points into Fields itself.
  for (const auto& f : Fields)
    if (f.Is_Named(name)) return &f;
  return nullptr;
}

const Operation_Info* Class_Info::Find_Operation(std::string_view name) const {
  for (const auto& o : Operations)
    if (o.Name == name) return &o;
  return nullptr;
}

const Class_Info* Class_Registry::Find(std::string_view name) const {
  auto it = By_Name_.find(std::string(name));
  return it == By_Name_.end() ? nullptr : it->second;
}

const Class_Info* Class_Registry::Find(const std::type_info& type) const {
  auto it = By_Type_.find(std::type_index(type));
  return it == By_Type_.end() ? nullptr : it->second;
}

Component* Class_Registry::Create(const Class_Info& info, Scene_Object& object) const {
  // Without a Create function the object is left untouched and the caller gets null.
  if (!info.Create) return nullptr;
  return &object.Attach_Component(info.Create(), info.Tick_Mask, &info);
}

}  // namespace Engine
