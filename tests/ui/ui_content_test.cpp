// UI components as content: read by the scene loader, and the canvas group rules.
#include <gtest/gtest.h>

#include <string>

#include "engine/frame/runtime.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "support/temp_content.h"
#include "ui_scene.h"

namespace {

using Engine::Scene_Object;
using Ui_Test::Ui_Scene;

// Counts the clicks routed to it by an authored callback.
class Click_Counter : public Engine::Component {
 public:
  int Clicks = 0;
  void Count() { ++Clicks; }
  // Publishes the method under a name, which is how the scene file's "Operation": "Count" reaches
  // it.
  static void Describe(Engine::Class_Builder<Click_Counter>& c) { c.Operation<&Click_Counter::Count>("Count"); }
};

// Follows one menu from JSON to a click: the loader builds the objects, a few fields are read back
// to prove they arrived, one frame lays the list out, and a tap on the resulting rectangle must
// run the authored callback.
TEST(Ui_Content, Scene_File_Builds_A_Clickable_Menu) {
  // Declared before the world that reads from it, so it is destroyed after the world.
  Kelvar_Test::Temp_Content content;
  // The picture the button names must be an icon of the content folder.
  content.Write("icons/Button_Green.json",
                R"({"Shapes": [{"Type": "Circle", "Center": [64, 64], "Radius": 40, "Fill": "#80FF00"}]})");
  content.Write_Scene("Menu", R"({ "Objects": [ { "Name": "Canvas", "Components": [
      { "Class": "Canvas", "Reference_Resolution": [720, 1280], "Match_Width_Or_Height": 1, "Sort_Order": 3 },
      { "Class": "Click_Counter" } ],
    "Children": [
      { "Name": "List", "Components": [
          { "Class": "Rect_Transform", "Anchor_Min": [0, 0], "Anchor_Max": [1, 1], "Size_Delta": [0, 0] },
          { "Class": "Vertical_Layout_Group", "Spacing": 4, "Child_Alignment": "Upper_Center",
            "Padding": { "Left": 1, "Right": 2, "Top": 3, "Bottom": 4 }, "Control_Child_Width": true },
          { "Class": "Canvas_Group", "Alpha": 0.5, "Blocks_Raycasts": true } ],
        "Children": [
          { "Name": "Play", "Components": [
              { "Class": "Rect_Transform", "Size_Delta": [300, 120] },
              { "Class": "Image", "Sprite": "Button_Green", "Color": "#80FF00", "Fill_Method": "Radial_360",
                "Fill_Amount": 0.25, "Preserve_Aspect": true },
              { "Class": "Button", "On_Click": [ { "Target": "Canvas", "Operation": "Count" } ] } ],
            "Children": [ { "Name": "Label", "Components": [
              { "Class": "Rect_Transform", "Anchor_Min": [0, 0], "Anchor_Max": [1, 1], "Size_Delta": [0, 0] },
              { "Class": "Text", "Text": "<color=#FFD700>Play</color>", "Font_Size": 64, "Alignment": "Middle_Left",
                "Bold": true } ] } ] } ] } ] } ] })");
  // Both class registrations come before the load, because the scene file refers to components by
  // their registered names, the test's own counter included.
  Engine::Runtime world(content.Root());
  Engine::Register_Ui_Classes(world.Classes());
  world.Classes().Add<Click_Counter>("Click_Counter");
  std::string error;
  Engine::Scene* scene = world.Load_Scene("Menu", error);
  // Stops the test on a failed load, before the scene is dereferenced, and prints the loader's
  // message.
  ASSERT_NE(scene, nullptr) << error;

  Scene_Object* play = scene->Find("Canvas/List/Play");
  ASSERT_NE(play, nullptr);
  auto* image = play->Get_Component<Engine::Image>();
  EXPECT_EQ(image->Sprite, "Button_Green");
  EXPECT_EQ(image->Fill_Method, Engine::e_Fill_Method::Radial_360);
  EXPECT_TRUE(image->Preserve_Aspect);
  auto* label = scene->Find("Canvas/List/Play/Label")->Get_Component<Engine::Text>();
  EXPECT_EQ(label->Alignment, Engine::e_Alignment::Middle_Left);
  // The scene file leaves this field out, so this checks the default. The label is stretched over
  // the whole button and must not catch the pointer meant for it.
  EXPECT_FALSE(label->Raycast_Target);
  EXPECT_EQ(scene->Find("Canvas/List")->Get_Component<Engine::Vertical_Layout_Group>()->Padding.Bottom, 4);

  // The 720×1280 design on the default 1080×1920 screen: 1.5 pixels per unit. The list
  // lays the button out across its width less padding, at its top.
  world.Step_Frame(1.0f / 60);
  // The list controls the width, so the authored 300 is replaced by 720 - 1 - 2 = 717 units, or
  // 1075.5 pixels, starting at 1 × 1.5. The height stays 120 units, 180 pixels, and hangs 3 × 1.5
  // = 4.5 pixels below the top. Spacing does not show with a single child.
  Engine::Rect rect = play->Get_Component<Engine::Rect_Transform>()->Screen_Rect();
  EXPECT_NEAR(rect.Min.x, 1.5f, 1e-3f);
  EXPECT_NEAR(rect.Min.y, 1920 - 4.5f - 180, 1e-3f);
  EXPECT_NEAR(rect.Max.x, 1080 - 3, 1e-3f);
  EXPECT_NEAR(rect.Max.y, 1920 - 4.5f, 1e-3f);

  // Down and up are queued together and handled in one frame, so a tap shorter than a frame still
  // counts as a click.
  world.Pointers().Queue({Engine::e_Pointer_Phase::Down, rect.Center(), {}});
  world.Pointers().Queue({Engine::e_Pointer_Phase::Up, rect.Center(), {}});
  world.Step_Frame(1.0f / 60);
  // The click travels from the button through its On_Click entry to the object called Canvas, and
  // exactly one must arrive.
  EXPECT_EQ(scene->Find("Canvas")->Get_Component<Click_Counter>()->Clicks, 1);
}

// The leaf has no group of its own; its effect is gathered from the groups above it. Alphas
// multiply, 0.5 × 0.4 = 0.2, while a single group that is not interactable is enough to switch off
// everything below it.
TEST_F(Ui_Scene, Canvas_Groups_Combine_Down_The_Tree_And_Fade) {
  Scene_Object& outer = World.Create_Object("Outer", &Canvas_Object);
  Scene_Object& inner = World.Create_Object("Inner", &outer);
  Scene_Object& leaf = World.Create_Object("Leaf", &inner);
  auto& outer_group = Add<Engine::Canvas_Group>(outer);
  auto& inner_group = Add<Engine::Canvas_Group>(inner);
  outer_group.Alpha = 0.5f;
  outer_group.Interactable = false;
  inner_group.Alpha = 0.4f;
  Engine::Group_Effect effect = Engine::Group_Effect::At(leaf);
  EXPECT_FLOAT_EQ(effect.Alpha, 0.2f);
  EXPECT_FALSE(effect.Interactable);
  EXPECT_TRUE(effect.Blocks_Raycasts);
  // A disabled group drops out of the combination. The effect read earlier is a snapshot, so it
  // has to be asked for again.
  outer_group.Set_Enabled(false);
  EXPECT_TRUE(Engine::Group_Effect::At(leaf).Interactable);

  World.Tweens().Fade(inner_group, 1, 0.1f);
  // Seven frames of 1/60 s make about 0.117 s, past the fade's 0.1 s; six would end right on the
  // limit, where rounding could decide. The outer group is still disabled, so the inner alpha
  // alone counts and must land on exactly 1.
  for (int i = 0; i < 7; ++i) World.Step_Frame(1.0f / 60);
  EXPECT_EQ(Engine::Group_Effect::At(leaf).Alpha, 1);
}

}  // namespace
