/*
 * Builds a scratch folder for one test, fills it with files and deletes it at the end. The
 * constructor fixes the root path, and each write goes below it through Write, which the scene and
 * template helpers call with their own subfolder and a .json ending.
 */
#include "support/temp_content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <fstream>

namespace Kelvar_Test {

namespace {

// "<suite>_<test>" of the running test, in characters any file system takes
// (parameterised names hold '/').
std::string Current_Test_Name() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "_" + test->name() : "no_test";
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace

Temp_Content::Temp_Content() {
  static int made = 0;  // folders made by this process: several in one test differ
  Root_ = std::filesystem::temp_directory_path() /
          ("kelvar_" + Current_Test_Name() + "_" + std::to_string(::getpid()) + "_" + std::to_string(made++));
  // A process id can come round again, so a folder left by a run that died may already hold this
  // name.
  std::filesystem::remove_all(Root_);
  std::filesystem::create_directories(Root_);
}

Temp_Content::~Temp_Content() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(Root_, ignored);
}

std::filesystem::path Temp_Content::Write(const std::filesystem::path& relative, const std::string& text) const {
  // `relative` must not be absolute: operator/ would then drop Root_.
  const std::filesystem::path file = Root_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  // Flushing here also catches a failed open; the test carries on and still gets the path.
  EXPECT_TRUE(out.flush()) << "cannot write " << file;
  return file;
}

std::filesystem::path Temp_Content::Write_Scene(const std::string& name, const std::string& json) const {
  return Write(std::filesystem::path("scenes") / (name + ".json"), json);
}

std::filesystem::path Temp_Content::Write_Template(const std::string& name, const std::string& json) const {
  return Write(std::filesystem::path("templates") / (name + ".json"), json);
}

}  // namespace Kelvar_Test
