// The engine's log: levelled lines stamped with game time, kept for tests to read and
// passed to an optional sink (standard output in the headless runner).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class e_Log_Level { Debug, Info, Warning, Error };

// One line of the log.
struct Log_Line {
  double Time = 0;  // game time in seconds when it was written
  e_Log_Level Level = e_Log_Level::Info;
  std::string Text;
};

class Log {
 public:
  // Writes one line at the given level.
  void Write(e_Log_Level level, std::string_view text);
  void Debug(std::string_view text) { Write(e_Log_Level::Debug, text); }
  void Info(std::string_view text) { Write(e_Log_Level::Info, text); }
  void Warning(std::string_view text) { Write(e_Log_Level::Warning, text); }
  void Error(std::string_view text) { Write(e_Log_Level::Error, text); }

  // The lines kept so far, oldest first (at most Kept_Lines_Limit).
  const std::deque<Log_Line>& Lines() const { return Lines_; }
  // How many kept lines have exactly this text.
  int Count(std::string_view text) const;
  // Whether any kept line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  void Clear() { Lines_.clear(); }

  // Receives every line as it is written.
  void Set_Sink(std::function<void(const Log_Line&)> sink) { Sink_ = std::move(sink); }
  // Lines below this level are dropped.
  void Set_Minimum_Level(e_Log_Level level) { Minimum_ = level; }
  // Where the time stamp comes from (the world's clock).
  void Set_Clock(const double* game_time) { Clock_ = game_time; }

  static constexpr size_t Kept_Lines_Limit = 20000;  // old lines beyond it are dropped

  // "[  12.34] text", the form written to standard output.
  static std::string Format(const Log_Line& line);

 private:
  std::deque<Log_Line> Lines_;
  std::function<void(const Log_Line&)> Sink_;
  e_Log_Level Minimum_ = e_Log_Level::Debug;
  const double* Clock_ = nullptr;
};

}  // namespace Engine
