/*
 * Writes a component's state to a JSON record and takes such a record back, driven by the saved
 * parts listed in its class info. Both directions walk the same list: Write_Save_Data calls each
 * part's Write, Set_Save_Data hands each part to Restore_Part. Save and Restore wrap these two,
 * catch what they throw and turn the outcome into a bool. Refusals on the way in meet in
 * Refuse_Record, whose flag Restore clears first and reads last.
 */
#include "game/save/saveable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <random>
#include <vector>

#include "engine/core/scene_object.h"

namespace {
constexpr char Base64_Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns three bytes at a time into four characters of six bits each. Sixteen bytes make five full
// groups and one byte over, which gives two characters and "==": 24 characters in all.
std::string Base64(const std::array<uint8_t, 16>& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint32_t(bytes[i]) << 16;
    size_t left = bytes.size() - i;
    if (left > 1) n |= uint32_t(bytes[i + 1]) << 8;
    if (left > 2) n |= bytes[i + 2];
    out += Base64_Alphabet[(n >> 18) & 63];
    out += Base64_Alphabet[(n >> 12) & 63];
    out += left > 1 ? Base64_Alphabet[(n >> 6) & 63] : '=';
    out += left > 2 ? Base64_Alphabet[n & 63] : '=';
  }
  return out;
}
}  // namespace

std::string Saveable::Generate_New_ID() {
  // A version 4 GUID from the operating system's entropy: identifiers are made by the
  // authoring tools, never during play, so they do not use the world's seeded generator.
  std::random_device device;
  std::array<uint8_t, 16> guid{};
  for (auto& b : guid) b = static_cast<uint8_t>(device());
  guid[7] = static_cast<uint8_t>((guid[7] & 0x0F) | 0x40);  // version 4 (byte 7 in the GUID's layout)
  guid[8] = static_cast<uint8_t>((guid[8] & 0x3F) | 0x80);  // variant
  std::string id = Base64(guid);
  std::erase_if(id, [](char c) { return c == '/' || c == '+' || c == '='; });
  return id;
}

const std::string& Saveable::Class_Name() const {
  static const std::string none;
  return Class() ? Class()->Name : none;
}

bool Saveable::Active_Flag() const { return Object().Active_Self(); }

void Saveable::Set_Active_Flag(bool active) { Object().Set_Active(active); }

// After one part is refused, Set_Save_Data goes on with the next; the flag is what makes Restore
// return false at the end.
void Saveable::Refuse_Record(const std::string& why) {
  Record_Refused_ = true;
  World().Log().Warning("Save record of \"" + _ID + "\" (" + Object().Path() + ") " + why);
}

namespace {
const std::vector<Engine::Saved_Info>& Saved_Parts(const Engine::Class_Info* info) {
  static const std::vector<Engine::Saved_Info> none;
  return info ? info->Saved : none;
}

// How many objects restoring `value` makes: an integer's value, a list's length.
long long Object_Count(const Engine::Json& value) {
  // Clamped, since a value above INT64_MAX could turn negative in the cast and pass under the
  // limit in Restore_Part.
  if (value.is_number_unsigned()) return static_cast<long long>(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX));
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_array()) return static_cast<long long>(value.size());
  return 0;  // its read refuses it
}

// "has no "A", "B" or "C"": what a record that holds none of `parts`' keys lacks.
std::string None_Of(const std::vector<Engine::Saved_Info>& parts) {
  std::vector<std::string> keys;
  for (const Engine::Saved_Info& part : parts) keys.insert(keys.end(), part.Keys.begin(), part.Keys.end());
  std::string text = "has no ";
  for (size_t i = 0; i < keys.size(); ++i)
    text += (i == 0 ? "" : i + 1 == keys.size() ? " or " : ", ") + ("\"" + keys[i] + "\"");
  return text + ": it is no record of this class";
}
}  // namespace

void Saveable::Write_Save_Data(Engine::Json_Writer& out) {
  out.Begin_Object();
  for (const Engine::Saved_Info& part : Saved_Parts(Class())) part.Write(static_cast<Engine::Component*>(this), out);
  out.End_Object();
}

std::string Saveable::Get_Save_Data() {
  std::string text;
  Engine::Json_Writer out(text);
  Write_Save_Data(out);
  return text;
}

void Saveable::Set_Save_Data(const std::string& data_str) {
  const std::vector<Engine::Saved_Info>& parts = Saved_Parts(Class());
  Engine::Json record;
  std::string error;
  if (!Engine::Parse_Record_Text(data_str, record, error)) {
    Refuse_Record("could not be read: " + error);
    return;
  }
  // A field added later may be missing from older records; a text with none of them is
  // not a record of ours.
  const bool ours = record.is_object() && std::any_of(parts.begin(), parts.end(), [&](const Engine::Saved_Info& part) {
                      return std::any_of(part.Keys.begin(), part.Keys.end(),
                                         [&](const std::string& key) { return record.contains(key); });
                    });
  if (!ours) {
    Refuse_Record(None_Of(parts));
    return;
  }
  // Reached after the whole-record checks, so a record refused there leaves the component
  // untouched and runs neither hook.
  Before_Restore();
  // Two passes, each in the list's order: parts marked Applied_Last find the others already
  // handled.
  for (const Engine::Saved_Info& part : parts)
    if (!part.Options.Applied_Last) Restore_Part(part, record);
  for (const Engine::Saved_Info& part : parts)
    if (part.Options.Applied_Last) Restore_Part(part, record);
  After_Restore();
}

void Saveable::Restore_Part(const Engine::Saved_Info& part, const Engine::Json& record) {
  // With a key missing, a required part is refused and an optional part of one key is left as it
  // is. An optional part of several keys is still read, so its Read must cope with some or all of
  // them absent.
  for (const std::string& key : part.Keys) {
    if (record.contains(key)) continue;
    if (part.Options.Required) Refuse_Record("has no \"" + key + "\"");
    if (part.Options.Required || part.Keys.size() == 1) return;
  }
  const std::string& first = part.Keys.front();
  // Counted before the read, because the read is what makes the objects. A count of 1000 passes;
  // 1001 is refused and nothing of this part is applied.
  if (part.Options.Makes && record.contains(first)) {
    const long long count = Object_Count(record[first]);
    if (count > Max_Restored_Objects) {
      Refuse_Record("asks for " + std::to_string(count) + " " + part.Options.Makes + ", more than the " +
                    std::to_string(Max_Restored_Objects) + " a record may make");
      return;
    }
  }
  Engine::Read_Context context;
  context.Strict = false;
  part.Read(static_cast<Engine::Component*>(this), record, context);
  if (context.Failed()) Refuse_Record(context.First_Error());
}

bool Saveable::Restore(const std::string& data_str) {
  Record_Refused_ = false;
  try {
    Set_Save_Data(data_str);
  } catch (const std::exception& e) {
    // Parts applied before the exception stay applied, and After_Restore does not run if it was
    // not reached.
    Refuse_Record(std::string("failed in its restore: ") + e.what());
  } catch (...) {
    Refuse_Record("failed in its restore");
  }
  return !Record_Refused_;
}

bool Saveable::Save(std::string& data_str) {
  std::string why;
  try {
    data_str.clear();
    Engine::Json_Writer out(data_str);
    // The count is not tied to one writer, so a rise during this write also tells of a null
    // written by a writer nested inside a part.
    const uint64_t nulls = Engine::Json_Writer::Nulls_Written();
    Write_Save_Data(out);
    if (Engine::Json_Writer::Nulls_Written() == nulls) return true;
    World().Log().Error("Save record of \"" + _ID + "\" (" + Object().Path() + ") holds a value that cannot be saved.");
    return false;
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "an unknown exception";
  }
  World().Log().Error("Save record of \"" + _ID + "\" (" + Object().Path() + ") could not be written: " + why);
  return false;
}

// The envelope carries saveables with a non-empty identifier, so an emptied copy stays out of a
// save instead of clashing with its template.
void Saveable::Clear_Copied_IDs(Engine::Scene_Object& copy) {
  std::vector<Saveable*> saveables;
  copy.Get_Components_In_Children(saveables, true);
  for (Saveable* s : saveables)
    if (!s->Instance_Keeps_ID) s->_ID.clear();
}
