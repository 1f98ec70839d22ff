// The content check: judges a content folder by the code that starts the game
// (settings.json, the main scene and its level scenes: Game_Host::Load_Game), so that
// the check and the launch refuse the same content, then loads every other scene and
// template the way the game does. It reports what an author must mend: files the
// loader refuses (unknown class or field, wrong type, a number outside its field's
// range, a content name that does not read, a broken or ambiguous reference, with file,
// object path and field), what the owners of actions and quests find wrong with them
// once created (Authoring_Check, game/quests/authoring_check.h), saveables that share
// an identifier, and the string tables (game/services/languages.h): a text the player
// reads (from the content's text fields, or one of the code's: Languages::Code_Texts)
// that a table lacks, a colour tag that does not close, in a text or a table entry, and
// an entry that drops or adds a colour tag of its English.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/runtime.h"

struct Content_Check_Report {
  std::vector<std::string> Errors;    // each names its file
  std::vector<std::string> Warnings;  // each names its file
  int Files_Checked = 0;
};

Content_Check_Report Check_Content(const std::filesystem::path& content_dir);

// The world the check loads into: `content_dir` with every engine and game class
// registered, the scripted services installed (advertisements succeed) and a store in
// memory, so that nothing outside the content folder is read or written. Tools that
// only exercise content (the fuzz targets) build theirs the same way. Why settings.json
// was refused, if it was, goes to `settings_refused` when given.
std::unique_ptr<Engine::Runtime> Make_Check_World(const std::filesystem::path& content_dir,
                                                  std::string* settings_refused = nullptr);
