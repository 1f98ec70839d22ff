// The languages the player can read: English, in which every text is authored, and one
// string table for each file <content>/strings/<code>.json:
//
//   {"Name": "Deutsch", "Texts": {"Close": "Schließen", "Build a <red>bridge</red>": ...}}
//
// A text's English is its key (engine/ui/translations.h); the game's short colour tags
// (<red>, <blue>) stay in both, and the table answers for the tagged text as the UI
// holds it too. The language shown is the player's choice from the settings panel (kept
// in the store under Language_Key), else the system locale's (LC_ALL, LC_MESSAGES, LANG:
// "de_DE.UTF-8" reads German) when a table has it, else English. A choice shows at once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/translations.h"

namespace Engine {
class World;
}

class Languages {
 public:
  Languages() = delete;

  // Store key of the player's choice, a language code; missing: the system's.
  static constexpr const char* Language_Key = "Settings_Language";
  static constexpr const char* English = "en";

  struct Language {
    std::string Code;  // "en", "de"
    std::string Name;  // in the language itself
    // The file's texts as authored, English first, in the file's order.
    std::vector<std::pair<std::string, std::string>> Texts;
    // What the UI looks up: the texts, and the tagged ones as the UI holds them; null for
    // English.
    std::shared_ptr<const Engine::String_Table> Table;
  };

  // English first, then the tables of `content_root` by code. A file that does not read
  // (or holds a text that is not a string) is left out, with a line naming it in
  // `errors`.
  static std::vector<Language> Read_All(const std::filesystem::path& content_root, std::vector<std::string>& errors);

  // The language code of a locale name: "de_DE.UTF-8", "de_AT", "de" give "de"; "C",
  // "POSIX" and "" give English.
  static std::string From_Locale(std::string_view locale);
  // The locale the system names for messages: the first of LC_ALL, LC_MESSAGES and LANG
  // that is set and not empty.
  static std::string System_Locale();

  // Shows the language the player chose, else the system's (see above). The tables are
  // read once a world; the choice is read from the store at each call.
  static void Apply(Engine::World& world);
  // The language shown, and the one after it in the list (what the settings button
  // switches to).
  static const Language& Current(Engine::World& world);
  static const Language& Next(Engine::World& world);
  // Shows `code` from now on and keeps the choice in the store (an error is logged when
  // the store cannot keep it: the choice holds for this run).
  static void Choose(Engine::World& world, std::string_view code);

  // The texts the game's code shows the player (labels, buttons, messages, patterns of
  // Engine::Translations::Format): every table must have each.
  static const std::vector<std::string_view>& Code_Texts();
};
