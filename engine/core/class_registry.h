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
//
// A class whose state survives a restart lists the keys of its save record here too, in
// record order: an authored field marked `.Saved()`, a member saved without being
// authored (`Saved_Field`), or a part that is not one member (`Saved_Part`: a value
// with its own getter and setter, or several keys with their own write and read). The
// game's saving (game/save) reads and writes every record from this one list.
//
//   c.Field("State", &Structure::State).Saved();           // authored and saved
//   c.Saved_Field("Collected", &Item_Box::Collected_);      // saved only
//   c.Saved_Part("Lying_Drops", &Entity::Lying_Drop_Positions, &Entity::Restore_Lying_Drops,
//                {.Makes = "lying drops"});                 // a getter and a setter
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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

// What a key of a save record asks beyond its value.
struct Save_Options {
  // A record without the key is refused; otherwise the value stays as it is.
  bool Required = false;
  // Applied after the record's other keys (a setter that needs them restored first).
  bool Applied_Last = false;
  // What its restore makes, one object for each unit of its count (an integer) or each
  // entry of its list: a record may make only so many (game/save names them).
  const char* Makes = nullptr;
  // The values it may hold, for a key that is not an authored field (fields.h).
  Field_Rule Rule;
};

// One part of a save record: its keys (one for a value), how to write them into the
// record's text (each key and its value, inside the record's braces) and how to take
// them back from it.
struct Saved_Info {
  std::vector<std::string> Keys;
  Save_Options Options;
  std::function<void(void* owner, Json_Writer& record)> Write;
  // Reads its keys of the record; a value that does not read whole, or breaks its rule,
  // is recorded in `context` ("\"Key\" could not be read: ...") and not applied.
  std::function<void(void* owner, const Json& record, Read_Context& context)> Read;
};

// Reads `key` of a save record into `value`, held to `rule`; on a problem records one
// line in `context` naming the key, and `value` keeps what it held. The record must hold
// the key.
template <class V>
bool Read_Saved_Value(const Json& record, std::string_view key, V& value, Read_Context& context,
                      const Field_Rule& rule = {}) {
  Read_Context read;
  read.Strict = false;
  V copy = value;
  Field_Codec<V>::Read(record.at(key), copy, read);
  if constexpr (Rule_Target<V>::value)
    if (!read.Failed()) Check_Field_Rule(copy, rule, read);
  if (read.Failed()) {
    context.Error("\"" + std::string(key) + "\" could not be read: " + read.First_Error());
    return false;
  }
  value = std::move(copy);
  return true;
}

struct Class_Info {
  std::string Name;
  std::vector<Field_Info> Fields;
  std::vector<Saved_Info> Saved;  // the save record's parts, in record order
  std::vector<Operation_Info> Operations;
  std::unique_ptr<Component> (*Create)() = nullptr;
  bool (*Is_Instance)(const Component*) = nullptr;
  uint8_t Tick_Mask = 0;
  int Creation_Order = 0;  // lower runs its creation hook first within one activation

  const Field_Info* Find_Field(std::string_view name) const;
  const Operation_Info* Find_Operation(std::string_view name) const;
};

template <class T, class V, class Owner>
class Described_Field;

template <class T>
class Class_Builder {
 public:
  explicit Class_Builder(Class_Info& info) : Info_(info) {}

  // A field read from content under `name`.
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, T>
  Described_Field<T, V, Owner> Field(const char* name, V Owner::*member) {
    Info_.Fields.push_back(Record_Builder<T>::template Make_Field_Info<T>(name, member));
    return {Info_, name, member, {}};
  }
  // A field that holds only what `rule` allows (fields.h).
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, T> && Rule_Target<V>::value
  Described_Field<T, V, Owner> Field(const char* name, V Owner::*member, Field_Rule rule) {
    Info_.Fields.push_back(Record_Builder<T>::template Make_Field_Info<T>(name, member, rule));
    return {Info_, name, member, rule};
  }

  // A member saved under `key` that content does not set.
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, T>
  Class_Builder& Saved_Field(const char* key, V Owner::*member, Save_Options options = {}) {
    return Saved_Part(
        key, [member](T& t) -> const V& { return t.*member; },
        [member](T& t, V value) { t.*member = std::move(value); }, options);
  }
  // A value saved under `key` that is no member: `get(T&)` gives it (a member function
  // or a callable), `set(T&, value)` or `set(T&, value, Read_Context&)` takes a value
  // that read whole and keeps `options.Rule`; the latter may refuse it with
  // `context.Error`.
  template <class Get, class Set>
  Class_Builder& Saved_Part(const char* key, Get get, Set set, Save_Options options = {}) {
    using V = std::remove_cvref_t<std::invoke_result_t<Get&, T&>>;
    Saved_Info info{{key}, options, {}, {}};
    info.Write = [key, get](void* owner, Json_Writer& record) {
      record.Key(key);
      Write_Value<V>(std::invoke(get, *static_cast<T*>(owner)), record);
    };
    info.Read = [key, get, set, rule = options.Rule](void* owner, const Json& record, Read_Context& context) {
      T& t = *static_cast<T*>(owner);
      V value = std::invoke(get, t);
      if (!Read_Saved_Value(record, key, value, context, rule)) return;
      if constexpr (std::is_invocable_v<Set&, T&, V, Read_Context&>) std::invoke(set, t, std::move(value), context);
      else std::invoke(set, t, std::move(value));
    };
    Info_.Saved.push_back(std::move(info));
    return *this;
  }
  // A part saved under several keys (in record order): `write(T&, Json& record)` adds
  // them to an object of their own, which the record's text takes in its order,
  // `read(T&, const Json& record, Read_Context&)` takes them back (reading each with
  // Read_Saved_Value). `options.Makes` counts the first key; with
  // `options.Required`, a record without one of them is refused before `read` runs.
  template <class Write, class Read>
  Class_Builder& Saved_Part(std::initializer_list<const char*> keys, Write write, Read read,
                            Save_Options options = {}) {
    Saved_Info info{{keys.begin(), keys.end()}, options, {}, {}};
    info.Write = [write](void* owner, Json_Writer& record) {
      Json keys = Json::object();
      std::invoke(write, *static_cast<T*>(owner), keys);
      for (auto it = keys.begin(); it != keys.end(); ++it) {
        record.Key(it.key());
        record.Value(it.value());
      }
    };
    info.Read = [read](void* owner, const Json& record, Read_Context& context) {
      std::invoke(read, *static_cast<T*>(owner), record, context);
    };
    Info_.Saved.push_back(std::move(info));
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

// The field just described, which may be marked as saved too.
template <class T, class V, class Owner>
class Described_Field : public Class_Builder<T> {
 public:
  Described_Field(Class_Info& info, const char* name, V Owner::*member, std::optional<Field_Rule> rule)
      : Class_Builder<T>(info), Name_(name), Member_(member), Rule_(rule) {}

  // The field is also a key of the save record, under its name and with its rule: the
  // value read is assigned to it.
  Class_Builder<T>& Saved(Save_Options options = {}) {
    V Owner::*member = Member_;
    return Saved([member](T& t, V value) { t.*member = std::move(value); }, options);
  }
  // ... and taken by `restore(T&, value)` (a member function taking the value, or a
  // callable) instead of being assigned.
  template <class Restore>
    requires(!std::is_same_v<Restore, Save_Options>)
  Class_Builder<T>& Saved(Restore restore, Save_Options options = {}) {
    V Owner::*member = Member_;
    if (Rule_) options.Rule = *Rule_;
    return this->Saved_Part(
        Name_, [member](T& t) -> const V& { return t.*member; }, restore, options);
  }

 private:
  const char* Name_;
  V Owner::*Member_;
  std::optional<Field_Rule> Rule_;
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
