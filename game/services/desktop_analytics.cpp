#include "game/services/desktop_analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/data_directory.h"

namespace {

std::string Utc_Now() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

Desktop_Analytics::Desktop_Analytics(std::filesystem::path file, Engine::Log& log)
    : File_(std::move(file)), Log_(log) {}

Desktop_Analytics::~Desktop_Analytics() {
  if (Descriptor_ >= 0) close(Descriptor_);
}

void Desktop_Analytics::Record(const Service_Event& event) {
  if (!Open()) return;
  nlohmann::ordered_json line = {{"time", Utc_Now()}, {"kind", event.Kind}, {"fields", event.Fields}};
  // Invalid UTF-8 in a name must not stop the game: it is written replaced.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  // One write call per line, on a file opened for appending, keeps lines whole.
  ssize_t written = write(Descriptor_, text.data(), text.size());
  if (written != static_cast<ssize_t>(text.size())) Fail("cannot be written");
}

bool Desktop_Analytics::Open() {
  if (Descriptor_ >= 0) return true;
  if (Failed_) return false;
  // The data directory holds the save too: one the analytics make is private as well.
  std::string ignored;  // a folder that cannot be made fails the open below, which is logged
  Engine::Create_Private_Directories(File_.parent_path(), ignored);
  Descriptor_ = open(File_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (Descriptor_ < 0) {
    Fail("cannot be opened");
    return false;
  }
  // A file made earlier with wider rights is narrowed too.
  if (fchmod(Descriptor_, 0600) != 0) {
    Fail("cannot be made private");
    return false;
  }
  return true;
}

void Desktop_Analytics::Fail(const std::string& what) {
  const int code = errno;
  Log_.Error("Analytics file " + File_.string() + " " + what + ": " + std::strerror(code) +
             "; analytics are off for this run");
  Failed_ = true;
  if (Descriptor_ >= 0) close(Descriptor_);
  Descriptor_ = -1;
}
