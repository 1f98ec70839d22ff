// Icon recipes: a bad recipe is told where it is wrong, and includes land where they
// are put.
#include "engine/render/icon_recipe.h"

#include <gtest/gtest.h>

#include "support/test_name.h"
namespace {

using Engine::Json;

bool Parse(const std::string& text, Engine::Icon_Recipe& recipe, std::string& error,
           const Engine::Icon_Include& include = {}) {
  return Engine::Parse_Icon_Recipe(Json::parse(text), "icons/Test.json", include, recipe, error);
}

struct Bad_Recipe {
  const char* Text;
  const char* Message;
};

class Icon_Recipe_Errors : public ::testing::TestWithParam<Bad_Recipe> {};

TEST_P(Icon_Recipe_Errors, Name_The_File_Shape_And_Field) {
  Engine::Icon_Recipe recipe;
  std::string error;
  EXPECT_FALSE(Parse(GetParam().Text, recipe, error));
  EXPECT_NE(error.find(GetParam().Message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Icon_Recipe_Errors,
    ::testing::Values(
        Bad_Recipe{R"({"Size": [64, 64]})", "icons/Test.json: \"Shapes\" must be an array"},
        Bad_Recipe{R"({"Size": [0, 64], "Shapes": [{"Type": "Circle", "Radius": 4, "Fill": "#ffffff"}]})",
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
                   "Shapes[0]: unknown field \"Colour\""}),
    [](const auto& info) { return Kelvar_Test::Test_Name(info.param.Message); });

TEST(Icon_Recipe, An_Include_Is_Moved_And_Scaled_Into_Place) {
  Engine::Icon_Recipe dot;
  std::string error;
  ASSERT_TRUE(Parse(R"({"Shapes": [{"Type": "Circle", "Center": [10, 10], "Radius": 10, "Fill": "#ffffff",
                                    "Stroke": "#000000", "Stroke_Width": 2}]})",
                    dot, error))
      << error;
  Engine::Icon_Recipe badge;
  auto include = [&](std::string_view name, std::string&) { return name == "Dot" ? &dot : nullptr; };
  ASSERT_TRUE(Parse(R"({"Shapes": [{"Type": "Include", "Icon": "Dot", "Offset": [100, 50], "Scale": 0.5}]})", badge,
                    error, include))
      << error;
  ASSERT_EQ(badge.Shapes.size(), 1u);
  EXPECT_FLOAT_EQ(badge.Shapes[0].Center.x, 105);
  EXPECT_FLOAT_EQ(badge.Shapes[0].Center.y, 55);
  EXPECT_FLOAT_EQ(badge.Shapes[0].Radius, 5);
  EXPECT_FLOAT_EQ(badge.Shapes[0].Stroke_Width, 1);
}

}  // namespace
