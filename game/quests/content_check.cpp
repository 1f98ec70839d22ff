/*
 * Loads each scene and template of a content folder into a world of its own and gathers what is
 * wrong into one report. For every file the saveable identifiers are compared first, then the
 * objects are switched on so that their creation hooks write to that world's log, and the log is
 * filtered last. A separate world per file keeps one file's log lines out of another's findings. A
 * file that fails to load adds only its load error.
 */
#include "game/quests/content_check.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine_classes.h"
#include "engine/frame/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/game_classes.h"
#include "game/save/saveable.h"
#include "game/services/install_services.h"

namespace {

// The authoring lines are the ones game actions and quests write at creation.
bool Is_Authoring_Line(const std::string& text) {
  // These prefixes must match the line heads written elsewhere, such as the one Check_Fields
  // builds in game_action.cpp. A head changed on one side only makes its lines vanish from the
  // report.
  return text.starts_with("Game_Action (") || text.starts_with("Quest (");
}

std::vector<std::string> Json_Files(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that is missing gives an empty range instead of an exception, so
  // content may hold scenes without templates or the reverse.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting keeps the report's order the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// Components authored inactive are created only when they become active, and validate
// then: everything is switched on so that every owner speaks.
void Create_Everything(Engine::Scene_Object& object) {
  object.Set_Active(true);
  // The count is read again on each pass, so children appended during activation are visited too.
  for (size_t i = 0; i < object.Child_Count(); ++i) Create_Everything(*object.Child(i));
}

// Adds to the map it is given, so calls for several roots find identifiers shared between them.
// Empty identifiers are skipped, or all saveables without one would count as sharing.
void Collect_Identifiers(Engine::Scene_Object& root, std::map<std::string, std::vector<std::string>>& paths) {
  std::vector<Saveable*> saveables;
  root.Get_Components_In_Children(saveables, true);
  for (Saveable* saveable : saveables)
    if (!saveable->ID().empty()) paths[saveable->ID()].push_back(saveable->Object().Path());
}

void Take_Authoring_Lines(const Engine::Log& log, const std::string& file, Content_Check_Report& report) {
  for (const Engine::Log_Line& line : log.Lines()) {
    if (!Is_Authoring_Line(line.Text)) continue;
    if (line.Level == Engine::e_Log_Level::Error) report.Errors.push_back(file + ": " + line.Text);
    else if (line.Level == Engine::e_Log_Level::Warning) report.Warnings.push_back(file + ": " + line.Text);
  }
}

void Report_Shared_Identifiers(const std::map<std::string, std::vector<std::string>>& paths, const std::string& file,
                               Content_Check_Report& report) {
  for (const auto& [id, owners] : paths) {
    // One line per identifier, however many owners: three saveables with the same one give a
    // single error listing three paths.
    if (owners.size() < 2) continue;
    std::string line = file + ": saveables share the identifier \"" + id + "\":";
    for (const std::string& path : owners) line += " " + path;
    report.Errors.push_back(line);
  }
}

void Check_Scene(const std::filesystem::path& content_dir, const std::string& name, Content_Check_Report& report) {
  const std::string file = "scenes/" + name + ".json";
  auto world = Make_Check_World(content_dir);
  std::string error;
  Engine::Scene* scene = world->Load_Scene(name, error);
  // Counted before the load result is tested, so a folder whose files all fail is not also
  // reported as having none.
  ++report.Files_Checked;
  if (!scene) {
    report.Errors.push_back(error);
    return;
  }
  std::map<std::string, std::vector<std::string>> identifiers;
  for (size_t i = 0; i < scene->Root_Count(); ++i) Collect_Identifiers(*scene->Root(i), identifiers);
  Report_Shared_Identifiers(identifiers, file, report);
  // Comes after the identifiers are gathered, so saveables brought in by this activation are not
  // compared.
  for (size_t i = 0; i < scene->Root_Count(); ++i) Create_Everything(*scene->Root(i));
  Take_Authoring_Lines(world->Log(), file, report);
}

void Check_Template(const std::filesystem::path& content_dir, const std::string& name, Content_Check_Report& report) {
  const std::string file = "templates/" + name + ".json";
  auto world = Make_Check_World(content_dir);
  std::string error;
  ++report.Files_Checked;
  if (!world->Copy_Template(name, error)) {
    report.Errors.push_back(error);
    return;
  }
  Engine::Scene_Object& holder = world->Create_Object("Check");
  Engine::Scene_Object* copy = world->Instantiate(name, &holder);
  if (!copy) return;
  std::map<std::string, std::vector<std::string>> identifiers;
  Collect_Identifiers(*copy, identifiers);
  Report_Shared_Identifiers(identifiers, file, report);
  Create_Everything(*copy);
  Take_Authoring_Lines(world->Log(), file, report);
}

}  // namespace

Content_Check_Report Check_Content(const std::filesystem::path& content_dir) {
  Content_Check_Report report;
  for (const std::string& name : Json_Files(content_dir / "scenes")) Check_Scene(content_dir, name, report);
  for (const std::string& name : Json_Files(content_dir / "templates")) Check_Template(content_dir, name, report);
  // A mistyped folder must not pass as clean content.
  if (report.Files_Checked == 0) report.Errors.push_back(content_dir.string() + ": no scenes or templates");
  return report;
}

// The caller owns the world. Classes are registered here, before any load, because the loader
// refuses a class it does not know.
std::unique_ptr<Engine::Runtime> Make_Check_World(const std::filesystem::path& content_dir) {
  auto world = std::make_unique<Engine::Runtime>(content_dir);
  world->Set_Store(Engine::Key_Value_Store::Open_In_Memory());
  Engine::Register_Engine_Classes(world->Classes());
  Register_Game_Classes(world->Classes());
  Install_Services(*world, {"success", "", false, {}, nullptr});
  return world;
}
