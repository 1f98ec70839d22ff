// The keys' focus: which buttons it visits and in what order, where the arrows take it,
// how a card over the game takes it, and that pressing it is a tap.
#include "engine/ui/ui_focus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_handlers.h"
#include "ui_scene.h"

namespace {

using Engine::e_Focus_Move;
using Engine::Scene_Object;

// The game's touch surface: it takes the pointer's drags.
class Surface : public Engine::Component, public Engine::Drag_Handler {
 public:
  // Left empty because only the presence of a drag handler matters to these tests.
  void On_Drag(const Engine::Pointer_Event&) override {}
};

// Adds a full-screen touch surface to the UI scene, and buttons that log their names when clicked.
// Tests move the focus through `Focus` and compare names, either the focused one or the whole list
// of targets. A press or a back tap shows up in `Clicks` only after a frame has been stepped.
class Focus_Scene : public Ui_Test::Ui_Scene {
 protected:
  // The members below are initialised before this body runs, so the surface object already exists.
  // It is also created before any button, which puts it beneath them.
  Focus_Scene() { Surface_Object.Add_Component<Surface>(); }

  // A button of 150 × 100 at (x, y) whose clicks are written down by name.
  Engine::Button& Button_At(const char* name, Scene_Object& parent, float x, float y) {
    auto& button = Add<Engine::Button>(Image_Box(name, parent, x, y, 150, 100));
    // The callback keeps the `name` pointer, not a copy of the text, so callers must pass a string
    // that outlives the button, such as a literal.
    Engine::Add_Listener(button.Click_Listeners,
                         Engine::Callback<>::From_Function([this, name] { Clicks.emplace_back(name); }));
    return button;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Keeps the order in which the focus visits its targets, so comparing the result checks the
    // order as well as the members.
    for (const Engine::Focus_Target& target : Focus.Targets()) names.push_back(target.Object->Name());
    return names;
  }
  std::string Focused() const {
    const Scene_Object* focused = Focus.Focused();
    return focused ? focused->Name() : "nothing";
  }
  // Shows the focus and moves it on to `name`.
  void Focus_On(const std::string& name) {
    // The first move on a hidden focus merely shows it, so it is spent here and does not count as
    // a step in the loop.
    if (!Focus.Shown()) Focus.Move(e_Focus_Move::Next);
    // Bounded by the number of targets: a name the focus cannot reach ends the loop after one
    // round and fails the check below instead of looping forever.
    for (size_t i = 0; i < Names().size() && Focused() != name; ++i) Focus.Move(e_Focus_Move::Next);
    // A failure here returns from this helper only; the calling test carries on.
    ASSERT_EQ(Focused(), name);
  }
  void Step() { World.Step_Frame(1.0f / 60); }

  // Refers into the base class's world, which is constructed before this member.
  Engine::Ui_Focus& Focus = World.Focus();
  std::vector<std::string> Clicks;
  Scene_Object& Surface_Object = Image_Box("Surface", Canvas_Object, 0, 0, 1080, 1920);
};

// The tops of A, B and C are 1600, 1580 and 1610. Sorting by top alone would start with C;
// grouping them as one row and reading it from the left gives A, B, C. In the lower row E comes
// before D for its smaller x, though it was created later.
TEST_F(Focus_Scene, Reads_Rows_From_The_Top_Each_From_The_Left_And_Tab_Goes_Round) {
  // One row whose tops differ a little (C's is the highest), and a lower row.
  Button_At("C", Canvas_Object, 700, 1510);
  Button_At("A", Canvas_Object, 100, 1500);
  Button_At("B", Canvas_Object, 400, 1480);
  Button_At("D", Canvas_Object, 600, 1000);
  Button_At("E", Canvas_Object, 100, 1000);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "E", "D"}));

  // The focus already has a target while hidden, before any key has been pressed.
  EXPECT_EQ(Focused(), "A") << "first in reading order";
  Focus.Move(e_Focus_Move::Next);
  EXPECT_TRUE(Focus.Shown());
  EXPECT_EQ(Focused(), "A") << "the key that shows the focus does nothing else";
  std::vector<std::string> visited;
  for (int i = 0; i < 5; ++i) {
    Focus.Move(e_Focus_Move::Next);
    visited.push_back(Focused());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"B", "C", "E", "D", "A"})) << "round, back to the first";
  Focus.Move(e_Focus_Move::Previous);
  EXPECT_EQ(Focused(), "D");

  // Hiding drops the drawn rectangle but keeps the target, so the next move shows D again instead
  // of going on to E.
  Focus.Hide();
  EXPECT_FALSE(Focus.Shown());
  EXPECT_EQ(Focus.Shown_Rect(), std::nullopt) << "nothing to draw";
  Focus.Move(e_Focus_Move::Previous);
  EXPECT_EQ(Focused(), "D") << "shown again where it was";
}

// `Name` becomes part of the test's name, so it must be unique in the list and hold just letters,
// digits and underscores.
struct Arrow_Case {
  const char* Name;
  const char* From;
  e_Focus_Move Move;
  const char* To;
};

// The sketch gives the rough layout. E stands 100 units higher than D, and F lies midway between
// them in x, so the cases can tell a straight move from a merely close one.
class Focus_Arrows : public Focus_Scene, public testing::WithParamInterface<Arrow_Case> {
 protected:
  //   A   B   C
  //   D     E
  //     F
  Focus_Arrows() {
    Button_At("A", Canvas_Object, 100, 1500);
    Button_At("B", Canvas_Object, 450, 1500);
    Button_At("C", Canvas_Object, 800, 1500);
    Button_At("D", Canvas_Object, 100, 1000);
    Button_At("E", Canvas_Object, 700, 1100);
    Button_At("F", Canvas_Object, 400, 400);
  }
};

// Distance alone does not decide. From E at centre (775, 1150), going down, D is nearer in a
// straight line, about 608 units against 762 for F, but it lies 600 to the side and only 100
// below, so F wins. From F, going up, D and E are equally far to the side, and D's lower row
// decides. With nothing that way the focus stays; arrows do not wrap as Next does.
TEST_P(Focus_Arrows, Go_To_The_Nearest_Button_That_Way) {
  Focus_On(GetParam().From);
  Focus.Move(GetParam().Move);
  EXPECT_EQ(Focused(), GetParam().To);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, Focus_Arrows,
    testing::Values(Arrow_Case{"Right_Takes_The_Next_Not_The_Far_One", "A", e_Focus_Move::Right, "B"},
                    Arrow_Case{"Left_Along_The_Row", "C", e_Focus_Move::Left, "B"},
                    Arrow_Case{"Down_Under_It", "C", e_Focus_Move::Down, "E"},
                    Arrow_Case{"Up_To_The_Nearer_Row", "F", e_Focus_Move::Up, "D"},
                    Arrow_Case{"Right_Across_The_Gap", "D", e_Focus_Move::Right, "E"},
                    Arrow_Case{"Down_Straight_Rather_Than_Barely_Below", "E", e_Focus_Move::Down, "F"},
                    Arrow_Case{"Up_With_Nothing_Above_Stays", "A", e_Focus_Move::Up, "A"},
                    Arrow_Case{"Down_With_Nothing_Below_Stays", "F", e_Focus_Move::Down, "F"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct Skip_Case {
  const char* Name;
  // Run on B while it holds the focus; each case takes away its ability to receive a tap in a
  // different way.
  std::function<void(Engine::Button& button)> Disable;
};

class Focus_Skips : public Focus_Scene, public testing::WithParamInterface<Skip_Case> {};

// No frame is stepped after the change, so the list of targets must reflect it at once. The final
// move from A to C shows that the arrows pass over B too, although it would be the nearest.
TEST_P(Focus_Skips, A_Button_That_Cannot_Take_A_Tap) {
  Button_At("A", Canvas_Object, 100, 1500);
  Engine::Button& b = Button_At("B", Canvas_Object, 400, 1500);
  Button_At("C", Canvas_Object, 700, 1500);
  Focus_On("B");
  GetParam().Disable(b);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(Focused(), "A") << "the focus falls to the first";
  Focus.Move(e_Focus_Move::Right);
  EXPECT_EQ(Focused(), "C");
}

INSTANTIATE_TEST_SUITE_P(
    States, Focus_Skips,
    testing::Values(
        Skip_Case{"Hidden", [](Engine::Button& b) { b.Object().Set_Active(false); }},
        Skip_Case{"Not_Interactable", [](Engine::Button& b) { b.Interactable = false; }},
        Skip_Case{"Button_Switched_Off", [](Engine::Button& b) { b.Set_Enabled(false); }},
        Skip_Case{"Group_Not_Interactable",
                  [](Engine::Button& b) { b.Object().Add_Component<Engine::Canvas_Group>().Interactable = false; }},
        Skip_Case{"Group_Lets_The_Pointer_Through",
                  [](Engine::Button& b) { b.Object().Add_Component<Engine::Canvas_Group>().Blocks_Raycasts = false; }},
        Skip_Case{"Covered_By_A_Picture_Drawn_Over_It",
                  [](Engine::Button& b) {
                    // Created after the button under the same parent, so it is drawn over it.
                    Scene_Object& cover = b.World().Create_Object("Cover", b.Object().Parent());
                    auto& rect = cover.Add_Component<Engine::Rect_Transform>();
                    rect.Anchor_Min = rect.Anchor_Max = rect.Pivot = {0, 0};
                    // Covers x 420 to 520 and y 1510 to 1590 of a button spanning 400 to 550 and
                    // 1500 to 1600. The button's centre (475, 1550) is hidden while a margin stays
                    // free on every side, so partial cover is enough to rule it out.
                    rect.Anchored_Position = {420, 1510};
                    rect.Size_Delta = {100, 80};
                    cover.Add_Component<Engine::Image>();
                  }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Focus_Scene, A_Card_Over_The_Game_Takes_The_Focus_And_Hands_It_Back) {
  Button_At("Game_A", Canvas_Object, 100, 1500);
  Button_At("Game_B", Canvas_Object, 400, 1500);
  Focus_On("Game_B");
  EXPECT_FALSE(Focus.Game_Covered()) << "a tap beside the buttons reaches the touch surface";

  Scene_Object& card = World.Create_Object("Card");
  // The card is a root object with its own canvas, and the higher sort order puts it above the
  // game's canvas.
  Add<Engine::Canvas>(card).Sort_Order = 10;
  // Fills the whole 1080×1920 screen, which takes both the game's buttons and the touch surface
  // out of the pointer's reach.
  Image_Box("Backdrop", card, 0, 0, 1080, 1920);
  Button_At("Keep", card, 300, 900);
  Button_At("Close", card, 600, 900).Back_Button = true;
  EXPECT_EQ(Names(), (std::vector<std::string>{"Keep", "Close"})) << "the game's buttons lie under the backdrop";
  EXPECT_EQ(Focused(), "Keep");
  EXPECT_TRUE(Focus.Game_Covered());

  // Keep has the focus, yet Close gets the tap: back looks for the button marked for it, not the
  // focused one.
  Focus.Back();
  Step();
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Close"})) << "back taps the card's close";
  // The game's own target was remembered while the card was up. Without that the focus would fall
  // to Game_A, the first in reading order.
  card.Set_Active(false);
  EXPECT_EQ(Focused(), "Game_B") << "the card gone, the focus is back where it was";
  EXPECT_FALSE(Focus.Game_Covered());
}

// Other comes first in reading order and so has the focus, but it is not marked as a back button.
// Back also works from a hidden focus, and unlike a press it taps at once as well as showing it.
TEST_F(Focus_Scene, Back_Taps_The_Top_Most_Back_Button_That_Can_Take_A_Tap) {
  Engine::Button& settings = Button_At("Settings", Canvas_Object, 900, 1800);
  settings.Back_Button = true;
  Button_At("Other", Canvas_Object, 100, 1800);
  Focus.Back();
  Step();
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Settings"})) << "nothing over the game: the game's back button";
  EXPECT_TRUE(Focus.Shown());

  Scene_Object& card = World.Create_Object("Card");
  Add<Engine::Canvas>(card).Sort_Order = 10;
  Image_Box("Backdrop", card, 0, 0, 1080, 1920);
  Engine::Button& close = Button_At("Close", card, 600, 900);
  close.Back_Button = true;
  close.Interactable = false;  // a card that may not be closed yet
  // Forgets the Settings click, so that an empty list proves the second back tapped nothing.
  Clicks.clear();
  Focus.Back();
  Step();
  EXPECT_TRUE(Clicks.empty()) << "the settings lie under the card; its close cannot take a tap yet";
  // Nothing else changes between the two tries, so this flag alone decides whether back can close
  // the card.
  close.Interactable = true;
  Focus.Back();
  Step();
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Close"}));
}

TEST_F(Focus_Scene, A_Press_Is_A_Tap_That_Clicks_Once_On_Release) {
  Engine::Button& button = Button_At("Go", Canvas_Object, 100, 1500);
  int clicks_told = 0;
  // A second way to hear clicks, kept on the world and not on the button. It is counted apart from
  // `Clicks` so that a double report on either path would show.
  Engine::Add_Listener(Engine::Button_Clicks::Of(World).Listeners,
                       Engine::Callback<>::From_Function([&] { ++clicks_told; }));

  EXPECT_FALSE(Focus.Press()) << "hidden: the press only shows the focus";
  Step();
  EXPECT_TRUE(Focus.Shown());
  EXPECT_TRUE(Clicks.empty());

  // The focus is visible by now, so the same call starts a real press and returns true.
  ASSERT_TRUE(Focus.Press());
  EXPECT_FALSE(Focus.Press()) << "one press at a time";
  Step();
  Step();
  // Two frames have passed with the press held: the button must look pressed and be shrunk, and
  // still no click may have been sent.
  EXPECT_TRUE(button.Is_Pressed()) << "held down, drawn pressed";
  EXPECT_LT(button.Object().Transform().Local_Scale().x, 1) << "the press punch";
  EXPECT_TRUE(Clicks.empty()) << "a tap clicks when it goes up";
  Focus.Release();
  Step();
  // A release without a press must do nothing; a second click from it would show in both counts
  // below.
  Focus.Release();  // nothing held any more
  Step();
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Go"}));
  EXPECT_EQ(clicks_told, 1) << "the click sound's listeners hear it once";
  EXPECT_FALSE(button.Is_Pressed());
}

}  // namespace
