/*
 * Takes, contests and releases the lock on one data folder, checking that a refusal names the
 * folder and leaves the holder undisturbed.
 */
#include "engine/store/run_lock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/temp_content.h"

namespace {

namespace fs = std::filesystem;
using Engine::Run_Lock;

TEST(Run_Lock_Test, One_Run_At_A_Time_Holds_A_Data_Folder) {
  Kelvar_Test::Temp_Content folder;
  const fs::path data = folder.Root() / "data";
  EXPECT_FALSE(Run_Lock::Is_Held(data));
  EXPECT_FALSE(fs::exists(data)) << "asking makes nothing";

  std::string problem;
  std::optional<Run_Lock> first = Run_Lock::Acquire(data, problem);
  ASSERT_TRUE(first) << problem;
  EXPECT_TRUE(Run_Lock::Is_Held(data));

  // `first` is still alive in this same process, so the lock must refuse its own process too.
  std::optional<Run_Lock> second = Run_Lock::Acquire(data, problem);
  EXPECT_FALSE(second);
  EXPECT_NE(problem.find("in use by another run"), std::string::npos) << problem;
  EXPECT_NE(problem.find(data.string()), std::string::npos) << problem;
  EXPECT_TRUE(Run_Lock::Is_Held(data)) << "a refused run takes nothing from the first";

  // Destroying the held object is what releases the folder; there is no separate unlock call.
  first.reset();
  EXPECT_FALSE(Run_Lock::Is_Held(data));
  EXPECT_TRUE(Run_Lock::Acquire(data, problem)) << problem;
}

}  // namespace
