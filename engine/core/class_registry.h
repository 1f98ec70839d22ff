// The class registry: every component class, its fields and its authored operations,
// listed once. The scene loader makes components by class name through it.
//
//   class Beacon : public Engine::Component {
//    public:
//     float Period = 1;  // seconds between flashes
//     void Flash();
//     static void Describe(Engine::Class_Builder<Beacon>& c) {
//       c.Field("Period", &Beacon::Period).Operation<&Beacon::Flash>("Flash");
//     }
//   };
//   registry.Add<Beacon>("Beacon");
//
// An operation names one member function: pick an overload with a static_cast to the
// `void (T::*)()` member pointer.
//
// A base class offers `template <class T> static void Describe(Class_Builder<T>&)` so
// that each derived class lists the base's fields first.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace Engine {

// An operation that authored callbacks (buttons, animation events) may name.
struct Operation_Info {
  std::string Name;
  // Makes a comparable callback to this operation on a component of the class.
  Callback<> (*Bind)(Component* receiver) = nullptr;
};

struct Class_Info {
  std::string Name;
  std::vector<Field_Info> Fields;
  std::vector<Operation_Info> Operations;
  std::unique_ptr<Component> (*Create)() = nullptr;
  bool (*Is_Instance)(const Component*) = nullptr;
  uint8_t Tick_Mask = 0;
  int Creation_Order = 0;  // lower runs its creation hook first within one activation

  const Field_Info* Find_Field(std::string_view name) const;
  const Operation_Info* Find_Operation(std::string_view name) const;
};

template <class T>
class Class_Builder {
 public:
  explicit Class_Builder(Class_Info& info) : Info_(info) {}

  // A field read from content under `name`.
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, T>
  Class_Builder& Field(const char* name, V Owner::*member) {
    Info_.Fields.push_back(Record_Builder<T>::template Make_Field_Info<T>(name, member));
    return *this;
  }
  // A field that holds only what `rule` allows (fields.h).
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, T> && Rule_Target<V>::value
  Class_Builder& Field(const char* name, V Owner::*member, Field_Rule rule) {
    Info_.Fields.push_back(Record_Builder<T>::template Make_Field_Info<T>(name, member, rule));
    return *this;
  }
  // The field added last is also read under `old_name` (a name it had before a rename).
  Class_Builder& Old_Name(const char* old_name) {
    Info_.Fields.back().Old_Names.emplace_back(old_name);
    return *this;
  }
  // An operation taking nothing that authored callbacks may name.
  template <auto Method>
  Class_Builder& Operation(const char* name) {
    Info_.Operations.push_back({name, [](Component* c) { return Callback<>::Bind<Method>(static_cast<T*>(c)); }});
    return *this;
  }
  // Creation hooks of lower order run first when a scene is activated (default 0).
  Class_Builder& Creation_Order(int order) {
    Info_.Creation_Order = order;
    return *this;
  }

 private:
  Class_Info& Info_;
};

class Class_Registry {
 public:
  // Registers a concrete component class under `name`.
  template <class T>
  Class_Info& Add(std::string name) {
    auto info = std::make_unique<Class_Info>();
    info->Name = std::move(name);
    info->Create = [] { return std::unique_ptr<Component>(new T()); };
    info->Is_Instance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    info->Tick_Mask = Tick_Mask_Of<T>();
    Class_Builder<T> builder(*info);
    T::Describe(builder);
    Class_Info& ref = *info;
    By_Type_[std::type_index(typeid(T))] = &ref;
    By_Name_[ref.Name] = &ref;
    Classes_.push_back(std::move(info));
    return ref;
  }

  const Class_Info* Find(std::string_view name) const;
  const Class_Info* Find(const std::type_info& type) const;
  template <class T>
  const Class_Info* Find() const {
    return Find(typeid(T));
  }
  // Adds a component of a registered class to `object`, with its class's tick mask.
  Component* Create(const Class_Info& info, Scene_Object& object) const;
  const std::vector<std::unique_ptr<Class_Info>>& All() const { return Classes_; }

 private:
  std::vector<std::unique_ptr<Class_Info>> Classes_;
  std::unordered_map<std::string, const Class_Info*> By_Name_;
  std::unordered_map<std::type_index, const Class_Info*> By_Type_;
};

}  // namespace Engine
