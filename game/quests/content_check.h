// The content check: loads every scene and template of a content folder the way the
// game does and reports what an author must mend: files the loader refuses (unknown
// class or field, wrong type, broken reference, with file, object path and field), the
// authoring lines that game actions and quests write when they are created, and
// saveables that share an identifier.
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
// only exercise content (the fuzz targets) build theirs the same way.
std::unique_ptr<Engine::Runtime> Make_Check_World(const std::filesystem::path& content_dir);
