#include "game/shell/content_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/core/json_read.h"
#include "engine/core/read_context.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine_classes.h"
#include "engine/frame/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/game_classes.h"
#include "game/quests/authoring_check.h"
#include "game/save/saveable.h"
#include "game/services/install_services.h"
#include "game/services/languages.h"
#include "game/shell/game_host.h"
#include "game/util/kelvar_utils.h"

namespace {

std::vector<std::string> Json_Files(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Components authored inactive are created only when they become active, and validate
// then: everything is switched on so that every owner speaks.
void Create_Everything(Engine::Scene_Object& object) {
  object.Set_Active(true);
  for (size_t i = 0; i < object.Child_Count(); ++i) Create_Everything(*object.Child(i));
}

void Collect_Identifiers(Engine::Scene_Object& root, std::map<std::string, std::vector<std::string>>& paths) {
  std::vector<Saveable*> saveables;
  root.Get_Components_In_Children(saveables, true);
  for (Saveable* saveable : saveables)
    if (!saveable->Get_ID().empty()) paths[saveable->Get_ID()].push_back(saveable->Object().Path());
}

// What the owners of authored actions and requirements find wrong with them, each
// asked after its creation hook; the findings name the file.
void Check_Authoring(Engine::Scene_Object& root, const std::string& file, Content_Check_Report& report) {
  std::vector<Engine::Component*> components;
  root.Get_Components_In_Children(components, true);
  Engine::Read_Context context;
  context.File = file;
  for (const Engine::Component* component : components)
    if (const auto* owner = dynamic_cast<const Authoring_Check*>(component)) owner->Check_Authoring(context);
  report.Errors.insert(report.Errors.end(), context.Errors().begin(), context.Errors().end());
  report.Warnings.insert(report.Warnings.end(), context.Warnings().begin(), context.Warnings().end());
}

void Report_Shared_Identifiers(const std::map<std::string, std::vector<std::string>>& paths, const std::string& file,
                               Content_Check_Report& report) {
  for (const auto& [id, owners] : paths) {
    if (owners.size() < 2) continue;
    std::string line = file + ": saveables share the identifier \"" + id + "\":";
    for (const std::string& path : owners) line += " " + path;
    report.Errors.push_back(line);
  }
}

// What the check asks of a scene once it is loaded: identifiers shared by saveables, and
// the authored actions and requirements of every owner, inactive ones too.
void Check_Loaded_Scene(Engine::Scene& scene, const std::string& file, Content_Check_Report& report) {
  std::map<std::string, std::vector<std::string>> identifiers;
  for (size_t i = 0; i < scene.Root_Count(); ++i) Collect_Identifiers(*scene.Root(i), identifiers);
  Report_Shared_Identifiers(identifiers, file, report);
  for (size_t i = 0; i < scene.Root_Count(); ++i) Create_Everything(*scene.Root(i));
  for (size_t i = 0; i < scene.Root_Count(); ++i) Check_Authoring(*scene.Root(i), file, report);
}

// A refusal that an earlier line already gives (a level scene the game's judgement
// read) is not given twice.
void Add_Error(std::string error, Content_Check_Report& report) {
  for (const std::string& line : report.Errors)
    if (line.ends_with(error)) return;
  report.Errors.push_back(std::move(error));
}

// The launch's own judgement: settings.json, the main scene and the level scenes it
// lists, read by the code that starts the game, so that both refuse the same content.
void Check_Game(const std::filesystem::path& content_dir, Content_Check_Report& report) {
  std::string refused;
  auto world = Make_Check_World(content_dir, &refused);
  if (!refused.empty()) Add_Error(refused, report);
  std::string error;
  ++report.Files_Checked;
  if (!Game_Host::Load_Game(*world, error)) Add_Error(error, report);
  if (Engine::Scene* main = world->Find_Scene(Game_Host::Main_Scene))
    Check_Loaded_Scene(*main, "scenes/" + std::string(Game_Host::Main_Scene) + ".json", report);
}

void Check_Scene(const std::filesystem::path& content_dir, const std::string& name, Content_Check_Report& report) {
  auto world = Make_Check_World(content_dir);
  std::string error;
  Engine::Scene* scene = world->Load_Scene(name, error);
  ++report.Files_Checked;
  if (!scene) {
    Add_Error(error, report);
    return;
  }
  Check_Loaded_Scene(*scene, "scenes/" + name + ".json", report);
}

void Check_Template(const std::filesystem::path& content_dir, const std::string& name, Content_Check_Report& report) {
  const std::string file = "templates/" + name + ".json";
  auto world = Make_Check_World(content_dir);
  std::string error;
  ++report.Files_Checked;
  if (!world->Copy_Template(name, error)) {
    Add_Error(error, report);
    return;
  }
  Engine::Scene_Object& holder = world->Create_Object("Check");
  Engine::Scene_Object* copy = world->Instantiate(name, &holder);
  if (!copy) return;
  std::map<std::string, std::vector<std::string>> identifiers;
  Collect_Identifiers(*copy, identifiers);
  Report_Shared_Identifiers(identifiers, file, report);
  Create_Everything(*copy);
  Check_Authoring(*copy, file, report);
}

// The fields of authored content whose strings the player reads.
bool Is_Player_Text_Field(std::string_view key) {
  // A template's override names the field last ("Craft_Station_Worker.Req_OK_Text").
  key = key.substr(key.rfind('.') + 1);
  for (std::string_view field : {"Text", "Quest_Text", "Unlock_Tool_Text", "Found_Item_Text", "Talk_Text",
                                 "Req_OK_Text", "Req_Needed_Text", "Station_Name", "Title_Text", "Desc_Text"})
    if (key == field) return true;
  return false;
}

// Only texts with words need a translation ("1/2", ":)" and counts show as they are).
bool Has_Words(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

void Collect_Player_Texts(const nlohmann::ordered_json& json, std::vector<std::string>& texts) {
  if (json.is_array())
    for (const auto& value : json) Collect_Player_Texts(value, texts);
  if (!json.is_object()) return;
  for (const auto& [key, value] : json.items()) {
    // A field of that name that refers to the text's object ("./Title") holds no text.
    if (value.is_string() && Is_Player_Text_Field(key)) {
      std::string text = value.get<std::string>();
      if (!text.starts_with("./") && !text.starts_with("../")) texts.push_back(std::move(text));
    } else {
      Collect_Player_Texts(value, texts);
    }
  }
}

// A text the player reads, and where it comes from.
struct Player_Text {
  std::string Where;  // a content file, or the game's code
  std::string Text;
};

std::vector<Player_Text> Player_Texts(const std::filesystem::path& content_dir) {
  std::vector<Player_Text> texts;
  for (const char* folder : {"scenes", "templates"})
    for (const std::string& name : Json_Files(content_dir / folder)) {
      const std::string file = std::string(folder) + "/" + name + ".json";
      std::string error;
      auto json = Engine::Read_Json_File(content_dir / file, error);
      if (!json) continue;  // the loader's check reports it
      std::vector<std::string> found;
      Collect_Player_Texts(*json, found);
      for (std::string& text : found) texts.push_back({file, std::move(text)});
    }
  for (std::string_view text : Languages::Code_Texts()) texts.push_back({"the game's code", std::string(text)});
  return texts;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
  return quoted + "\"";
}

// The string tables: every text the player reads has an entry in each, the colour tags
// of the texts and of every entry pair up, and an entry keeps the tags of its English. An entry no text asks for is a
// warning (its English changed, most likely).
void Check_Strings(const std::filesystem::path& content_dir, Content_Check_Report& report) {
  std::vector<std::string> refused;
  const std::vector<Languages::Language> languages = Languages::Read_All(content_dir, refused);
  report.Errors.insert(report.Errors.end(), refused.begin(), refused.end());
  const std::vector<Player_Text> texts = Player_Texts(content_dir);
  std::set<std::string> asked;
  for (const Player_Text& text : texts) {
    if (!Has_Words(text.Text)) continue;
    asked.insert(text.Text);
    if (std::string problem = Kelvar_Utils::Markup_Problem(text.Text); !problem.empty())
      Add_Error(text.Where + ": " + Quoted(text.Text) + ": " + problem, report);
    for (const Languages::Language& language : languages)
      if (language.Table && !language.Table->contains(text.Text))
        Add_Error(text.Where + ": " + Quoted(text.Text) + " has no entry in strings/" + language.Code + ".json",
                  report);
  }
  for (const Languages::Language& language : languages) {
    if (!language.Table) continue;  // English is the texts themselves
    const std::string file = "strings/" + language.Code + ".json";
    ++report.Files_Checked;
    for (const auto& [english, shown] : language.Texts) {
      for (const std::string& text : {english, shown})
        if (std::string problem = Kelvar_Utils::Markup_Problem(text); !problem.empty())
          report.Errors.push_back(file + ": " + Quoted(english) + ": " + Quoted(text) + ": " + problem);
      // The words may move, but each colour of the English stays (so many times).
      std::vector<std::string> authored = Kelvar_Utils::Markup_Tags(english), kept = Kelvar_Utils::Markup_Tags(shown);
      std::sort(authored.begin(), authored.end());
      std::sort(kept.begin(), kept.end());
      if (authored != kept)
        report.Errors.push_back(file + ": " + Quoted(english) + ": " + Quoted(shown) +
                                " does not keep the colour tags of its English");
      if (!asked.contains(english))
        report.Warnings.push_back(file + ": " + Quoted(english) + " is no text of the game");
    }
  }
}

}  // namespace

Content_Check_Report Check_Content(const std::filesystem::path& content_dir) {
  Content_Check_Report report;
  const std::vector<std::string> scenes = Json_Files(content_dir / "scenes");
  const std::vector<std::string> templates = Json_Files(content_dir / "templates");
  // A mistyped folder must not pass as clean content.
  if (scenes.empty() && templates.empty()) {
    report.Errors.push_back(content_dir.string() + ": no scenes or templates");
    return report;
  }
  Check_Game(content_dir, report);
  for (const std::string& name : scenes)
    if (name != Game_Host::Main_Scene) Check_Scene(content_dir, name, report);
  for (const std::string& name : templates) Check_Template(content_dir, name, report);
  Check_Strings(content_dir, report);
  return report;
}

std::unique_ptr<Engine::Runtime> Make_Check_World(const std::filesystem::path& content_dir,
                                                  std::string* settings_refused) {
  auto world = std::make_unique<Engine::Runtime>(content_dir);
  world->Set_Store(Engine::Key_Value_Store::Open_In_Memory());
  Engine::Register_Engine_Classes(world->Classes());
  Register_Game_Classes(world->Classes());
  std::string refused = Install_Services(*world, {"success", "", false, {}, nullptr});
  if (settings_refused) *settings_refused = std::move(refused);
  return world;
}
