// Field descriptions: how a value of each type is read from and written to JSON.
//
// Every component class and every record (authored sub-records, files) lists its fields
// once, by name and member, in a static Describe function:
//
//   struct Item_Price {
//     e_Item_Type Item_Type = e_Item_Type::Wood_Item;
//     int Price = 0;
//     static void Describe(Engine::Record_Builder<Item_Price>& r) {
//       r.Field("Item_Type", &Item_Price::Item_Type).Field("Price", &Item_Price::Price);
//     }
//   };
//
// The scene loader, the save records (class_registry.h: a class marks its saved
// fields there) and any tooling read that one list. Values are
// written in declaration order (nlohmann::ordered_json); floats round-trip exactly;
// enumerations are written as their integer value and read from an integer or a name;
// 3-vectors are written as {"x","y","z"}. A codec writes a value two ways, into a tree
// (`Write(value, Json&)`) and straight into a text (`Write(value, Json_Writer&)`, the
// same bytes as the tree's dump, with nothing allocated on the way); a codec that has
// only the first is written into a text through a tree (Write_Value).
#pragma once

#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/callback.h"
#include "engine/core/json_write.h"
#include "engine/core/math.h"
#include "engine/core/read_context.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace Engine {

class Scene_Object;
class Component;
class Class_Registry;

// Names of an enumeration's values, in value order from 0. A game enumeration
// specialises it:  template <> struct Enum_Names<e_Fruit> { static constexpr
// std::string_view Names[] = {"Apple", ...}; };  (or declares it with ENGINE_NAMED_ENUM)
template <class E>
struct Enum_Names;

// A named template of content/templates/, instantiated with World::Instantiate.
struct Template_Ref {
  std::string Name;
  bool Empty() const { return Name.empty(); }
  bool operator==(const Template_Ref&) const = default;
};

// The name of a type for messages: its registered class name when it has one.
std::string Type_Name_For_Messages(const std::type_info& type, const Read_Context& context);

// Reads and writes one value type. Specialised below for the supported types.
template <class T, class Enable = void>
struct Field_Codec;

// What a field may hold beyond its type, given once where the field is described, so
// that every reader of the field (the scene loader, the content check, the fuzz
// targets) refuses the same values:
//
//   c.Field("Radius", &Sphere_Collider::Radius_, Engine::Above(0))
//    .Field("Mesh", &Mesh_Renderer::Mesh, Engine::Names_File_In("meshes"));
//
// A number rule holds for a number, each number of a list, and an optional one when
// present; a name rule for a string and each string of a list.
struct Field_Rule {
  double Min = -std::numeric_limits<double>::infinity();
  double Max = std::numeric_limits<double>::infinity();
  bool Min_Excluded = false;  // the minimum itself is refused ("above 0")
  bool Not_Empty = false;     // a string must not be empty
  // The string names the file <content>/<Folder>/<name>.json, which must exist inside
  // the content folder and read without a problem; an empty name names nothing.
  std::string_view Folder;

  // Records at the current place of `context` what `value` breaks, if anything.
  void Check(double value, Read_Context& context) const;
  void Check(const std::string& value, Read_Context& context) const;
};

// Numbers from `min` to `max`, both included.
inline Field_Rule Range(double min, double max) { return {.Min = min, .Max = max}; }
inline Field_Rule At_Least(double min) { return {.Min = min}; }
inline Field_Rule Above(double min) { return {.Min = min, .Min_Excluded = true}; }
inline Field_Rule Not_Empty() { return {.Not_Empty = true}; }
inline Field_Rule Names_File_In(std::string_view folder) { return {.Folder = folder}; }

// The types a rule can hold for.
template <class V>
struct Rule_Target
    : std::bool_constant<(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) || std::is_same_v<V, std::string>> {};
template <class V>
struct Rule_Target<std::vector<V>> : Rule_Target<V> {};
template <class V>
struct Rule_Target<std::optional<V>> : Rule_Target<V> {};
// A number rule holds for each coordinate.
template <>
struct Rule_Target<Vector3> : std::true_type {};

// Applies a rule to a read value.
template <class V>
  requires Rule_Target<V>::value
void Check_Field_Rule(const V& value, const Field_Rule& rule, Read_Context& context) {
  if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
    rule.Check(static_cast<double>(value), context);
  } else if constexpr (std::is_same_v<V, std::string>) {
    rule.Check(value, context);
  } else if constexpr (std::is_same_v<V, Vector3>) {
    for (float coordinate : {value.x, value.y, value.z}) rule.Check(static_cast<double>(coordinate), context);
  } else if constexpr (requires { value.has_value(); }) {
    if (value) Check_Field_Rule(*value, rule, context);
  } else {
    for (size_t i = 0; i < value.size(); ++i) {
      Field_Scope item(context, i);
      Check_Field_Rule(value[i], rule, context);
    }
  }
}

template <class T>
concept Describable_Record = requires { &T::Describe; } && !std::is_base_of_v<Component, T>;

// One field: its name and how to read and write it on an owner object.
struct Field_Info {
  std::string Name;
  // Names the field had before a rename: still read (from content and saves written
  // then), never written.
  std::vector<std::string> Old_Names;
  std::function<void(void* owner, const Json& value, Read_Context& context)> Read;
  std::function<void(const void* owner, Json& out)> Write;
  // Writes the value straight into a JSON text.
  std::function<void(const void* owner, Json_Writer& out)> Write_Text;
  // Applies the field's rule to its value, when it has one.
  std::function<void(const void* owner, Read_Context& context)> Check;
  // The default must keep the rule too when a file leaves the field out (numbers and
  // non-empty strings; a default content name is the game's own, not the file's).
  bool Check_Default = false;

  // Whether `key` names this field, by its name or an old one.
  bool Is_Named(std::string_view key) const;
  // Whether `object` holds this field under its name or an old one.
  bool Is_In(const Json& object) const;
};

// Builds the field list of a record type R.
template <class R>
class Record_Builder {
 public:
  explicit Record_Builder(std::vector<Field_Info>& fields) : Fields_(fields) {}
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, R>
  Record_Builder& Field(const char* name, V Owner::*member) {
    Fields_.push_back(Make_Field_Info<R>(name, member));
    return *this;
  }
  // A field that holds only what `rule` allows.
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, R> && Rule_Target<V>::value
  Record_Builder& Field(const char* name, V Owner::*member, Field_Rule rule) {
    Fields_.push_back(Make_Field_Info<R>(name, member, rule));
    return *this;
  }
  // The field added last is also read under `old_name` (a name it had before a rename).
  Record_Builder& Old_Name(const char* old_name) {
    Fields_.back().Old_Names.emplace_back(old_name);
    return *this;
  }

  // A field made elsewhere with Make_Field_Info (by a part that knows its value type).
  Record_Builder& Field(Field_Info field) {
    Fields_.push_back(std::move(field));
    return *this;
  }

  template <class Of, class V, class Owner>
  static Field_Info Make_Field_Info(const char* name, V Owner::*member, std::optional<Field_Rule> rule = {}) {
    Field_Info f;
    f.Name = name;
    if constexpr (Rule_Target<V>::value)
      if (rule) {
        f.Check = [member, rule](const void* owner, Read_Context& context) {
          Check_Field_Rule(static_cast<const Of*>(owner)->*member, *rule, context);
        };
        f.Check_Default = rule->Folder.empty();
      }
    f.Read = [member, check = f.Check](void* owner, const Json& value, Read_Context& context) {
      const size_t errors = context.Errors().size();
      Field_Codec<V>::Read(value, static_cast<Of*>(owner)->*member, context);
      if (check && context.Errors().size() == errors) check(owner, context);
    };
    f.Write = [member](const void* owner, Json& out) {
      Field_Codec<V>::Write(static_cast<const Of*>(owner)->*member, out);
    };
    f.Write_Text = [member](const void* owner, Json_Writer& out) {
      Write_Value(static_cast<const Of*>(owner)->*member, out);
    };
    return f;
  }

 private:
  std::vector<Field_Info>& Fields_;
};

// The field list of a record type, built once from its Describe.
template <Describable_Record R>
const std::vector<Field_Info>& Record_Fields() {
  static const std::vector<Field_Info> fields = [] {
    std::vector<Field_Info> f;
    Record_Builder<R> builder(f);
    R::Describe(builder);
    return f;
  }();
  return fields;
}

// Reads the fields of `owner` from a JSON object (shared by records and components); a
// field with a rule that the object leaves out is held to the rule with the value it has.
// The keys in `not_fields` (read by the caller, as a component's "Class") are passed
// over as if the object did not have them.
void Read_Fields(const std::vector<Field_Info>& fields, void* owner, const Json& object, Read_Context& context,
                 std::initializer_list<std::string_view> not_fields = {});
void Write_Fields(const std::vector<Field_Info>& fields, const void* owner, Json& out);
// The same members written straight into an object of a text (its braces are the caller's).
void Write_Fields(const std::vector<Field_Info>& fields, const void* owner, Json_Writer& out);

// Writes `value` into a text with its codec: straight, or through a tree for a codec that
// writes only a tree.
template <class V>
void Write_Value(const V& value, Json_Writer& out) {
  if constexpr (requires { Field_Codec<V>::Write(value, out); }) {
    Field_Codec<V>::Write(value, out);
  } else {
    Json tree;
    Field_Codec<V>::Write(value, tree);
    out.Value(tree);
  }
}

// --- Records as JSON -------------------------------------------------------------

template <Describable_Record R>
Json Record_To_Json(const R& record) {
  Json out = Json::object();
  Write_Fields(Record_Fields<R>(), &record, out);
  return out;
}

// The record's JSON text (its keys in declaration order), written with no tree.
template <Describable_Record R>
std::string Record_To_Text(const R& record) {
  std::string text;
  Json_Writer out(text);
  Write_Value(record, out);
  return text;
}

// Reads a record from JSON text. On failure returns false with `error` set, and
// `record` must be discarded (it may be partly written).
bool Parse_Record_Text(std::string_view text, Json& out, std::string& error);

template <Describable_Record R>
bool Record_From_Json(const Json& json, R& record, std::string& error) {
  Read_Context context;
  context.Strict = false;
  if (!json.is_object()) {
    error = "expected a JSON object";
    return false;
  }
  Read_Fields(Record_Fields<R>(), &record, json, context);
  error = context.First_Error();
  return !context.Failed();
}

template <Describable_Record R>
bool Record_From_Text(std::string_view text, R& record, std::string& error) {
  Json json;
  if (!Parse_Record_Text(text, json, error)) return false;
  return Record_From_Json(json, record, error);
}

// --- Codecs ----------------------------------------------------------------------

// Writes {"x": ..., "y": ...}: the coordinates of a vector or a rotation, in order.
void Write_Members(Json_Writer& out, std::initializer_list<std::pair<std::string_view, float>> members);

template <>
struct Field_Codec<bool> {
  static void Read(const Json& j, bool& v, Read_Context& c) {
    if (j.is_boolean()) v = j.get<bool>();
    else c.Error("expected true or false");
  }
  static void Write(bool v, Json& out) { out = v; }
  static void Write(bool v, Json_Writer& out) { out.Bool(v); }
};

template <>
struct Field_Codec<int> {
  static void Read(const Json& j, int& v, Read_Context& c);
  static void Write(int v, Json& out) { out = v; }
  static void Write(int v, Json_Writer& out) { out.Integer(v); }
};

template <>
struct Field_Codec<float> {
  static void Read(const Json& j, float& v, Read_Context& c);
  static void Write(float v, Json& out) { out = v; }
  static void Write(float v, Json_Writer& out) { out.Number(v); }
};

template <>
struct Field_Codec<double> {
  static void Read(const Json& j, double& v, Read_Context& c);
  static void Write(double v, Json& out) { out = v; }
  static void Write(double v, Json_Writer& out) { out.Number(v); }
};

template <>
struct Field_Codec<std::string> {
  static void Read(const Json& j, std::string& v, Read_Context& c) {
    if (j.is_string()) v = j.get<std::string>();
    else c.Error("expected a string");
  }
  static void Write(const std::string& v, Json& out) { out = v; }
  static void Write(const std::string& v, Json_Writer& out) { out.String(v); }
};

template <>
struct Field_Codec<Vector2> {
  static void Read(const Json& j, Vector2& v, Read_Context& c);
  static void Write(Vector2 v, Json& out) { out = Json{{"x", v.x}, {"y", v.y}}; }
  static void Write(Vector2 v, Json_Writer& out) { Write_Members(out, {{"x", v.x}, {"y", v.y}}); }
};

template <>
struct Field_Codec<Vector3> {
  static void Read(const Json& j, Vector3& v, Read_Context& c);
  static void Write(Vector3 v, Json& out) { out = Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
  static void Write(Vector3 v, Json_Writer& out) { Write_Members(out, {{"x", v.x}, {"y", v.y}, {"z", v.z}}); }
};

// Authored as Euler degrees [x, y, z] or as {"x","y","z","w"}; written as the latter.
template <>
struct Field_Codec<Quaternion> {
  static void Read(const Json& j, Quaternion& v, Read_Context& c);
  static void Write(Quaternion v, Json& out) { out = Json{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}}; }
  static void Write(Quaternion v, Json_Writer& out) {
    Write_Members(out, {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
  }
};

// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
template <>
struct Field_Codec<Color> {
  static void Read(const Json& j, Color& v, Read_Context& c);
  static void Write(Color v, Json& out) { out = Json::array({v.r, v.g, v.b, v.a}); }
  static void Write(Color v, Json_Writer& out) {
    out.Begin_Array();
    for (float part : {v.r, v.g, v.b, v.a}) out.Number(part);
    out.End_Array();
  }
};

template <class E>
struct Field_Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const Json& j, E& v, Read_Context& c) {
    constexpr auto& names = Enum_Names<E>::Names;
    constexpr int count = static_cast<int>(std::size(names));
    if (j.is_number_integer()) {
      long long n = j.get<long long>();
      if (n >= 0 && n < count) v = static_cast<E>(n);
      else c.Error("enumeration value " + std::to_string(n) + " is out of range");
    } else if (j.is_string()) {
      auto text = j.get<std::string>();
      for (int i = 0; i < count; ++i)
        if (names[i] == text) {
          v = static_cast<E>(i);
          return;
        }
      c.Error("unknown value \"" + text + "\"");
    } else {
      c.Error("expected an enumeration name or number");
    }
  }
  static void Write(E v, Json& out) { out = static_cast<int>(v); }
  static void Write(E v, Json_Writer& out) { out.Integer(static_cast<int>(v)); }
};

// Any JSON value, taken as it stands (a part of a save record that reads it itself).
template <>
struct Field_Codec<Json> {
  static void Read(const Json& j, Json& v, Read_Context&) { v = j; }
  static void Write(const Json& v, Json& out) { out = v; }
  static void Write(const Json& v, Json_Writer& out) { out.Value(v); }
};

template <class T>
struct Field_Codec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, Read_Context& c) {
    if (!j.is_array()) {
      c.Error("expected an array");
      return;
    }
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      Field_Scope item(c, i);
      Field_Codec<T>::Read(j[i], v[i], c);
    }
  }
  static void Write(const std::vector<T>& v, Json& out) {
    out = Json::array();
    for (const auto& e : v) {
      Json item;
      Field_Codec<T>::Write(e, item);
      out.push_back(std::move(item));
    }
  }
  static void Write(const std::vector<T>& v, Json_Writer& out) {
    out.Begin_Array();
    for (const auto& e : v) Write_Value(e, out);
    out.End_Array();
  }
};

// A value that may be left out: an absent key, or null, leaves it empty, and an empty one
// is written as null.
template <class T>
struct Field_Codec<std::optional<T>> {
  static void Read(const Json& j, std::optional<T>& v, Read_Context& c) {
    if (j.is_null()) v.reset();
    else Field_Codec<T>::Read(j, v.emplace(), c);
  }
  static void Write(const std::optional<T>& v, Json& out) {
    if (v) Field_Codec<T>::Write(*v, out);
    else out = nullptr;
  }
  static void Write(const std::optional<T>& v, Json_Writer& out) {
    if (v) Write_Value(*v, out);
    else out.Null();
  }
};

template <Describable_Record R>
struct Field_Codec<R> {
  static void Read(const Json& j, R& v, Read_Context& c) {
    if (!j.is_object()) {
      c.Error("expected an object");
      return;
    }
    Read_Fields(Record_Fields<R>(), &v, j, c);
  }
  static void Write(const R& v, Json& out) {
    out = Json::object();
    Write_Fields(Record_Fields<R>(), &v, out);
  }
  static void Write(const R& v, Json_Writer& out) {
    out.Begin_Object();
    Write_Fields(Record_Fields<R>(), &v, out);
    out.End_Object();
  }
};

template <>
struct Field_Codec<Template_Ref> {
  static void Read(const Json& j, Template_Ref& v, Read_Context& c);
  static void Write(const Template_Ref& v, Json& out) { out = v.Name; }
  static void Write(const Template_Ref& v, Json_Writer& out) { out.String(v.Name); }
};

// A reference to an object or component, authored as a path ("Canvas/Game_Screen",
// "./Child", "../Sibling", "." for the own object) or null for none. Named apart from
// its Field_Codec so that a part of the game which may not see T (a class of a higher
// floor) can specialise the codec and have it call this one through T's own subsystem.
template <class T>
struct Ref_Codec {
  static void Read(const Json& j, Ref<T>& v, Read_Context& c) {
    if (j.is_null()) {
      v.Reset();
      return;
    }
    if (!j.is_string()) {
      c.Error("expected an object path or null");
      return;
    }
    Ref<T>* target = &v;
    const Read_Context* context = &c;
    c.Defer_Reference(j.get<std::string>(), [target, context](Scene_Object* object) -> std::string {
      if constexpr (std::is_same_v<T, Scene_Object>) {
        (void)context;  // only a component reference names its type in a message
        target->Reset(object);
      } else {
        T* found = object->Get_Component<T>();
        if (!found) return "\"" + object->Path() + "\" has no " + Type_Name_For_Messages(typeid(T), *context);
        target->Reset(found);
      }
      return {};
    });
  }
  static void Write(const Ref<T>& v, Json& out) {
    T* t = v.Get();
    if (!t) out = nullptr;
    else if constexpr (std::is_same_v<T, Scene_Object>) out = t->Path();
    else out = t->Object().Path();
  }
  static void Write(const Ref<T>& v, Json_Writer& out) {
    T* t = v.Get();
    if (!t) out.Null();
    else if constexpr (std::is_same_v<T, Scene_Object>) out.String(t->Path());
    else out.String(t->Object().Path());
  }
};

template <class T>
struct Field_Codec<Ref<T>> : Ref_Codec<T> {};

// An authored callback: {"Target": path, "Operation": name} and optionally
// "Component": class name, naming an operation registered by a component class.
template <>
struct Field_Codec<Callback<>> {
  static void Read(const Json& j, Callback<>& v, Read_Context& c);
  static void Write(const Callback<>&, Json& out) { out = nullptr; }
  static void Write(const Callback<>&, Json_Writer& out) { out.Null(); }
};

}  // namespace Engine
