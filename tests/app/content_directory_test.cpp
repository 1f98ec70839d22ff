#include "app/content_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_content.h"

namespace {

namespace fs = std::filesystem;

// An installed prefix with its content, one without, a build tree reached through a
// symbolic link, and the source tree's content.
TEST(Content_Directory, Found_From_The_Executables_Own_Place) {
  Kelvar_Test::Temp_Content folder;
  const fs::path root = folder.Root();
  folder.Write("prefix/share/kelvar/settings.json", "{}");
  folder.Write("bare/bin/.keep", "");
  folder.Write("build/app/.keep", "");
  folder.Write("source/content/settings.json", "{}");
  fs::create_directory_symlink(root / "build", root / "build_link");
  const Content_Places places{"../share/kelvar", root / "build_link" / "app", root / "source" / "content"};
  const struct {
    const char* Name;
    fs::path Executable, Expected;  // Expected empty: no content found
  } cases[] = {
      {"installed: the content beside bin/", root / "prefix/bin/kelvar", root / "prefix/share/kelvar"},
      {"installed without its content", root / "bare/bin/kelvar", {}},
      {"the build tree's, named through a link", root / "build/app/kelvar", root / "source/content"},
      {"a copy of the build tree's elsewhere", root / "bare/kelvar", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Content_Directory_Of(c.Executable, places), c.Expected);
  }
}

}  // namespace
