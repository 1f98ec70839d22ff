/*
 * Checks how pointer input finds a UI element and which handlers then hear of it. The hit-test
 * scene lays out overlapping boxes and asks World.Pointers() what lies under a point. The delivery
 * scenes attach Probe components that write to a shared Journal, send phases through Pointer or
 * Press, and compare the whole journal, so a missing, extra or misplaced event fails the test.
 * Interruption_Scene adds a card on a higher canvas that takes a held pointer away until the card
 * closes, and Button_Scene records the clicks that a button passes to its two listener lists.
 */
#include "engine/ui/pointer_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/text.h"
#include "ui_scene.h"

namespace {

using Engine::e_Pointer_Phase;
using Engine::Pointer_Event;
using Engine::Scene_Object;
using Engine::Vector2;
using Ui_Test::Ui_Scene;

// Writes every pointer event it receives into a shared journal, with its name.
class Probe : public Engine::Component,
              public Engine::Pointer_Down_Handler,
              public Engine::Pointer_Up_Handler,
              public Engine::Drag_Handler,
              public Engine::Click_Handler {
 public:
  explicit Probe(std::vector<std::string>& journal) : Journal_(journal) {}
  void On_Pointer_Down(const Pointer_Event&) override { Journal_.push_back(Name() + " down"); }
  void On_Pointer_Up(const Pointer_Event&) override { Journal_.push_back(Name() + " up"); }
  void On_Drag(const Pointer_Event& e) override {
    // Only the x part is journaled, cut to a whole number; movement along y does not show.
    Journal_.push_back(Name() + " drag " + std::to_string(int(e.Delta.x)));
  }
  void On_Pointer_Click(const Pointer_Event&) override { Journal_.push_back(Name() + " click"); }

 private:
  std::vector<std::string>& Journal_;
};

// ---------------------------------------------------------------------------------
// Hit-testing
// ---------------------------------------------------------------------------------
class Hit_Test_Scene : public Ui_Scene {
 protected:
  Scene_Object* Hit(Vector2 at) { return World.Pointers().Hit_Test(at); }

  // The boxes are created in this order, which is also their drawing order: Back, then A over 100
  // to 500, then B over 300 to 700. (350, 350) lies in all three and so goes to B.
  Scene_Object& Back = Image_Box("Back", Canvas_Object, 0, 0, 1080, 1920);
  Scene_Object& A = Image_Box("A", Canvas_Object, 100, 100, 400, 400);
  Scene_Object& B = Image_Box("B", Canvas_Object, 300, 300, 400, 400);
};

TEST_F(Hit_Test_Scene, Picks_The_Element_Drawn_Last_Under_The_Point) {
  EXPECT_EQ(Hit({350, 350}), &B);
  EXPECT_EQ(Hit({150, 150}), &A);
  EXPECT_EQ(Hit({500, 500}), &B) << "edges count";
  EXPECT_EQ(Hit({900, 1800}), &Back);
  EXPECT_EQ(Hit({-1, 10}), nullptr);
}

// Several points from one walk: each gets what a hit test of its own finds, a cover of
// a higher order among them.
TEST_F(Hit_Test_Scene, Answers_Several_Points_As_One_At_A_Time) {
  Scene_Object& overlay = World.Create_Object("Overlay");
  Add<Engine::Canvas>(overlay).Sort_Order = 5;
  // The badge covers 140 to 160, so of the two points that lie in A but not in B it takes (150,
  // 150) and leaves (120, 120).
  Image_Box("Badge", overlay, 140, 140, 20, 20);
  const std::vector<Vector2> points{{350, 350}, {150, 150}, {120, 120}, {500, 500}, {900, 1800}, {-1, 10}};
  // Filled with &Back so that the miss at (-1, 10) has to be written as null and not merely left
  // alone.
  std::vector<Scene_Object*> hits(points.size(), &Back);
  World.Pointers().Hit_Test(points, hits);
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(hits[i], Hit(points[i])) << i;
  // The comparison with single hit tests would not notice both being wrong alike; this pins one
  // answer down.
  EXPECT_EQ(hits[1], overlay.Find("Badge"));
}

TEST_F(Hit_Test_Scene, Skips_What_Does_Not_Catch_The_Pointer) {
  auto& label = Add<Engine::Text>(Box("Label", Canvas_Object, 0, 0, 1080, 1920));
  EXPECT_EQ(Hit({350, 350}), &B) << "texts let the pointer through by default";
  label.Raycast_Target = true;
  EXPECT_EQ(Hit({350, 350}), &label.Object());
  label.Raycast_Target = false;

  B.Get_Component<Engine::Image>()->Raycast_Target = false;
  EXPECT_EQ(Hit({350, 350}), &A);
  B.Get_Component<Engine::Image>()->Raycast_Target = true;

  A.Set_Active(false);
  EXPECT_EQ(Hit({150, 150}), &Back);
  A.Set_Active(true);
  A.Get_Component<Engine::Image>()->Set_Enabled(false);
  EXPECT_EQ(Hit({150, 150}), &Back);
  A.Get_Component<Engine::Image>()->Set_Enabled(true);

  Scene_Object& loose = World.Create_Object("Not_Under_A_Canvas");
  Add<Engine::Image>(loose);
  EXPECT_EQ(Hit({150, 150}), &A);
}

TEST_F(Hit_Test_Scene, Canvas_Group_That_Does_Not_Block_Lets_The_Pointer_Through) {
  Scene_Object& group = World.Create_Object("Group", &Canvas_Object);
  Scene_Object& top = Image_Box("Top", group, 0, 0, 1080, 1920);
  auto& canvas_group = Add<Engine::Canvas_Group>(group);
  EXPECT_EQ(Hit({350, 350}), &top);
  canvas_group.Blocks_Raycasts = false;
  EXPECT_EQ(Hit({350, 350}), &B);
  // Blocks_Raycasts is still false here, so only the disabling can bring top back.
  canvas_group.Set_Enabled(false);
  EXPECT_EQ(Hit({350, 350}), &top) << "a disabled group has no effect";
}

TEST_F(Hit_Test_Scene, Higher_Sort_Order_Wins_Over_Hierarchy_Order) {
  Scene_Object& overlay = World.Create_Object("Overlay");
  auto& overlay_canvas = Add<Engine::Canvas>(overlay);
  Scene_Object& cover = Image_Box("Cover", overlay, 0, 0, 1080, 1920);
  EXPECT_EQ(Hit({350, 350}), &cover) << "same order: the later canvas";
  overlay_canvas.Sort_Order = -1;
  EXPECT_EQ(Hit({350, 350}), &B);
  // The overlay is still at -1 and wins again, because the orders are compared with each other and
  // not with zero.
  Canvas->Sort_Order = -2;
  EXPECT_EQ(Hit({350, 350}), &cover);
}

// The walk enters only the roots that hold a canvas, wherever below the root it lies,
// and forgets a canvas once it is destroyed, with its object or on its own.
TEST_F(Hit_Test_Scene, A_Canvas_Deep_Under_A_Plain_Root_Is_Found_Until_It_Is_Destroyed) {
  Scene_Object& holder = World.Create_Object("Holder", &World.Create_Object("World_Root"));
  Scene_Object& popup = World.Create_Object("Popup", &holder);
  Add<Engine::Canvas>(popup).Sort_Order = 1;
  Scene_Object& card = Image_Box("Card", popup, 0, 0, 200, 200);
  Scene_Object& other = World.Create_Object("Other");
  auto& other_canvas = Add<Engine::Canvas>(other);
  other_canvas.Sort_Order = 2;
  Scene_Object& badge = Image_Box("Badge", other, 900, 1700, 100, 100);
  EXPECT_EQ(Hit({50, 50}), &card);
  EXPECT_EQ(Hit({950, 1750}), &badge);

  // One canvas goes with its whole object, the other as a component alone, which leaves Other and
  // Badge in place. The frame step lets both removals take effect; card must not be used after it.
  World.Destroy(popup);
  World.Destroy(other_canvas);
  World.Step_Frame(1.0f / 60);
  EXPECT_EQ(Hit({50, 50}), &Back) << "the card went with its canvas";
  EXPECT_EQ(Hit({950, 1750}), &Back) << "without its canvas the badge is not drawn";
}

// ---------------------------------------------------------------------------------
// Delivery
// ---------------------------------------------------------------------------------
class Delivery_Scene : public Ui_Scene {
 protected:
  // Icon gets no probe, so a press on it has to pass up to Panel. It lies 50 inside Panel, at 150
  // to 250 on the canvas, which puts the tests' (200, 200) on it.
  Delivery_Scene() {
    Back.Add_Component<Probe>(Journal);
    Panel.Add_Component<Probe>(Journal);
  }

  std::vector<std::string> Journal;
  Scene_Object& Back = Image_Box("Back", Canvas_Object, 0, 0, 1080, 1920);
  Scene_Object& Panel = Image_Box("Panel", Canvas_Object, 100, 100, 400, 400);
  Scene_Object& Icon = Image_Box("Icon", Panel, 50, 50, 100, 100);  // no handler of its own
};

TEST_F(Delivery_Scene, Element_That_Took_The_Down_Keeps_The_Pointer) {
  Press({200, 200}, {900, 1500});
  EXPECT_EQ(Journal, (std::vector<std::string>{"Panel down", "Panel drag 700", "Panel up"}))
      << "the icon's press bubbles to the panel, which keeps the drag and the up outside it";
  Journal.clear();
  // The release at (450, 450) is on the panel but off the icon. It still clicks, because what
  // counts is the handler that took the down, not the element first hit.
  Press({200, 200}, {450, 450});
  EXPECT_EQ(Journal, (std::vector<std::string>{"Panel down", "Panel drag 250", "Panel up", "Panel click"}));
  Journal.clear();
  Press({900, 1500}, {200, 200});
  EXPECT_EQ(Journal, (std::vector<std::string>{"Back down", "Back drag -700", "Back up"}))
      << "no click: it went down elsewhere";
}

TEST_F(Delivery_Scene, Nothing_Hit_Means_Nothing_Receives) {
  Back.Set_Active(false);
  // The release is over Panel, which has a probe, yet it stays silent because the pointer did not
  // go down on anything.
  Press({900, 1500}, {200, 200});
  EXPECT_TRUE(Journal.empty());
  EXPECT_EQ(World.Pointers().Pressed_Element(), nullptr);
}

TEST_F(Delivery_Scene, Down_While_Held_Releases_The_Held_Pointer_First) {
  Pointer(e_Pointer_Phase::Down, {200, 200});
  EXPECT_EQ(World.Pointers().Pressed_Element(), &Icon);
  // No Up came for the first press, so the panel gets one now, without a click, before Back gets
  // its down.
  Pointer(e_Pointer_Phase::Down, {900, 1500});
  Pointer(e_Pointer_Phase::Up, {900, 1500});
  EXPECT_EQ(Journal, (std::vector<std::string>{"Panel down", "Panel up", "Back down", "Back up", "Back click"}));
}

TEST_F(Delivery_Scene, Handler_Destroyed_While_Held_Receives_Nothing_More) {
  Pointer(e_Pointer_Phase::Down, {200, 200});
  World.Destroy(Panel);
  World.Step_Frame(1.0f / 60);
  // Back lies under this point and has a probe, yet it hears nothing: a pointer whose handler is
  // gone is not handed to another element.
  Pointer(e_Pointer_Phase::Drag, {210, 200}, {10, 0});
  Pointer(e_Pointer_Phase::Up, {210, 200});
  EXPECT_EQ(Journal, (std::vector<std::string>{"Panel down"}));
}

// A card over the game on a canvas of a higher order, as the services' cards are.
class Interruption_Scene : public Delivery_Scene {
 protected:
  // On a root of its own, or below `parent`.
  void Show_Card(Scene_Object* parent = nullptr) {
    Card_Canvas = &World.Create_Object("Card_Canvas", parent);
    Add<Engine::Canvas>(*Card_Canvas).Sort_Order = 10;
    Image_Box("Card", *Card_Canvas, 0, 0, 1080, 1920).Add_Component<Probe>(Journal);
    // A held pointer is taken away by the end of this frame step: the tests find Back's up in the
    // journal with no pointer event sent after the card appears.
    World.Step_Frame(1.0f / 60);
  }
  void Close_Card() {
    World.Destroy(*Card_Canvas);
    World.Step_Frame(1.0f / 60);
    World.Step_Frame(1.0f / 60);
  }
  using Journal_Lines = std::vector<std::string>;

  Scene_Object* Card_Canvas = nullptr;
};

TEST_F(Interruption_Scene, A_Held_Drag_Ends_Under_A_Card_And_Resumes_Where_The_Pointer_Is_When_It_Goes) {
  Pointer(e_Pointer_Phase::Down, {900, 1500});
  Pointer(e_Pointer_Phase::Drag, {910, 1500}, {10, 0});
  Show_Card();
  EXPECT_EQ(Journal, (Journal_Lines{"Back down", "Back drag 10", "Back up"})) << "no click on the way out";
  Journal.clear();
  Pointer(e_Pointer_Phase::Drag, {930, 1500}, {20, 0});
  EXPECT_TRUE(Journal.empty()) << "the covered pointer's drags reach nobody";
  Close_Card();
  // The 20 moved under the card is not made up for: the first drag after it closes reports 5, not
  // 25. Back has been given a new down by then, so the release completes a press and clicks.
  Pointer(e_Pointer_Phase::Drag, {935, 1500}, {5, 0});
  Pointer(e_Pointer_Phase::Up, {935, 1500});
  EXPECT_EQ(Journal, (Journal_Lines{"Back down", "Back drag 5", "Back up", "Back click"}));
}

TEST_F(Interruption_Scene, Taps_During_A_Card_Belong_To_The_Card_And_A_Release_Under_It_Ends_The_Drag) {
  Pointer(e_Pointer_Phase::Down, {900, 1500});
  Show_Card();
  Journal.clear();
  // This down arrives while the press on Back is still unreleased. Its up ends the hold
  // altogether, so closing the card gives Back no new down.
  Pointer(e_Pointer_Phase::Down, {500, 500});
  Pointer(e_Pointer_Phase::Up, {500, 500});
  EXPECT_EQ(Journal, (Journal_Lines{"Card down", "Card up", "Card click"}));
  Journal.clear();
  Close_Card();
  EXPECT_TRUE(Journal.empty()) << "nothing is held any more";

  Pointer(e_Pointer_Phase::Down, {900, 1500});
  Show_Card();
  // This time the release belongs to the press that began on Back before the card came, and it
  // ends the hold as well.
  Pointer(e_Pointer_Phase::Up, {900, 1500});
  Journal.clear();
  Close_Card();
  EXPECT_TRUE(Journal.empty()) << "released under the card: nothing resumes";
}

// The game's popups come up inside the screen's own tree, on a canvas of their own.
TEST_F(Interruption_Scene, A_Card_Deep_In_The_Held_Element_s_Tree_Takes_The_Drag_Too) {
  Pointer(e_Pointer_Phase::Down, {900, 1500});
  // The card hangs below the same Canvas_Object as Back, yet its own canvas makes it an
  // interruption; in the next test a box without a canvas of its own is none.
  Show_Card(&World.Create_Object("Popups", &World.Create_Object("Screen", &Canvas_Object)));
  EXPECT_EQ(Journal, (Journal_Lines{"Back down", "Back up"}));
  Journal.clear();
  Close_Card();
  Pointer(e_Pointer_Phase::Drag, {905, 1500}, {5, 0});
  EXPECT_EQ(Journal, (Journal_Lines{"Back down", "Back drag 5"}));
}

TEST_F(Interruption_Scene, Popups_On_The_Same_Canvas_Do_Not_Take_The_Drag) {
  Pointer(e_Pointer_Phase::Down, {900, 1500});
  Image_Box("Popup", Canvas_Object, 0, 0, 1080, 1920);
  Pointer(e_Pointer_Phase::Drag, {910, 1500}, {10, 0});
  EXPECT_EQ(Journal, (Journal_Lines{"Back down", "Back drag 10"}));
}

// ---------------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------------
class Button_Scene : public Ui_Scene {
 protected:
  Button_Scene() {
    // Both lists write to one record. On_Click is expected to run before Click_Listeners, so one
    // click adds "authored" and then "code".
    Button.On_Click.push_back(Engine::Callback<>::From_Function([this] { Clicks.push_back("authored"); }));
    Engine::Add_Listener(Button.Click_Listeners,
                         Engine::Callback<>::From_Function([this] { Clicks.push_back("code"); }));
  }

  std::vector<std::string> Clicks;
  Scene_Object& Group = World.Create_Object("Group", &Canvas_Object);
  Scene_Object& Other = Image_Box("Other", Group, 600, 100, 200, 100);
  Scene_Object& Button_Object = Image_Box("Button", Group, 100, 100, 200, 100);
  Engine::Button& Button = Add<Engine::Button>(Button_Object);
};

TEST_F(Button_Scene, Clicks_Only_When_Released_Over_It_While_Interactable) {
  struct Case {
    const char* Name;
    Vector2 Down, Up;
    bool Interactable, Group_Interactable;
    bool Clicks;
  };
  const Case cases[] = {
      {"down and up over it", {150, 150}, {250, 180}, true, true, true},
      {"slid off before the up", {150, 150}, {650, 150}, true, true, false},
      {"went down elsewhere", {650, 150}, {150, 150}, true, true, false},
      {"not interactable", {150, 150}, {150, 150}, false, true, false},
      {"its group is not interactable", {150, 150}, {150, 150}, true, false, false},
  };
  auto& group = Add<Engine::Canvas_Group>(Group);
  for (const Case& c : cases) {
    Clicks.clear();
    // Both flags are set in each round, since the cases share one scene and a false would carry
    // over to the next.
    Button.Interactable = c.Interactable;
    group.Interactable = c.Group_Interactable;
    Press(c.Down, c.Up);
    std::vector<std::string> expected;
    if (c.Clicks) expected = {"authored", "code"};
    EXPECT_EQ(Clicks, expected) << c.Name;
  }
}

TEST_F(Button_Scene, Scripted_Click_Respects_Interactable) {
  Button.Click();
  EXPECT_EQ(Clicks.size(), 2u);
  Button.Interactable = false;
  Button.Click();
  // Interactable goes back to true while the object is inactive, so in the last call only the
  // inactivity can hold the click back.
  Button_Object.Set_Active(false);
  Button.Interactable = true;
  Button.Click();
  EXPECT_EQ(Clicks.size(), 2u) << "neither a non-interactable nor an inactive button clicks";
}

TEST_F(Button_Scene, Press_Punches_The_Scale_And_Returns_It) {
  Pointer(e_Pointer_Phase::Down, {150, 150});
  EXPECT_LT(Button_Object.Transform().Local_Scale().x, 1);
  Pointer(e_Pointer_Phase::Down, {150, 150});  // a second press restarts the punch
  // 15 frames are 0.25 s. A restart that took the shrunken scale for its rest value would settle
  // below one here.
  for (int i = 0; i < 15; ++i) World.Step_Frame(1.0f / 60);
  EXPECT_EQ(Button_Object.Transform().Local_Scale(), Engine::Vector3::One());
  Pointer(e_Pointer_Phase::Down, {150, 150});
  // The button is hidden in mid-punch and no frame is stepped afterwards, so the hiding itself has
  // to restore the scale.
  Button_Object.Set_Active(false);
  EXPECT_EQ(Button_Object.Transform().Local_Scale(), Engine::Vector3::One()) << "hiding settles it at once";
}

}  // namespace
