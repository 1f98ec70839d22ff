#include "game/save/saveable.h"

#include <array>
#include <cstdint>
#include <exception>
#include <random>

#include "engine/core/scene_object.h"

namespace {
constexpr char Base64_Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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

std::string Saveable::Class_Name() const { return Class() ? Class()->Name : std::string(); }

bool Saveable::Has_A_Field(const Engine::Json& json, const std::vector<Engine::Field_Info>& fields,
                           std::string& error) {
  if (!json.is_object()) {
    error = "expected a JSON object";
    return false;
  }
  for (const Engine::Field_Info& field : fields)
    if (field.Is_In(json)) return true;
  error = "none of its fields";
  for (size_t i = 0; i < fields.size(); ++i) error += (i ? ", \"" : " (\"") + fields[i].Name + "\"";
  if (!fields.empty()) error += ")";
  return false;
}

void Saveable::Refuse_Record(const std::string& why) {
  Record_Refused_ = true;
  World().Log().Warning("Save record of \"" + _ID + "\" (" + Object().Path() + ") " + why);
}

bool Saveable::Accept_Restored_Objects(long long count, const char* what) {
  if (count <= Max_Restored_Objects) return true;
  Refuse_Record("asks for " + std::to_string(count) + " " + what + ", more than the " +
                std::to_string(Max_Restored_Objects) + " a record may make");
  return false;
}

bool Saveable::Restore(const std::string& data_str) {
  Record_Refused_ = false;
  try {
    Set_Save_Data(data_str);
  } catch (const std::exception& e) {
    Refuse_Record(std::string("failed in its restore: ") + e.what());
  } catch (...) {
    Refuse_Record("failed in its restore");
  }
  return !Record_Refused_;
}

bool Saveable::Save(std::string& data_str) {
  std::string why;
  try {
    data_str = Get_Save_Data();
    return true;
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "an unknown exception";
  }
  World().Log().Error("Save record of \"" + _ID + "\" (" + Object().Path() + ") could not be written: " + why);
  return false;
}

void Saveable::Clear_Copied_IDs(Engine::Scene_Object& copy) {
  std::vector<Saveable*> saveables;
  copy.Get_Components_In_Children(saveables, true);
  for (Saveable* s : saveables)
    if (!s->Instance_Keeps_ID) s->_ID.clear();
}
