// One run of the game per data folder. SQLite's own locks last one transaction, so two
// runs on one folder would save over each other in turn; a run therefore holds an
// advisory lock (flock) on the lock file "kelvar.lock" in the folder for its whole life.
// The kernel drops the lock when the process ends however it ends, so a killed run never
// leaves a stale lock, and the file itself stays (removing it could let two runs each
// lock a file of their own).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

class Run_Lock {
 public:
  // Takes the lock of `data_directory`, creating the folder (0700) and the lock file
  // (0600) when needed. Nothing, with `problem` saying why in one line, when another
  // run holds it or the file cannot be had.
  static std::optional<Run_Lock> Acquire(const std::filesystem::path& data_directory, std::string& problem);
  // Whether a run holds the lock of `data_directory` now; makes no file.
  static bool Is_Held(const std::filesystem::path& data_directory);

  Run_Lock(Run_Lock&& other) noexcept;
  Run_Lock& operator=(Run_Lock&& other) noexcept;
  Run_Lock(const Run_Lock&) = delete;
  Run_Lock& operator=(const Run_Lock&) = delete;
  // Lets the lock go.
  ~Run_Lock();

 private:
  explicit Run_Lock(int descriptor) : Descriptor_(descriptor) {}
  int Descriptor_ = -1;
};

// The lock file inside `data_directory`.
std::filesystem::path Run_Lock_File(const std::filesystem::path& data_directory);

}  // namespace Engine
