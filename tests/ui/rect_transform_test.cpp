/*
 * Checks how a canvas turns a screen size into a scale, and how elements turn anchors, pivot, size
 * and scale into screen pixels. The scale tests use a bare canvas and compare one number a case.
 * The rect tests build elements under the fixture's canvas, set the pointer system's screen size
 * and read the screen rectangle back, so the scale found in the first half multiplies each length
 * in the second. Y grows upwards throughout: an anchor of 1 is the top edge.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/ui/landscape_placement.h"
#include "ui_scene.h"

namespace {

using Engine::Rect;
using Engine::Vector2;
using Ui_Test::Ui_Scene;

// The expected numbers are rounded to two decimals, hence the tolerance of 0.02 pixels. `what`
// names the case in a failure, since many cases share these four checks.
void Expect_Rect_Near(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_NEAR(actual.Min.x, expected.Min.x, 0.02f) << what;
  EXPECT_NEAR(actual.Min.y, expected.Min.y, 0.02f) << what;
  EXPECT_NEAR(actual.Max.x, expected.Max.x, 0.02f) << what;
  EXPECT_NEAR(actual.Max.y, expected.Max.y, 0.02f) << what;
}

// The scale is (width / 1080)^(1 - match) × (height / 1920)^match. For 1440×1920 the ratios are
// 1.33333 and 1: match 0 takes the first, match 1 the second, and 0.5 gives √1.33333 = 1.1547. A
// plain average would give 1.16667 and fail.
TEST(Canvas_Scale, Blends_Width_And_Height_Ratios_In_Log_Space) {
  struct Case {
    Vector2 Screen;
    float Match, Expected;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1},
      {{2160, 3840}, 0.3f, 2},
      {{1440, 1920}, 0, 1.33333f},
      {{1440, 1920}, 1, 1},
      {{1440, 1920}, 0.5f, 1.1547f},
      {{1080, 2340}, 0.5f, 1.10397f},
      {{0, 1920}, 0.5f, 1} /* a window being made */,
  };
  // No world is needed: the scale comes from the canvas's own fields and the screen size passed
  // in. The same canvas serves every case, so each one sets its match first.
  Engine::Canvas canvas;
  for (const Case& c : cases) {
    canvas.Match_Width_Or_Height = c.Match;
    EXPECT_NEAR(canvas.Scale_Factor(c.Screen), c.Expected, 1e-4f) << c.Screen.x << "x" << c.Screen.y << " " << c.Match;
  }
}

TEST(Canvas_Scale, Fitting_The_Reference_Keeps_The_Whole_Design_On_Any_Screen) {
  struct Case {
    Vector2 Screen;
    float Expected;
  };
  // Each result is the smaller of width / 1080 and height / 1920. For 360×800 these are 0.33333
  // and 0.41667, so the width decides; for 1280×720 they are 1.18519 and 0.375, so the height
  // does.
  const Case cases[] = {
      {{540, 960}, 0.5f},      // the designed shape: as before
      {{360, 800}, 0.33333f},  // a narrow phone: the width decides
      {{1280, 720}, 0.375f},   // a landscape window: the height decides
      {{2560, 1440}, 0.75f},   // the same, larger
      {{0, 720}, 1},           // a window being made
  };
  Engine::Canvas canvas;
  // Takes the smaller ratio in place of the blend. An even blend on 1280×720 would give 0.66667
  // and make the design 1280 pixels tall on a screen of 720.
  canvas.Fit_Reference = true;
  for (const Case& c : cases) {
    float scale = canvas.Scale_Factor(c.Screen);
    EXPECT_NEAR(scale, c.Expected, 1e-4f) << c.Screen.x << "x" << c.Screen.y;
    // A screen without width gets the fallback scale of 1, at which 1080 units cannot fit into 0
    // pixels, so that case skips the fit checks.
    if (c.Screen.x > 0) {
      EXPECT_LE(1080 * scale, c.Screen.x + 0.01f) << "the design's width fits";
      EXPECT_LE(1920 * scale, c.Screen.y + 0.01f) << "the design's height fits";
    }
  }
}

// A landscape design of 1920×1080 fits a screen wider than tall by the shorter side
// (the width only when the screen is narrower than 16:9); portrait screens, and the
// exact square, keep the portrait design.
TEST(Canvas_Scale, A_Landscape_Design_Fits_Screens_Wider_Than_Tall) {
  struct Case {
    Vector2 Screen;
    float Expected;
  };
  // For 2560×1080 the ratios to 1920×1080 are 1.33333 and 1, and the smaller wins; for 1024×768
  // they are 0.53333 and 0.71111.
  const Case cases[] = {
      {{1280, 720}, 0.66667f},   // 16:9: the height decides
      {{2560, 1080}, 1},         // 21:9: the same
      {{1024, 768}, 0.53333f},   // 4:3: the width decides
      {{1080, 1920}, 1},         // portrait: the portrait design
      {{1000, 1000}, 0.52083f},  // square: not landscape
  };
  Engine::Canvas canvas;
  canvas.Fit_Reference = true;
  canvas.Landscape_Reference = {1920, 1080};
  for (const Case& c : cases)
    EXPECT_NEAR(canvas.Scale_Factor(c.Screen), c.Expected, 1e-4f) << c.Screen.x << "x" << c.Screen.y;
}

// The placement follows the screen's shape in the frame the screen changes, both ways,
// and gives the element back its own placement.
TEST_F(Ui_Scene, A_Landscape_Placement_Follows_The_Screen_Shape_In_The_Same_Frame) {
  Engine::Scene_Object& bar = Box("Bar", Canvas_Object, 40, 100, 600, 200);
  auto& landscape = Add<Engine::Landscape_Placement>(bar);
  // Anchor and pivot both sit in the bottom-right corner, so the position is measured from there
  // to the box's own corner: right edge 1920 - 40 = 1880, left edge 1880 - 300 = 1580, bottom 40,
  // top 140.
  landscape.Anchor_Min = landscape.Anchor_Max = landscape.Pivot = {1, 0};
  landscape.Anchored_Position = {-40, 40};
  landscape.Size_Delta = {300, 100};
  const Rect portrait{{40, 100}, {640, 300}};  // 1080×1920: one pixel per unit
  World.Step_Frame(1.0f / 60);
  Expect_Rect_Near(bar.Get_Component<Engine::Rect_Transform>()->Screen_Rect(), portrait, "portrait");

  World.Pointers().Set_Screen_Size({1920, 1080});  // the reference: one pixel per unit again
  Canvas->Landscape_Reference = {1920, 1080};
  // One step is all the placement gets, so a switch that came a frame late would still show the
  // portrait rectangle here.
  World.Step_Frame(1.0f / 60);
  Expect_Rect_Near(bar.Get_Component<Engine::Rect_Transform>()->Screen_Rect(), {{1580, 40}, {1880, 140}}, "landscape");

  World.Pointers().Set_Screen_Size({1080, 1920});
  World.Step_Frame(1.0f / 60);
  Expect_Rect_Near(bar.Get_Component<Engine::Rect_Transform>()->Screen_Rect(), portrait, "portrait again");
}

// The pivot point is the spot between the anchors at the pivot's fraction, plus the position; the
// size is the anchors' span plus the size delta, and it spreads around the pivot after scaling.
// For the off-centre pivot: x = 540, width 400, a quarter of it to the left, so 440 to 840. On the
// tall screen that quarter is 100 × 1.10397 pixels, so the left edge is 429.6.
TEST_F(Ui_Scene, Rects_Follow_Anchors_Pivot_Size_And_Scale_At_Two_Screen_Sizes) {
  struct Case {
    const char* Name;
    Vector2 Anchor_Min, Anchor_Max, Pivot, Position, Size_Delta, Scale;
    Rect Portrait;  // 1080×1920, one pixel per unit
    Rect Tall;      // 1080×2340, 1.10397 pixels per unit, 978.29×2119.62 units
  };
  // One case a row:
  // clang-format off
  const Case cases[] = {
      {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1},
       {{490, 935}, {590, 985}}, {{484.8f, 1142.4f}, {595.2f, 1197.6f}}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {1, 1},
       {{10, 20}, {110, 70}}, {{11.04f, 22.08f}, {121.44f, 77.28f}}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {1, 1},
       {{10, 20}, {1070, 1900}}, {{11.04f, 22.08f}, {1068.96f, 2317.92f}}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1, 1},
       {{870, 1810}, {1070, 1910}}, {{848.17f, 2218.56f}, {1068.96f, 2328.96f}}},
      {"bar across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {1, 1},
       {{0, 1770}, {1080, 1920}}, {{0, 2174.4f}, {1080, 2340}}},
      {"scaled about its pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {2, 0.5f},
       {{540, 960}, {740, 1010}}, {{540, 1170}, {760.79f, 1225.2f}}},
      {"off-centre pivot", {0.5f, 0}, {0.5f, 0}, {0.25f, 0}, {0, 100}, {400, 80}, {1, 1},
       {{440, 100}, {840, 180}}, {{429.6f, 110.4f}, {871.19f, 198.71f}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    Engine::Scene_Object& o = World.Create_Object(c.Name, &Canvas_Object);
    auto& rect = Add<Engine::Rect_Transform>(o);
    rect.Anchor_Min = c.Anchor_Min;
    rect.Anchor_Max = c.Anchor_Max;
    rect.Pivot = c.Pivot;
    rect.Anchored_Position = c.Position;
    rect.Size_Delta = c.Size_Delta;
    o.Transform().Set_Local_Scale({c.Scale.x, c.Scale.y, 1});
    // The rectangle is read right after each size change with no frame between, so it must be
    // worked out from the current screen size and not from a stored layout.
    World.Pointers().Set_Screen_Size({1080, 1920});
    Expect_Rect_Near(rect.Screen_Rect(), c.Portrait, c.Name);
    World.Pointers().Set_Screen_Size({1080, 2340});
    Expect_Rect_Near(rect.Screen_Rect(), c.Tall, c.Name);
  }
}

TEST_F(Ui_Scene, Parent_Scale_Carries_To_Children_And_Plain_Objects_Pass_The_Rect_Through) {
  Engine::Scene_Object& panel = World.Create_Object("Panel", &Canvas_Object);
  auto& panel_rect = Add<Engine::Rect_Transform>(panel);
  panel_rect.Anchor_Min = {0, 0};
  panel_rect.Anchor_Max = {1, 1};
  // The panel is 1080 - 200 = 880 by 1920 - 200 = 1720 units. Halved about its centre (540, 960)
  // it covers 440×860 pixels, from (320, 530) to (760, 1390).
  panel_rect.Size_Delta = {-200, -200};
  panel.Transform().Set_Local_Scale({0.5f, 0.5f, 1});
  Engine::Scene_Object& corner = World.Create_Object("Corner", &panel);
  auto& corner_rect = Add<Engine::Rect_Transform>(corner);
  // The size is left at its default of 100×100 units, which the panel's scale turns into 50×50
  // pixels.
  corner_rect.Anchor_Min = corner_rect.Anchor_Max = corner_rect.Pivot = {0, 1};
  Engine::Scene_Object& plain = World.Create_Object("Plain", &panel);
  Engine::Scene_Object& inside = Box("Inside", plain, 0, 0, 100, 100);

  Expect_Rect_Near(panel_rect.Screen_Rect(), {{320, 530}, {760, 1390}}, "panel, scaled about its centre");
  Expect_Rect_Near(corner_rect.Screen_Rect(), {{320, 1340}, {370, 1390}}, "child at the panel's top-left");
  Expect_Rect_Near(inside.Get_Component<Engine::Rect_Transform>()->Screen_Rect(), {{320, 530}, {370, 580}},
                   "grandchild through an object without a rect");
  // The object without a rect hands on its parent's frame unchanged, so the two rectangles must be
  // exactly equal, not merely near.
  EXPECT_EQ(Engine::Ui_Frame::Of(plain, {1080, 1920}).Screen_Rect(), panel_rect.Screen_Rect());
}

}  // namespace
