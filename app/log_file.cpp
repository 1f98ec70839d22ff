/*
 * Starting a log moves the previous one aside, opens a fresh file and hands its stream to the
 * object, which writes through it and closes it on destruction.
 */
#include "app/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/store/data_directory.h"

std::unique_ptr<Log_File> Log_File::Open(const std::filesystem::path& file, std::string& problem) {
  if (!Engine::Create_Private_Directories(file.parent_path(), problem)) return nullptr;
  const std::string previous = file.string() + ".1";
  // ENOENT means there is no earlier log to keep, as on a first run, so it is not a failure.
  if (std::rename(file.c_str(), previous.c_str()) != 0 && errno != ENOENT) {
    problem = "cannot move " + file.string() + " to " + previous + ": " + std::strerror(errno);
    return nullptr;
  }
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::FILE* stream = descriptor >= 0 ? ::fdopen(descriptor, "w") : nullptr;
  if (!stream) {
    problem = "cannot write " + file.string() + ": " + std::strerror(errno);
    // fdopen takes over the descriptor only when it succeeds; otherwise it is still ours to close.
    if (descriptor >= 0) ::close(descriptor);
    return nullptr;
  }
  return std::unique_ptr<Log_File>(new Log_File(stream));
}

Log_File::~Log_File() { std::fclose(File_); }

void Log_File::Write(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), File_);
  std::fputc('\n', File_);
  std::fflush(File_);
}
