#include "game/save/save_envelope.h"

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/scene_object.h"
#include "game/save/saveable.h"

namespace {

// Whether a record text holds a value our writer produced for a non-finite number. Save
// records are plain data, so a null can only be such a number; records carried inside
// a string (a nested record as text) are looked into as well.
bool Holds_Unsaveable_Number(const Engine::Json& value) {
  if (value.is_null()) return true;
  if (value.is_number_float()) return !std::isfinite(value.get<double>());
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || (text.front() != '{' && text.front() != '[')) return false;
    Engine::Json inner;
    std::string ignored;
    return Engine::Parse_Record_Text(text, inner, ignored) && Holds_Unsaveable_Number(inner);
  }
  if (value.is_structured())
    for (const auto& item : value)
      if (Holds_Unsaveable_Number(item)) return true;
  return false;
}

// The first entry of each identifier in an envelope text; empty when it cannot be read.
std::unordered_map<std::string, Save_Data> Entries_By_ID(const std::string& text) {
  std::unordered_map<std::string, Save_Data> entries;
  Scene_Save_Data envelope;
  std::string ignored;
  if (!text.empty() && Engine::Record_From_Text(text, envelope, ignored))
    for (Save_Data& entry : envelope.Saveables) entries.try_emplace(entry.ID, std::move(entry));
  return entries;
}

}  // namespace

std::vector<Saveable*> Collect_Saveables(const Engine::Scene_Object& root) {
  std::vector<Saveable*> saveables;
  root.Get_Components_In_Children(saveables, true);
  return saveables;
}

std::string Write_Envelope(const std::vector<Saveable*>& saveables, const std::string& previous, Engine::Log& log) {
  Scene_Save_Data envelope;
  std::unordered_map<std::string_view, const Saveable*> written;
  std::unordered_map<std::string, Save_Data> kept;
  bool kept_read = false;
  for (Saveable* s : saveables) {
    if (s->Get_ID().empty()) continue;
    auto [first, fresh] = written.emplace(s->Get_ID(), s);
    if (!fresh) {
      log.Error("Two saveables share the identifier \"" + s->Get_ID() + "\": \"" + first->second->Object().Path() +
                "\" and \"" + s->Object().Path() + "\"; only the first is saved.");
      continue;
    }
    std::string data;
    bool ok = s->Save(data);
    if (ok) {
      Engine::Json record;
      std::string error;
      ok = Engine::Parse_Record_Text(data, record, error) && !Holds_Unsaveable_Number(record);
      if (!ok)
        log.Error("Save record of \"" + s->Get_ID() + "\" (" + s->Object().Path() +
                  ") holds a value that cannot be saved.");
    }
    if (ok) {
      envelope.Saveables.push_back({s->Get_ID(), s->Class_Name(), std::move(data)});
      continue;
    }
    if (!kept_read) {
      kept = Entries_By_ID(previous);
      kept_read = true;
    }
    auto old = kept.find(s->Get_ID());
    if (old == kept.end()) {
      log.Warning("\"" + s->Get_ID() + "\" has no earlier record; it is left out of this save.");
      continue;
    }
    log.Warning("\"" + s->Get_ID() + "\" keeps its earlier record.");
    envelope.Saveables.push_back(std::move(old->second));
  }
  return Engine::Record_To_Text(envelope);
}

namespace {
// Parses `text` as an envelope into `json`; empty when it is one, else the log line that
// says why not.
std::string Read_Envelope(const std::string& text, Engine::Json& json) {
  if (text.size() > Max_Envelope_Bytes)
    return "Scene save data is " + std::to_string(text.size()) + " bytes, more than the " +
           std::to_string(Max_Envelope_Bytes >> 20) + " MiB a save may hold; nothing of the world is restored.";
  std::string error;
  if (!Engine::Parse_Record_Text(text, json, error))
    return "Scene save data could not be read, nothing of the world is restored: " + error;
  auto list = json.is_object() ? json.find("Saveables") : json.end();
  if (!json.is_object() || list == json.end() || !list->is_array())
    return "Scene save data has no \"Saveables\" list, nothing of the world is restored.";
  return {};
}
}  // namespace

bool Looks_Like_Envelope(const std::string& text) {
  Engine::Json json;
  return Read_Envelope(text, json).empty();
}

bool Apply_Envelope(const std::string& text, const std::vector<Saveable*>& saveables, Engine::Log& log) {
  if (text.empty()) return true;
  Engine::Json json;
  if (std::string why = Read_Envelope(text, json); !why.empty()) {
    log.Warning(why);
    return false;
  }
  auto list = json.find("Saveables");
  std::string error;
  // The first saveable of each identifier, in collection order, takes its records.
  std::unordered_map<std::string_view, Saveable*> by_id;
  by_id.reserve(saveables.size());
  for (Saveable* s : saveables)
    if (!s->Get_ID().empty()) by_id.emplace(s->Get_ID(), s);
  std::unordered_set<const Saveable*> restored;
  bool whole = true;
  // Entries are read one by one, so one broken entry costs only its own component.
  for (const auto& item : *list) {
    Save_Data entry;
    if (!Engine::Record_From_Json(item, entry, error)) {
      log.Warning("A scene save entry could not be read and is skipped: " + error);
      whole = false;
      continue;
    }
    auto it = by_id.find(entry.ID);
    if (it == by_id.end()) continue;  // its component is gone from the world
    Saveable* s = it->second;
    if (!entry.Class.empty() && entry.Class != s->Class_Name()) {
      log.Warning("The record of \"" + entry.ID + "\" was written by a " + entry.Class + ", not by the " +
                  s->Class_Name() + " at \"" + s->Object().Path() + "\"; it is skipped.");
      whole = false;
      continue;
    }
    if (!restored.insert(s).second) {
      log.Warning("A second record for \"" + entry.ID + "\" is skipped; \"" + s->Object().Path() +
                  "\" took the first.");
      whole = false;
      continue;
    }
    if (!s->Restore(entry.Data)) whole = false;
  }
  return whole;
}
