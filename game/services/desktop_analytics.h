// Analytics on the desktop: each event is appended as one JSON line to a file (the
// window's is analytics.jsonl in the data directory),
// {"time": "2024-05-01T12:00:00Z", "kind": ..., "fields": {...}}, with the wall-clock
// time in UTC. The file is readable by the user only (0600). A file that cannot be
// opened or written is logged once, and the game goes on without it.
#pragma once

#include <filesystem>

#include "game/services/analytics_service.h"

namespace Engine {
class Log;
}

class Desktop_Analytics final : public Analytics_Service {
 public:
  // Appends to `file`, making its missing folders private; `log` must outlive this (the
  // world's does).
  Desktop_Analytics(std::filesystem::path file, Engine::Log& log);
  ~Desktop_Analytics() override;
  Desktop_Analytics(const Desktop_Analytics&) = delete;
  Desktop_Analytics& operator=(const Desktop_Analytics&) = delete;

  // The window's file name inside the data directory.
  static constexpr const char* File_Name = "analytics.jsonl";

 protected:
  void Record(const Service_Event& event) override;

 private:
  // Opens the file on first use; false (logged once) when it cannot be.
  bool Open();
  void Fail(const std::string& what);

  std::filesystem::path File_;
  Engine::Log& Log_;
  int Descriptor_ = -1;
  bool Failed_ = false;  // a failure was logged; no further writes are tried
};
