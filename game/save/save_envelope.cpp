#include "game/save/save_envelope.h"

#include <string_view>
#include <unordered_map>

#include "engine/core/scene_object.h"
#include "game/save/saveable.h"

std::vector<Saveable*> Collect_Saveables(const Engine::Scene_Object& root) {
  std::vector<Saveable*> saveables;
  root.Get_Components_In_Children(saveables, true);
  return saveables;
}

std::string Write_Envelope(const std::vector<Saveable*>& saveables) {
  Scene_Save_Data envelope;
  for (Saveable* s : saveables) {
    if (s->ID().empty()) continue;
    envelope.Saveables.push_back({s->ID(), s->Get_Save_Data()});
  }
  return Engine::Record_To_Text(envelope);
}

void Apply_Envelope(const std::string& text, const std::vector<Saveable*>& saveables, Engine::Log& log) {
  if (text.empty()) return;
  Engine::Json json;
  std::string error;
  if (!Engine::Parse_Record_Text(text, json, error)) {
    log.Warning("Scene save data could not be read, nothing of the world is restored: " + error);
    return;
  }
  auto list = json.is_object() ? json.find("Saveables") : json.end();
  if (!json.is_object() || list == json.end() || !list->is_array()) {
    log.Warning("Scene save data has no \"Saveables\" list, nothing of the world is restored.");
    return;
  }
  // The first saveable of each identifier, in collection order, takes its records.
  std::unordered_map<std::string_view, Saveable*> by_id;
  by_id.reserve(saveables.size());
  for (Saveable* s : saveables)
    if (!s->ID().empty()) by_id.emplace(s->ID(), s);
  // Entries are read one by one, so one broken entry costs only its own component.
  for (const auto& item : *list) {
    Save_Data entry;
    if (!Engine::Record_From_Json(item, entry, error)) {
      log.Warning("A scene save entry could not be read and is skipped: " + error);
      continue;
    }
    if (auto it = by_id.find(entry.ID); it != by_id.end()) it->second->Set_Save_Data(entry.Data);
  }
}
