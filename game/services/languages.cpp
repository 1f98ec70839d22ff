/*
 * Loads the string tables under the content root and decides which language the world shows. The
 * tables are read once per world into a memo kept as a world service, and the public methods find
 * their language there by index. At launch the saved code is used, or else the system locale; a
 * later choice switches the table first and then saves its code. English is built in at index 0
 * and is the fallback for a code that has no table.
 */
#include "game/services/languages.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/util/kelvar_utils.h"

namespace {

// The languages of a world, read once, and the one shown.
struct Language_Memo {
  std::vector<Languages::Language> All;
  size_t Current = 0;
};

// Created on first use by whichever method comes first, so no set-up call is needed and a refused
// table is logged once per world. The list does not change afterwards, which keeps the references
// handed out by Current and Next valid as long as the memo lives.
Language_Memo& Memo(Engine::World& world) {
  if (Language_Memo* memo = world.Service<Language_Memo>()) return *memo;
  auto memo = std::make_unique<Language_Memo>();
  std::vector<std::string> errors;
  memo->All = Languages::Read_All(world.Content_Root(), errors);
  for (const std::string& error : errors) world.Log().Error("String table refused: " + error);
  world.Set_Service(std::move(memo));
  return *world.Service<Language_Memo>();
}

// An exact, case-sensitive match on the file's stem. Index 0 is a valid answer for an unknown code
// because Read_All puts English there, so the list is never empty.
size_t Index_Of(const Language_Memo& memo, std::string_view code) {
  for (size_t i = 0; i < memo.All.size(); ++i)
    if (memo.All[i].Code == code) return i;
  return 0;
}

// The index must lie within the list. For English the table passed on is null, since the texts in
// the code are already English.
void Show(Engine::World& world, Language_Memo& memo, size_t index) {
  memo.Current = index;
  Engine::Translations::Set(world, memo.All[index].Table);
}

// One table file; false with the reason.
bool Read_Table(const std::filesystem::path& file, Languages::Language& language, std::string& error) {
  auto json = Engine::Read_Json_File(file, error);
  if (!json) return false;
  if (!json->is_object() || !json->contains("Name") || !(*json)["Name"].is_string() || !json->contains("Texts") ||
      !(*json)["Texts"].is_object()) {
    error = "expected {\"Name\": ..., \"Texts\": {...}}";
    return false;
  }
  language.Name = (*json)["Name"].get<std::string>();
  auto table = std::make_shared<Engine::String_Table>();
  for (const auto& [english, text] : (*json)["Texts"].items()) {
    // One bad entry refuses the whole table. The language is half filled by then, but Read_All
    // keeps it only when this function returns true.
    if (!text.is_string()) {
      error = "\"" + english + "\" is not a string";
      return false;
    }
    const std::string shown = text.get<std::string>();
    // Both the marked-up and the plain English text become keys, so a lookup with either form
    // finds the translation in that same form.
    table->emplace(Kelvar_Utils::Markup_Richtext(english), Kelvar_Utils::Markup_Richtext(shown));
    table->emplace(english, shown);
    language.Texts.emplace_back(english, shown);
  }
  language.Table = std::move(table);
  return true;
}

}  // namespace

std::vector<Languages::Language> Languages::Read_All(const std::filesystem::path& content_root,
                                                     std::vector<std::string>& errors) {
  std::vector<Language> all{{English, "English", {}, nullptr}};
  std::vector<std::filesystem::path> files;
  // With an error code, a strings folder that cannot be opened gives an empty loop instead of an
  // exception, and English alone remains.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(content_root / "strings", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting gives Next the same cycle on every machine.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    Language language{file.stem().string(), "", {}, nullptr};
    std::string error;
    if (Read_Table(file, language, error)) all.push_back(std::move(language));
    else errors.push_back("strings/" + file.filename().string() + ": " + error);
  }
  return all;
}

std::string Languages::From_Locale(std::string_view locale) {
  // Cuts off territory, encoding and modifier: "de_DE.UTF-8" becomes "de", and "C.UTF-8" becomes
  // "C", which counts as English below. A locale with none of these marks is kept whole.
  const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
  if (code.empty() || code == "C" || code == "POSIX") return English;
  std::string lower(code);
  // Lowers ASCII letters only, independent of the process locale. Table files therefore need
  // lower-case names to be found from a system locale.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string Languages::System_Locale() {
  // Follows the POSIX order of precedence; a variable that is set but empty is passed over.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

void Languages::Apply(Engine::World& world) {
  Language_Memo& memo = Memo(world);
  std::string code = world.Store().Get_String(Language_Key);
  // The locale's code is not saved, so a player who has never chosen keeps following the system at
  // each launch. A saved code without a table leads to English, not to the locale.
  if (code.empty()) code = From_Locale(System_Locale());
  Show(world, memo, Index_Of(memo, code));
}

const Languages::Language& Languages::Current(Engine::World& world) {
  const Language_Memo& memo = Memo(world);
  return memo.All[memo.Current];
}

const Languages::Language& Languages::Next(Engine::World& world) {
  const Language_Memo& memo = Memo(world);
  // Wraps round to English: with three languages and the last one shown, (2 + 1) % 3 is 0. With
  // English alone the next language is English again.
  return memo.All[(memo.Current + 1) % memo.All.size()];
}

void Languages::Choose(Engine::World& world, std::string_view code) {
  Language_Memo& memo = Memo(world);
  // Shown before it is saved, so a store that fails costs only the memory of the choice; the
  // language still changes for this run.
  Show(world, memo, Index_Of(memo, code));
  Engine::Key_Value_Store& store = world.Store();
  if (!store.Set_String(Language_Key, code))
    world.Log().Error(std::string("Setting ") + Language_Key + " not saved: " + store.Last_Error());
}

// The English texts as the code spells them, which serve as lookup keys: a wording changed in one
// of the places named below must change here too. The views point at string literals, which last
// for the whole program.
const std::vector<std::string_view>& Languages::Code_Texts() {
  static const std::vector<std::string_view> texts = {
      // the settings panel (game/services/settings_panel.cpp, card_ui.cpp)
      "Settings", "Sound", "Music", "Haptics", "Demo ads", "{}: On", "{}: Off", "Language: {}", "Reset progress",
      "Close", "Erase all progress?\nThe game starts again from the beginning.", "Erase", "Cancel",
      // the sponsor cards (game/services/sponsor_card.cpp)
      "A word from our sponsor", "Stay to the end for your reward.", "The game goes on in a moment.", "Reward in {} s",
      "Close in {}", "{} s",
      // the notice card (game/services/notice_card.cpp) and what it tells
      "OK", "This save comes from a newer version of the game. Progress will not be saved until the game is updated.",
      // the power-up box popup's defaults (game/world/boxes.h)
      "You found running boots!", "Run faster!"};
  return texts;
}
