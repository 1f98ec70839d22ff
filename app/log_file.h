// The windowed game's log file, where a player or a bug report finds what the game said:
// kelvar.log in the state folder (Engine::Default_State_Directory), one line a log line,
// flushed as written. Each run starts it afresh and keeps the run before as
// kelvar.log.1; older runs are dropped.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class Log_File {
 public:
  // The file's name in the state folder.
  static constexpr const char* Name = "kelvar.log";

  // Moves `file` to `<file>.1` (replacing that) and opens `file` anew, creating its
  // folders (0700) and the file (0600). Null, with `problem` saying why in one line,
  // when it cannot be written.
  static std::unique_ptr<Log_File> Open(const std::filesystem::path& file, std::string& problem);

  Log_File(const Log_File&) = delete;
  Log_File& operator=(const Log_File&) = delete;
  ~Log_File();

  // Appends `line` and a line break.
  void Write(std::string_view line);

 private:
  explicit Log_File(std::FILE* file) : File_(file) {}
  std::FILE* File_;
};
