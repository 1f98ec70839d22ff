#include "app/game_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_content.h"

namespace {

namespace fs = std::filesystem;

// The start refuses a level scene it cannot read, with the reason, as it refuses a main
// scene it cannot read: the island never runs without its level.
TEST(Game_Session, Starts_Only_When_Every_Level_Scene_Can_Be_Read) {
  const struct {
    const char* Name;
    const char* Level;  // the text of scenes/Level_1.json; null: the shipped one
    const char* Reason;
  } cases[] = {
      {"shipped", nullptr, ""},
      {"unknown field",
       R"({"Objects": [{"Name": "Level_Control", "Components": [{"Class": "Level_Control", "Bogus": 1}]}]})",
       "unknown field \"Bogus\""},
      {"cut short", R"({"Objects": [)", "parse error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Kelvar_Test::Temp_Content content;
    fs::copy(fs::path(KELVAR_SOURCE_DIR) / "content", content.Root() / "content", fs::copy_options::recursive);
    if (c.Level) content.Write("content/scenes/Level_1.json", c.Level);
    Session_Options options;
    options.Content_Dir = content.Root() / "content";
    options.Data_Dir = content.Root() / "data";
    Game_Session session(options);
    std::string error;
    EXPECT_EQ(session.Start(error), c.Level == nullptr);
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    if (c.Level) {
      EXPECT_NE(error.find("Level_1.json"), std::string::npos) << error;
    }
  }
}

}  // namespace
