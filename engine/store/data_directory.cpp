/*
 * Works out per-user folders for data, state and cache, and creates them with owner-only access.
 * Each default goes through one helper that tries an XDG variable first and the home directory
 * second, so an empty path passes up to the caller when neither is found. Finding a path touches
 * nothing on disk; only the directory creation does.
 */
#include "engine/store/data_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Engine {
namespace {

constexpr const char* Data_Directory_Name = "kelvar";

// The variable's value when it is set to an absolute path, else empty; the XDG rules
// say a relative path is to be ignored.
std::filesystem::path Absolute_Environment_Path(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    return {};
  }
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path Home_Directory() {
  std::filesystem::path home = Absolute_Environment_Path("HOME");
  if (!home.empty()) {
    return home;
  }
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit, hence the fixed size instead.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry still yields 0, with `found` null. `pw_dir` points into `buffer`, so
  // it is copied into a path before returning.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
    std::filesystem::path from_user_database(found->pw_dir);
    if (from_user_database.is_absolute()) {
      return from_user_database;
    }
  }
  return {};
}

// The game's folder under the XDG base directory named by `variable`, else under
// `fallback` (relative to the home directory).
std::filesystem::path Base_Directory(const char* variable, const std::filesystem::path& fallback) {
  const std::filesystem::path base = Absolute_Environment_Path(variable);
  if (!base.empty()) {
    return base / Data_Directory_Name;
  }
  const std::filesystem::path home = Home_Directory();
  // An empty home is returned as it is: joining `fallback` to it would give a path relative to the
  // working directory.
  return home.empty() ? home : home / fallback / Data_Directory_Name;
}

}  // namespace

std::filesystem::path Default_Data_Directory() { return Base_Directory("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path Default_State_Directory() { return Base_Directory("XDG_STATE_HOME", ".local/state"); }

std::filesystem::path Default_Cache_Directory() { return Base_Directory("XDG_CACHE_HOME", ".cache"); }

std::filesystem::path Store_File(const std::filesystem::path& data_directory) { return data_directory / "kelvar.db"; }

bool Create_Private_Directories(const std::filesystem::path& directory, std::string& problem) {
  constexpr mode_t Directory_Mode = 0700;
  std::vector<std::filesystem::path> missing;
  std::error_code status_error;
  // Collects missing levels from the deepest up; an empty `directory` collects none and succeeds.
  for (std::filesystem::path level = directory; !level.empty() && !std::filesystem::exists(level, status_error);
       level = level.parent_path()) {
    missing.push_back(level);
    // The root is its own parent, so the walk would never end without this.
    if (level == level.parent_path()) {
      break;
    }
  }
  // Outermost first, since mkdir needs the parent to exist.
  for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
    if (::mkdir(level->c_str(), Directory_Mode) != 0 && errno != EEXIST) {
      problem = "cannot create directory " + level->string() + ": " + std::strerror(errno);
      return false;
    }
    ::chmod(level->c_str(), Directory_Mode);  // mkdir's mode passes through the umask
  }
  return true;
}

}  // namespace Engine
