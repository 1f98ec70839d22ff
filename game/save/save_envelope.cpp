#include "game/save/save_envelope.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/json_write.h"
#include "engine/core/scene_object.h"
#include "game/save/saveable.h"

namespace {

// The first entry of each identifier in an envelope text; empty when it cannot be read.
std::unordered_map<std::string, Save_Data> Entries_By_ID(const std::string& text) {
  std::unordered_map<std::string, Save_Data> entries;
  Scene_Save_Data envelope;
  std::string ignored;
  if (!text.empty() && Engine::Record_From_Text(text, envelope, ignored))
    for (Save_Data& entry : envelope.Saveables) entries.try_emplace(entry.ID, std::move(entry));
  return entries;
}

// The first saveable of each identifier among those of one save: a table of open slots
// that keeps its size from save to save.
class First_By_ID {
 public:
  // Empties it for up to `count` saveables.
  void Reset(size_t count) {
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (Slots_.size() < size) Slots_.assign(size, nullptr);
    else std::fill(Slots_.begin(), Slots_.end(), nullptr);
  }
  // The first saveable given with `s`'s identifier: `s` itself when none was.
  const Saveable* First(const Saveable* s) {
    const size_t mask = Slots_.size() - 1;
    for (size_t i = std::hash<std::string_view>{}(s->Get_ID()) & mask;; i = (i + 1) & mask) {
      if (!Slots_[i]) return Slots_[i] = s;
      if (Slots_[i]->Get_ID() == s->Get_ID()) return Slots_[i];
    }
  }

 private:
  std::vector<const Saveable*> Slots_;  // a power of two of them, at most half taken
};

// What Write_Envelope keeps between saves.
struct Envelope_Buffers {
  std::vector<Saveable*> Saveables;
  First_By_ID Firsts;
  std::string Record;  // the record being written
  std::string Text;    // the envelope
};
thread_local Envelope_Buffers Buffers;

// One entry as Record_To_Text writes a Save_Data: its fields in their order.
void Write_Entry(Engine::Json_Writer& out, std::string_view id, std::string_view class_name, std::string_view data) {
  out.Begin_Object();
  out.Key("ID");
  out.String(id);
  out.Key("Class");
  out.String(class_name);
  out.Key("Data");
  out.String(data);
  out.End_Object();
}

}  // namespace

void Collect_Saveables(const Engine::Scene_Object& root, std::vector<Saveable*>& saveables) {
  saveables.clear();
  root.Get_Components_In_Children(saveables, true);
}

std::vector<Saveable*> Collect_Saveables(const Engine::Scene_Object& root) {
  std::vector<Saveable*> saveables;
  Collect_Saveables(root, saveables);
  return saveables;
}

std::string_view Write_Envelope(const Engine::Scene_Object& root, const std::function<std::string()>& stored,
                                Engine::Log& log) {
  Envelope_Buffers& buffers = Buffers;
  Collect_Saveables(root, buffers.Saveables);
  buffers.Firsts.Reset(buffers.Saveables.size());
  buffers.Text.clear();
  Engine::Json_Writer out(buffers.Text);
  out.Begin_Object();
  out.Key("Saveables");
  out.Begin_Array();
  std::optional<std::unordered_map<std::string, Save_Data>> kept;
  for (Saveable* s : buffers.Saveables) {
    if (s->Get_ID().empty()) continue;
    if (const Saveable* first = buffers.Firsts.First(s); first != s) {
      log.Error("Two saveables share the identifier \"" + s->Get_ID() + "\": \"" + first->Object().Path() +
                "\" and \"" + s->Object().Path() + "\"; only the first is saved.");
      continue;
    }
    if (s->Save(buffers.Record)) {
      Write_Entry(out, s->Get_ID(), s->Class_Name(), buffers.Record);
      continue;
    }
    if (!kept) kept = Entries_By_ID(stored());
    auto old = kept->find(s->Get_ID());
    if (old == kept->end()) {
      log.Warning("\"" + s->Get_ID() + "\" has no earlier record; it is left out of this save.");
      continue;
    }
    log.Warning("\"" + s->Get_ID() + "\" keeps its earlier record.");
    Write_Entry(out, old->second.ID, old->second.Class, old->second.Data);
  }
  out.End_Array();
  out.End_Object();
  return buffers.Text;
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
