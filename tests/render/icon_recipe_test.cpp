// Icon recipes: every recipe of the game reads and paints something, a bad recipe is
// told where it is wrong, includes land where they are put, and painting covers what
// the shapes cover.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/render/content_cache.h"
#include "engine/render/icon_atlas.h"
#include "engine/render/icon_raster.h"

namespace {

using Engine::Json;

// The file name is passed just to appear in error messages. Without an `include` argument no other
// icon can be found, which the error table relies on.
bool Parse(const std::string& text, Engine::Icon_Recipe& recipe, std::string& error,
           const Engine::Icon_Include& include = {}) {
  return Engine::Parse_Icon_Recipe(Json::parse(text), "icons/Test.json", include, recipe, error);
}

// The alpha of a painted pixel, 0..255.
int Alpha_At(const Engine::Icon_Image& image, int x, int y) {
  // Pixels are stored row by row with four bytes each and alpha last. For a width of 100, pixel
  // (30, 30) starts at (3000 + 30) * 4 = 12120 and its alpha is at 12123. Widening y first keeps
  // the product out of int.
  return image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 4 + 3];
}

TEST(Game_Icons, Every_Recipe_Reads_And_Paints_Something) {
  std::filesystem::path folder = std::filesystem::path(KELVAR_SOURCE_DIR) / "content" / "icons";
  Engine::Content_Cache<Engine::Icon_Recipe> recipes(folder, "icons", &Engine::Parse_Icon_Recipe);
  auto names = recipes.File_Names();
  // An empty or missing folder would otherwise let the loop pass without checking anything.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    std::string error;
    const Engine::Icon_Recipe* recipe = recipes.Find(name, error);
    // The recipe is dereferenced below, so a failed read has to stop the test here, with the
    // reader's message.
    ASSERT_TRUE(recipe) << error;
    Engine::Icon_Image image = Engine::Rasterise_Icon(*recipe);
    EXPECT_EQ(image.Width, recipe->Width) << name;
    // Dividing by 4 turns bytes into pixels and by 20 asks for more than 5 percent of them. A 64
    // by 64 icon has 4096 pixels and must cover at least 205.
    EXPECT_GT(image.Covered_Pixels(), image.Pixels.size() / 4 / 20) << name << " paints almost nothing";
  }
}

TEST(Game_Icons, The_Atlas_Holds_Every_Picture_The_Game_Names) {
  Engine::Log log;
  auto atlas = Engine::Icon_Atlas::Build(std::filesystem::path(KELVAR_SOURCE_DIR) / "content" / "icons", 1, log);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
  // EXPECT inside the loop lets one run list all the missing names instead of stopping at the
  // first.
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
  // Comparing addresses shows that an unknown name gives the same fallback picture both times. The
  // log was empty before, so the single line counted next comes from these two calls.
  EXPECT_EQ(&atlas.Get("Nothing_Like_This", log), &atlas.Get("Nothing_Like_This", log));
  EXPECT_EQ(log.Lines().size(), 1u) << "a missing picture is reported once";
}

// Message is a part of the expected error, so a row needs to spell out only the place and reason
// it is about.
struct Bad_Recipe {
  const char* Text;
  const char* Message;
};

class Icon_Recipe_Errors : public ::testing::TestWithParam<Bad_Recipe> {};

// A recipe that reads without error fails the test even if some text was left in `error`.
TEST_P(Icon_Recipe_Errors, Name_The_File_Shape_And_Field) {
  Engine::Icon_Recipe recipe;
  std::string error;
  EXPECT_FALSE(Parse(GetParam().Text, recipe, error));
  EXPECT_NE(error.find(GetParam().Message), std::string::npos) << error;
}

// Many rows leave out Size and other fields, which is allowed, so the reported mistake is the one
// the row is about. Shapes are counted from 0 in messages. The Slice row depends on the default
// size: 70 has to be at least half of it. In the Arc row, End at 10 comes before Start at 90.
INSTANTIATE_TEST_SUITE_P(
    Table, Icon_Recipe_Errors,
    ::testing::Values(
        Bad_Recipe{R"({"Size": [64, 64]})", "icons/Test.json: \"Shapes\" must be an array"},
        Bad_Recipe{R"({"Size": [0, 64], "Shapes": [{"Type": "Circle", "Radius": 4, "Fill": "#fff"}]})",
                   "Size: must be whole pixels"},
        Bad_Recipe{R"({"Slice": 70, "Shapes": [{"Type": "Circle", "Radius": 4, "Fill": "#ffffff"}]})",
                   "Slice: must be below half the size"},
        Bad_Recipe{R"({"Shapes": [{"Radius": 4, "Fill": "#ffffff"}]})", "Shapes[0].Type: is missing"},
        Bad_Recipe{R"({"Shapes": [{"Type": "Square"}]})", "Shapes[0].Type: unknown value \"Square\""},
        Bad_Recipe{R"({"Shapes": [{"Type": "Circle", "Fill": "#ffffff"}]})", "Shapes[0].Radius: must be above 0"},
        Bad_Recipe{R"({"Shapes": [{"Type": "Circle", "Radius": 3}]})", "Shapes[0].Fill: a shape needs a Fill"},
        Bad_Recipe{R"({"Shapes": [{"Type": "Polygon", "Points": [[0, 0], [1, 1]], "Fill": "#ffffff"}]})",
                   "Shapes[0].Points: needs at least 3 points"},
        Bad_Recipe{R"({"Shapes": [{"Type": "Line", "Points": [[0, 0], [9, 9]], "Fill": "#ffffff"}]})",
                   "Shapes[0].Width: must be above 0"},
        Bad_Recipe{
            R"({"Shapes": [{"Type": "Arc", "Radius": 9, "Width": 2, "Start": 90, "End": 10, "Fill": "#ffffff"}]})",
            "Shapes[0].End: must be after Start"},
        Bad_Recipe{R"({"Shapes": [{"Type": "Include", "Icon": "Axe"}]})",
                   "Shapes[0].Icon: icon \"Axe\" cannot be included here"},
        Bad_Recipe{R"({"Shapes": [{"Type": "Circle", "Radius": 3, "Fill": "#ffffff", "Colour": 1}]})",
                   "Shapes[0]: unknown field \"Colour\""}));

TEST(Icon_Recipe, An_Include_Is_Moved_And_Scaled_Into_Place) {
  Engine::Icon_Recipe dot;
  std::string error;
  ASSERT_TRUE(Parse(R"({"Shapes": [{"Type": "Circle", "Center": [10, 10], "Radius": 10, "Fill": "#ffffff",
                                    "Stroke": "#000000", "Stroke_Width": 2}]})",
                    dot, error))
      << error;
  Engine::Icon_Recipe badge;
  // Stands in for the lookup among icon files: it knows one name and returns null for others. The
  // recipe it points to must outlive the parse.
  auto include = [&](std::string_view name, std::string&) { return name == "Dot" ? &dot : nullptr; };
  ASSERT_TRUE(Parse(R"({"Shapes": [{"Type": "Include", "Icon": "Dot", "Offset": [100, 50], "Scale": 0.5}]})", badge,
                    error, include))
      << error;
  // The include leaves no shape of its own: the circle is copied into the badge in its place,
  // which is why index 0 is the circle.
  ASSERT_EQ(badge.Shapes.size(), 1u);
  // Scaling comes before the offset: 10 * 0.5 + 100 = 105 across and 10 * 0.5 + 50 = 55 down.
  // Moving first would give 55 and 30.
  EXPECT_FLOAT_EQ(badge.Shapes[0].Center.x, 105);
  EXPECT_FLOAT_EQ(badge.Shapes[0].Center.y, 55);
  // Lengths take the scale but not the offset: the radius goes from 10 to 5 and the stroke from 2
  // to 1.
  EXPECT_FLOAT_EQ(badge.Shapes[0].Radius, 5);
  EXPECT_FLOAT_EQ(badge.Shapes[0].Stroke_Width, 1);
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
  Engine::Icon_Image image = Engine::Rasterise_Icon(recipe);
  // The disc's area, and a clean edge: inside opaque, outside clear.
  size_t disc = 0;
  // The window holds the whole disc, which spans 10 to 50 both ways. The tip of the star's left
  // point also reaches in, from about x = 56, and adds a few pixels that the tolerance below
  // absorbs.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) disc += Alpha_At(image, x, y);
  // Dividing the summed alpha by 255 gives an area in pixels in which soft edge pixels count in
  // part. The disc should give about 1257.
  EXPECT_NEAR(static_cast<double>(disc) / 255, 3.14159 * 400, 15);
  EXPECT_EQ(Alpha_At(image, 30, 30), 255);
  // 25 below the centre of a disc of radius 20, so well clear of its edge.
  EXPECT_EQ(Alpha_At(image, 30, 55), 0);
  // The turned rectangle stands 30 tall and 20 wide.
  EXPECT_EQ(Alpha_At(image, 75, 62), 255);
  // Turned, the rectangle covers x 65 to 85 and y 60 to 90. Unturned it would cover x 60 to 90 and
  // y 65 to 85, so both results would swap if the rotation were ignored.
  EXPECT_EQ(Alpha_At(image, 62, 75), 0);
  // The star's top point and the notch between points.
  EXPECT_EQ(Alpha_At(image, 75, 10), 255);
  EXPECT_EQ(Alpha_At(image, 75, 25), 255);
  // The offset from the centre is (8, -12), about 14.4 away and close to the direction midway
  // between two points. There the outline drops to the inner radius of 8, so the pixel is clear
  // although it is within the outer radius of 20.
  EXPECT_EQ(Alpha_At(image, 83, 13), 0);
  // Twice the scale, twice the pixels across.
  EXPECT_EQ(Engine::Rasterise_Icon(recipe, 2).Width, 200);
}

}  // namespace
