/*
 * Filters each line by level, stamps it, hands it to the sink and keeps it in a bounded queue that
 * the text searches scan from the oldest line.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace Engine {

void Log::Write(e_Log_Level level, std::string_view text) {
  if (level < Minimum_) return;
  Log_Line line{Clock_ ? *Clock_ : 0.0, level, std::string(text)};
  if (Sink_) Sink_(line);
  if (Lines_.size() >= Kept_Lines_Limit) Lines_.pop_front();
  Lines_.push_back(std::move(line));
}

int Log::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : Lines_)
    if (l.Text == text) ++n;
  return n;
}

bool Log::Contains(std::string_view fragment) const {
  for (const auto& l : Lines_)
    if (l.Text.find(fragment) != std::string::npos) return true;
  return false;
}

std::string Log::Format(const Log_Line& line) {
  // Indexed by the numeric level, so the order must match e_Log_Level; Info has an empty mark.
  static constexpr const char* Level_Marks[] = {"debug: ", "", "warning: ", "error: "};
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%8.2f] ", line.Time);
  return std::string(stamp) + Level_Marks[static_cast<int>(line.Level)] + line.Text;
}

}  // namespace Engine
