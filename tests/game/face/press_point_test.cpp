/*
 * Checks which screen point is offered for pressing a button: its middle when in sight, another
 * point when something lies over the middle, and none when it is fully covered or hidden.
 */
#include "game/face/press_point.h"

#include <gtest/gtest.h>

#include "ui/ui_scene.h"

namespace {

using Engine::Vector2;

// A 200×100 button at (100, 100) on a full-screen canvas.
class Press_Point_Test : public Ui_Test::Ui_Scene {
 protected:
  Engine::Scene_Object& Button = Image_Box("Button", Canvas_Object, 100, 100, 200, 100);
  Engine::Scene_Object& Label = Image_Box("Label", Button, 0, 0, 200, 100);  // what the button holds
};

TEST_F(Press_Point_Test, Presses_The_Middle_Of_A_Button_In_Sight) {
  const std::optional<Vector2> point = Press_Point(Button);
  ASSERT_TRUE(point) << "what it holds counts as the button";
  // The middle is (100 + 200 / 2, 100 + 100 / 2).
  EXPECT_EQ(*point, (Vector2{200, 150}));
}

TEST_F(Press_Point_Test, Presses_Beside_A_Cover_Over_Its_Middle) {
  // Covers x 150 to 250 and y 120 to 180, middle included, leaving a rim of the button free.
  Image_Box("Badge", Canvas_Object, 150, 120, 100, 60);
  const std::optional<Vector2> point = Press_Point(Button);
  ASSERT_TRUE(point);
  EXPECT_EQ(World.Pointers().Hit_Test(*point), &Label);
}

TEST_F(Press_Point_Test, A_Covered_Or_Hidden_Button_Cannot_Be_Pressed) {
  Engine::Scene_Object& cover = Image_Box("Popup", Canvas_Object, 0, 0, 1080, 1920);
  EXPECT_FALSE(Press_Point(Button)) << "covered";
  cover.Set_Active(false);
  EXPECT_TRUE(Press_Point(Button));
  Button.Set_Active(false);
  EXPECT_FALSE(Press_Point(Button)) << "hidden";
}

}  // namespace
