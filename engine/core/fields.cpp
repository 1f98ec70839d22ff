/*
 * Turns JSON into field values and back, working from the field lists that components and records
 * describe. Read_Fields drives a read: it matches each key of an object to a Field_Info, whose
 * Read calls the codec of the value's type and then the field's rule. Problems are recorded in the
 * shared Read_Context instead of thrown, so one pass can report several, and a value that cannot
 * be read keeps what it held. Callbacks finish later, through a deferred reference that searches
 * the target object for the named operation. Writing follows the list order, into a tree or
 * straight into text.
 */
#include "engine/core/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/class_registry.h"
#include "engine/core/json_read.h"

namespace Engine {

std::string Type_Name_For_Messages(const std::type_info& type, const Read_Context& context) {
  // The context may carry no registry, and a type such as an abstract base may not be registered;
  // both cases fall through to the names below.
  if (const Class_Registry* classes = context.Classes())
    if (const Class_Info* info = classes->Find(type)) return info->Name;
  if (type == typeid(Scene_Object)) return "object";
  // type.name() is implementation-defined text, so it serves messages only and must not be
  // compared or stored.
  return std::string("component of the required class (") + type.name() + ")";
}

namespace {
// A number as an author would write it: 20, 0.5, 1e+09.
std::string Number_Text(double value) {
  char text[32];
  // %g keeps six significant digits, so 0.1234567 shows as 0.123457; the longest results stay well
  // inside the 32 bytes.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
}  // namespace

void Field_Rule::Check(double value, Read_Context& context) const {
  // The comparisons are negated so that NaN, for which each comparison is false, counts as too low
  // and is refused even when Min is minus infinity.
  const bool low = Min_Excluded ? !(value > Min) : !(value >= Min);
  if (!low && !(value > Max)) return;
  // Only a limit that was set is named: Above(0) given -2 yields "must be above 0, not -2", and
  // Range(0, 1) given 1.5 yields "must be from 0 to 1, not 1.5".
  std::string allowed;
  if (Max == std::numeric_limits<double>::infinity())
    allowed = (Min_Excluded ? "above " : "at least ") + Number_Text(Min);
  else if (Min == -std::numeric_limits<double>::infinity()) allowed = "at most " + Number_Text(Max);
  else allowed = "from " + Number_Text(Min) + " to " + Number_Text(Max);
  context.Error("must be " + allowed + ", not " + Number_Text(value));
}

void Field_Rule::Check(const std::string& value, Read_Context& context) const {
  // The two tests exclude each other: an empty string is refused only under Not_Empty, and the
  // folder lookup is made only for a string with text.
  if (Not_Empty && value.empty()) context.Error("must not be empty");
  if (!Folder.empty() && !value.empty()) context.Check_Content_File(Folder, value);
}

bool Field_Info::Is_Named(std::string_view key) const {
  return Name == key || std::find(Old_Names.begin(), Old_Names.end(), key) != Old_Names.end();
}

bool Field_Info::Is_In(const Json& object) const {
  if (object.contains(Name)) return true;
  for (const std::string& old_name : Old_Names)
    if (object.contains(old_name)) return true;
  return false;
}

void Read_Fields(const std::vector<Field_Info>& fields, void* owner, const Json& object, Read_Context& context,
                 std::initializer_list<std::string_view> not_fields) {
  // Despite its name, this is true for any key outside `not_fields`, whether or not a field bears
  // it.
  auto is_field_key = [not_fields](std::string_view key) {
    return std::find(not_fields.begin(), not_fields.end(), key) == not_fields.end();
  };
  // The object's own key order decides the order of reading, so if it holds both a field's current
  // name and an old one, the later key is applied last.
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!is_field_key(it.key())) continue;
    const Field_Info* field = nullptr;
    for (const auto& f : fields)
      if (f.Is_Named(it.key())) {
        field = &f;
        break;
      }
    if (!field) {
      // Without Strict an unmatched key is skipped silently; Record_From_Json reads this way, so a
      // record with extra keys still loads.
      if (context.Strict) context.Error("unknown field \"" + it.key() + "\"");
      continue;
    }
    // The scope carries the current name even when the key was an old one, so messages point at
    // the field as it is now described.
    Field_Scope scope(context, field->Name);
    field->Read(owner, it.value(), context);
  }
  // Fields that were present had their rule applied by Read, so this pass takes only those left
  // out. With Above(0), a default of 0 that the object does not replace is reported here. A field
  // named in `not_fields` counts as left out.
  for (const auto& f : fields)
    if (f.Check_Default && !(is_field_key(f.Name) && f.Is_In(object))) {
      Field_Scope scope(context, f.Name);
      f.Check(owner, context);
    }
}

void Write_Fields(const std::vector<Field_Info>& fields, const void* owner, Json& out) {
  for (const auto& f : fields) {
    // Each codec starts from a fresh null value, so nothing carries over from the field before.
    Json value;
    f.Write(owner, value);
    out[f.Name] = std::move(value);
  }
}

void Write_Fields(const std::vector<Field_Info>& fields, const void* owner, Json_Writer& out) {
  for (const auto& f : fields) {
    out.Key(f.Name);
    f.Write_Text(owner, out);
  }
}

void Write_Members(Json_Writer& out, std::initializer_list<std::pair<std::string_view, float>> members) {
  out.Begin_Object();
  for (const auto& [name, value] : members) {
    out.Key(name);
    out.Number(value);
  }
  out.End_Object();
}

bool Parse_Record_Text(std::string_view text, Json& out, std::string& error) {
  auto parsed = Parse_Json(text, error);
  // `out` is replaced only after a complete parse; on failure it keeps its old contents and
  // `error` comes from Parse_Json.
  if (!parsed) return false;
  out = std::move(*parsed);
  return true;
}

void Field_Codec<int>::Read(const Json& j, int& v, Read_Context& c) {
  if (j.is_number_integer()) {
    long long n = j.get<long long>();
    // The comparison is made in long long, before narrowing: 3000000000 is reported and `v` stays
    // as it was. A number written 2.0 is not a JSON integer and ends in the last branch.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) c.Error("integer out of range");
    else v = static_cast<int>(n);
  } else if (j.is_number_unsigned()) {
    c.Error("integer out of range");
  } else {
    c.Error("expected an integer");
  }
}

namespace {
// Whether a JSON number fits a float (finite and within its range).
bool Fits_Float(const Json& j) {
  // Tested as a double because converting an out-of-range double to float is undefined; 1e39 is
  // valid JSON but fails here.
  double d = j.get<double>();
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

}  // namespace

void Field_Codec<float>::Read(const Json& j, float& v, Read_Context& c) {
  if (!j.is_number()) {
    c.Error("expected a number");
    return;
  }
  if (!Fits_Float(j)) c.Error("number out of range");
  else v = static_cast<float>(j.get<double>());
}

void Field_Codec<double>::Read(const Json& j, double& v, Read_Context& c) {
  // Whole numbers are accepted too, and no float range applies, so 1e39 reads here.
  if (j.is_number()) v = j.get<double>();
  else c.Error("expected a number");
}

namespace {
// Reads numbers from [a, b, ...] or {"x": a, "y": b, ...} into `out`.
bool Read_Components(const Json& j, const char* const* keys, float* out, size_t count, Read_Context& c,
                     size_t required) {
  // `out` must hold `count` values set by the caller, since optional ones left out are not
  // written. A failure midway leaves earlier elements written, so callers pass a temporary array
  // and copy it only on true.
  if (j.is_array()) {
    if (j.size() < required || j.size() > count) {
      c.Error("expected an array of " + std::to_string(required) + " numbers");
      return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number() || !Fits_Float(j[i])) {
        c.Error("expected numbers within the float range");
        return false;
      }
      out[i] = static_cast<float>(j[i].get<double>());
    }
    return true;
  }
  if (j.is_object()) {
    // Only the listed keys are looked up; others in the object are ignored without a message.
    for (size_t i = 0; i < count; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end()) {
        if (i < required) {
          c.Error(std::string("missing \"") + keys[i] + "\"");
          return false;
        }
        continue;
      }
      if (!it->is_number() || !Fits_Float(*it)) {
        c.Error(std::string("\"") + keys[i] + "\" must be a number within the float range");
        return false;
      }
      out[i] = static_cast<float>(it->get<double>());
    }
    return true;
  }
  c.Error("expected an array or an object of numbers");
  return false;
}
// Shared by the vector and rotation codecs; a count of 2 or 3 uses just the leading names.
constexpr const char* Xyzw[] = {"x", "y", "z", "w"};
}  // namespace

void Field_Codec<Vector2>::Read(const Json& j, Vector2& v, Read_Context& c) {
  float f[2] = {v.x, v.y};
  if (Read_Components(j, Xyzw, f, 2, c, 2)) v = {f[0], f[1]};
}

void Field_Codec<Vector3>::Read(const Json& j, Vector3& v, Read_Context& c) {
  float f[3] = {v.x, v.y, v.z};
  if (Read_Components(j, Xyzw, f, 3, c, 3)) v = {f[0], f[1], f[2]};
}

void Field_Codec<Quaternion>::Read(const Json& j, Quaternion& v, Read_Context& c) {
  if (j.is_array()) {
    // An array means three Euler angles, so four numbers in an array are refused; quaternion
    // components need the object form.
    float e[3] = {0, 0, 0};
    if (Read_Components(j, Xyzw, e, 3, c, 3)) v = Quaternion::Euler({e[0], e[1], e[2]});
    return;
  }
  float f[4] = {0, 0, 0, 1};
  // All four keys are required, and the result is normalized because authored or rounded
  // components may not have unit length.
  if (Read_Components(j, Xyzw, f, 4, c, 4)) v = Quaternion{f[0], f[1], f[2], f[3]}.Normalized();
}

void Field_Codec<Color>::Read(const Json& j, Color& v, Read_Context& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    auto hex = [](char ch) -> int {
      if (ch >= '0' && ch <= '9') return ch - '0';
      if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
      if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
      return -1;
    };
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
      c.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return;
    }
    // Alpha starts at 1, so "#FF8000" gives 1, 128/255 (about 0.502), 0 and 1.
    float parts[4] = {1, 1, 1, 1};
    // `i` is the offset before each digit pair: 0, 2, 4 for seven characters, plus 6 for nine, and
    // i / 2 selects the channel.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      int hi = hex(s[i + 1]), lo = i + 2 < s.size() ? hex(s[i + 2]) : -1;
      if (hi < 0 || lo < 0) {
        c.Error("bad hexadecimal digit in colour");
        return;
      }
      parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    v = {parts[0], parts[1], parts[2], parts[3]};
    return;
  }
  // An omitted alpha becomes 1, as in the string form, and not the alpha `v` held before.
  float f[4] = {v.r, v.g, v.b, 1};
  static constexpr const char* Rgba[] = {"r", "g", "b", "a"};
  if (Read_Components(j, Rgba, f, 4, c, 3)) v = {f[0], f[1], f[2], f[3]};
}

void Field_Codec<Template_Ref>::Read(const Json& j, Template_Ref& v, Read_Context& c) {
  if (j.is_null()) {
    v.Name.clear();
    return;
  }
  if (!j.is_string()) {
    c.Error("expected a template name or null");
    return;
  }
  std::string name = j.get<std::string>();
  // The name is stored only when the context accepts it; otherwise the earlier name remains.
  if (c.Check_Template(name)) v.Name = std::move(name);
}

void Field_Codec<Callback<>>::Read(const Json& j, Callback<>& v, Read_Context& c) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_object() || !j.contains("Target") || !j.contains("Operation") || !j["Target"].is_string() ||
      !j["Operation"].is_string()) {
    c.Error("expected {\"Target\": object path, \"Operation\": name}");
    return;
  }
  // An unknown key is recorded but does not stop the read, so several can be reported and the
  // reference is still deferred.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "Target" && it.key() != "Operation" && it.key() != "Component")
      c.Error("unknown key \"" + it.key() + "\" in a callback");
  std::string operation = j["Operation"].get<std::string>();
  std::string class_name;
  if (j.contains("Component")) {
    if (!j["Component"].is_string()) {
      c.Error("\"Component\" must be a class name");
      return;
    }
    class_name = j["Component"].get<std::string>();
  }
  Callback<>* target = &v;
  // The lambda keeps the address of `v`, so the owner must not move or be destroyed before the
  // reference is resolved. The strings are captured by value because the locals end with this
  // call.
  c.Defer_Reference(
      j["Target"].get<std::string>(), [target, operation, class_name](Scene_Object* object) -> std::string {
        for (size_t i = 0; i < object->Component_Count(); ++i) {
          Component* component = object->Component_At(i);
          const Class_Info* info = component->Class();
          // Components made outside the registry have no class and therefore no operations.
          // Without "Component", any registered class may match.
          if (!info || (!class_name.empty() && info->Name != class_name)) continue;
          // The first component offering the operation wins, so "Component" is needed to reach a
          // later one of another class; an empty result string means success.
          if (const Operation_Info* op = info->Find_Operation(operation)) {
            *target = op->Bind(component);
            return {};
          }
        }
        return "\"" + object->Path() + "\" has no " + (class_name.empty() ? std::string("component") : class_name) +
               " with the operation \"" + operation + "\"";
      });
}

}  // namespace Engine
