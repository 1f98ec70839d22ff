/*
 * Opens a log in a temporary folder laid out as a first, second or later run would find it, writes
 * one line, and checks the file, the copy of the run before under the added suffix .1, and the
 * file's permissions. The cases share nothing, as each has its own folder.
 */
#include "app/log_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "support/temp_content.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Log_File, Each_Run_Starts_Afresh_And_Keeps_The_Run_Before) {
  const struct {
    const char* Name;
    std::optional<std::string> Log, Previous;  // there before the run; nullopt: no file
  } cases[] = {
      {"first run", std::nullopt, std::nullopt},
      {"second run", "run 1\n", std::nullopt},
      {"a later run", "run 2\n", "run 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Kelvar_Test::Temp_Content folder;
    const fs::path file = folder.Root() / "state" / "kelvar" / Log_File::Name;
    if (c.Log) folder.Write("state/kelvar/kelvar.log", *c.Log);
    if (c.Previous) folder.Write("state/kelvar/kelvar.log.1", *c.Previous);
    std::string problem;
    std::unique_ptr<Log_File> log = Log_File::Open(file, problem);
    ASSERT_TRUE(log) << problem;
    log->Write("[    0.00] Game data invalid!");
    // The log is still open here, so the line must reach the file without waiting for the
    // destructor.
    EXPECT_EQ(Read(file), "[    0.00] Game data invalid!\n") << "written as it goes";
    // A first run is covered too: c.Log is then nullopt, which Read gives only when there is no .1
    // file to open.
    EXPECT_EQ(Read(file.string() + ".1"), c.Log) << "the run before, and no older one";
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
  }
}

}  // namespace
