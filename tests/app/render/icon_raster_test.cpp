// Painting icons: every recipe of the game reads and paints something, the atlas holds
// every picture the game names, and painting covers what the shapes cover.
#include "app/render/icon_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/render/icon_atlas.h"
#include "engine/render/content_cache.h"

namespace {

using Engine::Json;

// Reads a recipe written in the test through the same function that the content cache is given for
// the game's files, so both kinds go through one reader.
bool Parse(const std::string& text, Engine::Icon_Recipe& recipe, std::string& error) {
  return Engine::Parse_Icon_Recipe(Json::parse(text), "icons/Test.json", {}, recipe, error);
}

// The alpha of a painted pixel, 0..255.
int Alpha_At(const Icon_Image& image, int x, int y) {
  // Pixels lie row by row, four bytes each with alpha last. In an image 100 wide, the pixel at
  // (30, 30) has its alpha at (30 * 100 + 30) * 4 + 3 = 12123.
  return image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 4 + 3];
}

// The names come from the folder itself, so a recipe added to the game is tested without a change
// here.
TEST(Game_Icons, Every_Recipe_Reads_And_Paints_Something) {
  std::filesystem::path folder = std::filesystem::path(KELVAR_SOURCE_DIR) / "content" / "icons";
  Engine::Content_Cache<Engine::Icon_Recipe> recipes(folder, "icons", &Engine::Parse_Icon_Recipe);
  auto names = recipes.File_Names();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    std::string error;
    const Engine::Icon_Recipe* recipe = recipes.Find(name, error).get();
    ASSERT_TRUE(recipe) << error;
    Icon_Image image = Rasterise_Icon(*recipe);
    EXPECT_EQ(image.Width, recipe->Width) << name;
    // Dividing the bytes by 4 gives the pixels, and by 20 a twentieth of them: an icon of 100 by
    // 100 must cover more than 500 of its 10000.
    EXPECT_GT(image.Covered_Pixels(), image.Pixels.size() / 4 / 20) << name << " paints almost nothing";
  }
}

TEST(Game_Icons, The_Atlas_Holds_Every_Picture_The_Game_Names) {
  Engine::Log log;
  auto atlas = Icon_Atlas::Build(std::filesystem::path(KELVAR_SOURCE_DIR) / "content" / "icons", 1, log);
  // The message is put together only when the check fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
  for (const char* name : {"Wood_Item",
                           "Stone_Item",
                           "Meat_Item",
                           "Water_Item",
                           "Coin_Item",
                           "Plank_Item",
                           "Stone_Brick_Item",
                           "Wheat_Item",
                           "Flour_Pack_Item",
                           "Bread_Item",
                           "Berry_Item",
                           "Axe_Tool",
                           "Axe_Tool_RV",
                           "Pickaxe_Tool",
                           "Pickaxe_Tool_RV",
                           "Sickle_Tool",
                           "Sickle_Tool_RV",
                           "Spear_Tool",
                           "Spear_Tool_RV",
                           "Water_Collector_Tool",
                           "Water_Collector_Tool_RV",
                           "Watering_Can_Tool",
                           "Watering_Can_Tool_RV",
                           "Hand_Hit_Tool",
                           "Hand_Hit_Tool_RV",
                           "Panel",
                           "Button",
                           "Button_Green",
                           "Circle",
                           "Arrow",
                           "Check",
                           "Lock",
                           "Boots",
                           "Coin_Icon",
                           "Bar_Back",
                           "Bar_Fill",
                           "Bubble"})
    EXPECT_TRUE(atlas.Find(name)) << name;
  EXPECT_GT(atlas.Find("Panel")->Slice, 0) << "panels keep their corners";
  // An unknown name still gets a picture, and the same one each time. Both calls write to the log
  // that was empty after the build, so the single line counted next comes from them.
  EXPECT_EQ(&atlas.Get("Nothing_Like_This", log), &atlas.Get("Nothing_Like_This", log));
  EXPECT_EQ(log.Lines().size(), 1u) << "a missing picture is reported once";
}

TEST(Icon_Raster, Painting_Covers_What_The_Shapes_Cover) {
  Engine::Icon_Recipe recipe;
  std::string error;
  ASSERT_TRUE(Parse(R"({"Size": [100, 100], "Shapes": [
      {"Type": "Circle", "Center": [30, 30], "Radius": 20, "Fill": "#ff0000"},
      {"Type": "Rounded_Rect", "Center": [75, 75], "Size": [30, 20], "Radius": 0, "Rotation": 90, "Fill": "#00ff00"},
      {"Type": "Star", "Center": [75, 25], "Radius": 20, "Inner_Radius": 8, "Fill": "#0000ff"}]})",
                    recipe, error))
      << error;
  Icon_Image image = Rasterise_Icon(recipe);
  // The disc's area, and a clean edge: inside opaque, outside clear.
  size_t disc = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) disc += Alpha_At(image, x, y);
  // Summing alpha and dividing by 255 counts an edge pixel by the share of it that is covered. A
  // radius of 20 should give about 1257 pixels, and the 15 leaves room for the edge.
  EXPECT_NEAR(static_cast<double>(disc) / 255, 3.14159 * 400, 15);
  EXPECT_EQ(Alpha_At(image, 30, 30), 255);
  // This point is 25 below the centre, past the radius of 20.
  EXPECT_EQ(Alpha_At(image, 30, 55), 0);
  // The turned rectangle stands 30 tall and 20 wide.
  EXPECT_EQ(Alpha_At(image, 75, 62), 255);
  // Turned, the rectangle spans x 65 to 85 and y 60 to 90, which holds (75, 62) but not (62, 75).
  // Left unturned it would span x 60 to 90 and y 65 to 85, and both answers would be reversed.
  EXPECT_EQ(Alpha_At(image, 62, 75), 0);
  // The star's top point and the notch between points.
  EXPECT_EQ(Alpha_At(image, 75, 10), 255);
  EXPECT_EQ(Alpha_At(image, 75, 25), 255);
  // About 14 from the star's centre: well within the outer radius of 20, but between two points,
  // where the outline falls back to 8.
  EXPECT_EQ(Alpha_At(image, 83, 13), 0);
  // Twice the scale, twice the pixels across.
  EXPECT_EQ(Rasterise_Icon(recipe, 2).Width, 200);
}

}  // namespace
