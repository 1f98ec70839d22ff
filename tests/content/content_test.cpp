// The authored content: every scene and template reads without error, the island is
// there before any level loads, and the default island plays its first seconds without
// a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/physics/colliders.h"
#include "engine/render/environment.h"
#include "engine/scene/scene_loader.h"
#include "support/game_world.h"

namespace {

std::filesystem::path Content() { return std::filesystem::path(KELVAR_SOURCE_DIR) / "content"; }

// Gives bare names without folder or extension, the form the loader takes. Subfolders are not
// entered, and a folder that does not exist throws. The sort is needed because directory iteration
// has no defined order, and failures should come in the same order on every machine.
std::vector<std::string> Names_In(const char* folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Content() / folder))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Expectations, not assertions, are used in both loops, so one broken file does not hide the
// others. Each name gets its own error string, which keeps an earlier reason out of a later
// message.
TEST(Content, Every_Scene_And_Template_Reads) {
  auto world = Kelvar_Test::Make_Game_World(Content());
  for (const auto& name : Names_In("templates")) {
    std::string error;
    EXPECT_TRUE(world->Loader().Check_Template(name, error)) << error;
  }
  for (const auto& name : Names_In("scenes")) {
    std::string error;
    // Only whether a scene came back matters here; the reason for a null result is in error.
    EXPECT_NE(world->Loader().Read_Scene(name, error), nullptr) << error;
  }
}

// Every picture a scene or template names, anywhere in it, as `"Sprite": "<name>"`.
void Collect_Sprites(const nlohmann::json& value, std::set<std::string>& sprites) {
  if (value.is_object()) {
    for (const auto& [key, inner] : value.items()) {
      // An empty name counts as no picture. Without this check it would be looked up as a file
      // called just ".json".
      if (key == "Sprite" && inner.is_string() && !inner.get<std::string>().empty())
        sprites.insert(inner.get<std::string>());
      // Runs for every key, "Sprite" included: a string is neither object nor array, so the
      // recursion ends there, while an object under any key is still searched.
      Collect_Sprites(inner, sprites);
    }
  } else if (value.is_array()) {
    for (const auto& inner : value) Collect_Sprites(inner, sprites);
  }
}

TEST(Content, Every_Picture_An_Image_Names_Has_Its_Icon) {
  for (const char* folder : {"scenes", "templates"})
    for (const auto& name : Names_In(folder)) {
      // A fresh set for each file reports a picture used ten times in one scene once, yet still
      // names every file that uses it.
      std::set<std::string> sprites;
      // Parsing throws on malformed JSON, so a broken file fails this test too.
      Collect_Sprites(nlohmann::json::parse(std::ifstream(Content() / folder / (name + ".json"))), sprites);
      for (const std::string& sprite : sprites)
        EXPECT_TRUE(std::filesystem::exists(Content() / "icons" / (sprite + ".json")))
            << folder << "/" << name << " shows \"" << sprite << "\", which content/icons/ does not hold";
    }
}

TEST(Content, The_Default_Island_Plays_Without_Warnings) {
  auto world = Kelvar_Test::Make_Game_World(Content());
  Kelvar_Test::Load(*world, "Main");
  Kelvar_Test::Run(*world, 3);
  // The comparison relies on log levels being numbered by rising severity. Every line is checked,
  // so all offending lines are printed in one run.
  for (const auto& line : world->Log().Lines())
    EXPECT_LT(line.Level, Engine::e_Log_Level::Warning) << Engine::Log::Format(line);
  // This line is expected exactly once, and since the loop above also covers it, it has to be
  // logged below the warning level.
  EXPECT_EQ(world->Log().Count("Game data invalid!"), 1);
  // The test itself loads only "Main", so finding this scene shows that the game went on to load
  // its level within the run.
  EXPECT_NE(world->Find_Scene("Level_1"), nullptr);
}

// The loading screen fades 0.1 s after the first frame, before the level scene loads:
// whatever the player sees then must come with the main scene.
TEST(Content, The_Island_Comes_With_The_Main_Scene_Under_The_Loading_Screen) {
  // Run is not called in this test, so the counts below are taken before the test plays any
  // seconds.
  auto world = Kelvar_Test::Make_Game_World(Content());
  Kelvar_Test::Load(*world, "Main");
  Engine::Scene_Object* root = world->Find_Scene("Main")->Find_Root("Game_Elements");
  ASSERT_NE(root, nullptr);
  std::vector<Engine::Environment*> environments;
  std::vector<Engine::Ground_Collider*> grounds;
  root->Get_Components_In_Children(environments);
  root->Get_Components_In_Children(grounds);
  EXPECT_EQ(environments.size(), 1u) << "the island's sky and sea, under the world root";
  EXPECT_EQ(grounds.size(), 1u) << "the ground the player stands on";

  std::string error;
  // The level is read through the loader for inspection and is not entered with Load.
  auto level = world->Loader().Read_Scene("Level_1", error);
  ASSERT_NE(level, nullptr) << error;
  std::vector<std::string> level_roots;
  for (size_t i = 0; i < level->Root_Count(); ++i) level_roots.push_back(level->Root(i)->Name());
  // The whole list is compared, so a piece of the island placed at the top of the level scene
  // would show up as an extra name and fail.
  EXPECT_EQ(level_roots, std::vector<std::string>{"Level_Control"}) << "the level scene carries the level control";
}

}  // namespace
