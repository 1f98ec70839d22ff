/*
 * Turns an flock on an open descriptor into an object: Acquire takes the exclusive lock and hands
 * the descriptor to a Run_Lock, moves pass it on, and closing it releases the lock. Is_Held only
 * probes, through a descriptor of its own.
 */
#include "engine/store/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/store/data_directory.h"

namespace Engine {

std::filesystem::path Run_Lock_File(const std::filesystem::path& data_directory) {
  return data_directory / "kelvar.lock";
}

std::optional<Run_Lock> Run_Lock::Acquire(const std::filesystem::path& data_directory, std::string& problem) {
  if (!Create_Private_Directories(data_directory, problem)) return std::nullopt;
  const std::filesystem::path file = Run_Lock_File(data_directory);
  // Close-on-exec keeps a program launched by the game from inheriting the descriptor, which would
  // hold the lock after the game ends.
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    problem = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    problem = error == EWOULDBLOCK ? "the save in " + data_directory.string() +
                                         " is in use by another run of the game; close that one first"
                                   : "cannot lock " + file.string() + ": " + std::strerror(error);
    return std::nullopt;
  }
  return Run_Lock(descriptor);
}

bool Run_Lock::Is_Held(const std::filesystem::path& data_directory) {
  const int descriptor = ::open(Run_Lock_File(data_directory).c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  // A shared request conflicts only with an exclusive lock, so simultaneous probes do not report
  // each other; other flock errors count as not held.
  const bool held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(descriptor);  // also lets go of the shared lock just taken
  return held;
}

// The source keeps -1, so its destructor closes nothing.
Run_Lock::Run_Lock(Run_Lock&& other) noexcept : Descriptor_(std::exchange(other.Descriptor_, -1)) {}

Run_Lock& Run_Lock::operator=(Run_Lock&& other) noexcept {
  if (this != &other) {
    if (Descriptor_ >= 0) ::close(Descriptor_);
    Descriptor_ = std::exchange(other.Descriptor_, -1);
  }
  return *this;
}

Run_Lock::~Run_Lock() {
  if (Descriptor_ >= 0) ::close(Descriptor_);
}

}  // namespace Engine
