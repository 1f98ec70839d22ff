// A content folder of its own for one animation test, removed when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Animation_Test {

class Temp_Content {
 public:
  Temp_Content() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name)
      if (c == '/') c = '_';
    Root_ = std::filesystem::temp_directory_path() / ("kelvar_animation_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(Root_);
    std::filesystem::create_directories(Root_ / "animators");
  }
  ~Temp_Content() {
    std::error_code ignored;
    std::filesystem::remove_all(Root_, ignored);
  }
  Temp_Content(const Temp_Content&) = delete;
  Temp_Content& operator=(const Temp_Content&) = delete;

  const std::filesystem::path& Root() const { return Root_; }
  // Writes `text` to the file at `relative` below the root, making its folders.
  void Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = Root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path Root_;
};

}  // namespace Animation_Test
