// Reading a scripted input file: whatever the path names, the read ends soon with a
// reason, and the memory stays small.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include "support/temp_content.h"

namespace {

TEST(Input_Script_File, What_Is_Not_A_Script_File_Is_Refused_With_Its_Reason) {
  const Kelvar_Test::Temp_Content folder;
  const std::string script = folder.Write("walk.txt", "1 down 10 20\n2 up 10 20\n").string();
  const std::string directory = folder.Root().string();
  const std::string missing = (folder.Root() / "missing.txt").string();
  const struct {
    std::string File;
    std::string Says;  // empty: read
  } cases[] = {
      {script, ""},
      {directory, directory + ": is a directory, not an input script"},
      {"/dev/zero", "/dev/zero: larger than 64 MiB, not an input script"},
      {missing, missing + ": cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    std::vector<Input_Event> events;
    std::string error;
    EXPECT_EQ(Read_Input_Script(c.File, events, error), c.Says.empty());
    EXPECT_EQ(error, c.Says);
    EXPECT_EQ(events.size(), c.Says.empty() ? 2u : 0u);
  }
}

}  // namespace
