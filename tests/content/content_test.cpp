// The authored content: every scene and template reads without error, and the default
// island plays its first seconds without a warning.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/scene_loader.h"
#include "support/game_world.h"

namespace {

std::filesystem::path Content() { return std::filesystem::path(KELVAR_SOURCE_DIR) / "content"; }

std::vector<std::string> Names_In(const char* folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Content() / folder))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Content, Every_Scene_And_Template_Reads) {
  auto world = Kelvar_Test::Make_Game_World(Content());
  for (const auto& name : Names_In("templates")) {
    std::string error;
    EXPECT_TRUE(world->Loader().Check_Template(name, error)) << error;
  }
  for (const auto& name : Names_In("scenes")) {
    std::string error;
    EXPECT_NE(world->Loader().Read_Scene(name, error), nullptr) << error;
  }
}

TEST(Content, The_Default_Island_Plays_Without_Warnings) {
  auto world = Kelvar_Test::Make_Game_World(Content());
  Kelvar_Test::Load(*world, "Main");
  Kelvar_Test::Run(*world, 3);
  for (const auto& line : world->Log().Lines())
    EXPECT_LT(line.Level, Engine::e_Log_Level::Warning) << Engine::Log::Format(line);
  EXPECT_EQ(world->Log().Count("Game data invalid!"), 1);
  EXPECT_NE(world->Find_Scene("Level_1"), nullptr);
}

}  // namespace
