// Names that content gives (scenes, levels, templates, animators, poses, sounds, meshes,
// icons) are plain names, so none of them can reach a file outside content/: every
// reader refuses a name with a separator or a dot before it opens anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_library.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/frame/runtime.h"
#include "engine/render/content_cache.h"
#include "engine/render/icon_recipe.h"
#include "engine/render/mesh_library.h"
#include "support/temp_content.h"

namespace {

namespace fs = std::filesystem;

// A content folder with a file outside it (broken JSON, so a read of it would be named
// in the error as ".../outside/Secret.json"), and names that lead there or elsewhere.
class Content_Names : public testing::Test {
 protected:
  Content_Names() {
    Folder.Write("outside/Secret.json", "{ not json");
    Folder.Write("content/scenes/Main.json", R"({"Objects": [{"Name": "Root"}]})");
  }

  std::vector<std::string> Hostile_Names() const {
    return {"../../outside/Secret",
            "../outside/Secret",
            (Folder.Root() / "outside" / "Secret").string(),
            "..",
            ".",
            "",
            "scenes/../../outside/Secret",
            "Main.json",
            "a\\b",
            std::string(65, 'a'),
            "Na\xC3\xAFve",
            "a b",
            std::string("Main\0/../../outside/Secret", 26)};
  }

  Kelvar_Test::Temp_Content Folder;
  fs::path Content = Folder.Root() / "content";
};

TEST_F(Content_Names, No_Reader_Follows_A_Name_Outside_Content) {
  Engine::Runtime world(Content);
  std::string loaded;
  Engine::Scene* main = world.Load_Scene("Main", loaded);
  ASSERT_TRUE(main) << loaded;
  Engine::Scene_Object* root = main->Find("Root");
  ASSERT_TRUE(root);
  Engine::Content_Cache<Engine::Icon_Recipe> icons(Content / "icons", "icons", &Engine::Parse_Icon_Recipe);
  // Each reader of a kind of content, asked for `name`: the reason it gives.
  const std::pair<const char*, std::function<std::string(const std::string&)>> readers[] = {
      {"scene",
       [&](const std::string& name) {
         std::string error;
         EXPECT_FALSE(world.Load_Scene(name, error));
         return error;
       }},
      {"level (a scene loaded while playing)",
       [&](const std::string& name) {
         world.Log().Clear();
         world.Load_Scene_Additive(name);
         world.Step_Frame(1.0f / 60);
         return world.Log().Lines().empty() ? std::string() : world.Log().Lines().back().Text;
       }},
      {"template",
       [&](const std::string& name) {
         world.Log().Clear();
         EXPECT_FALSE(world.Instantiate(name, root));
         return world.Log().Lines().empty() ? std::string() : world.Log().Lines().back().Text;
       }},
      {"animator",
       [&](const std::string& name) {
         std::string error;
         EXPECT_FALSE(Engine::Animation_Library::Of(world).Controller(name, error));
         return error;
       }},
      {"poses",
       [&](const std::string& name) {
         std::string error;
         EXPECT_FALSE(Engine::Animation_Library::Of(world).Poses(name, error));
         return error;
       }},
      {"sound",
       [&](const std::string& name) {
         if (name.empty()) return std::string("an empty sound name means no sound");
         world.Log().Clear();
         EXPECT_FALSE(Engine::Audio_Clip_Library::Of(world).Get(name));
         return world.Log().Lines().empty() ? std::string() : world.Log().Lines().back().Text;
       }},
      {"mesh",
       [&](const std::string& name) {
         std::string error;
         EXPECT_FALSE(Engine::Mesh_Library::Of(world).Find(name, error));
         return error;
       }},
      {"icon",
       [&](const std::string& name) {
         std::string error;
         EXPECT_FALSE(icons.Find(name, error));
         return error;
       }},
  };
  for (const auto& [kind, read] : readers) {
    for (const std::string& name : Hostile_Names()) {
      SCOPED_TRACE(std::string(kind) + " \"" + name + "\"");
      const std::string error = read(name);
      EXPECT_NE(error, "") << "refused with a reason";
      EXPECT_EQ(error.find("outside/Secret.json"), std::string::npos) << error;
    }
  }
}

}  // namespace
