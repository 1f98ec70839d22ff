/*
 * Checks how a layers file becomes a collision matrix and what that matrix does to moving bodies.
 * The fixture builds its world at the first call to Physics() or World(), so a test has to write
 * its file before that. Good files come first, then a table of bad ones that must be rejected,
 * then the game's own content. The last group runs bodies against a fixed object on Alpha, once
 * from a layer that collides with it and once from one that ignores it.
 */
#include <gtest/gtest.h>

#include <string>

#include "physics/physics_scene.h"

namespace {

using namespace Physics_Test;

class Physics_Layers_Test : public Physics_Fixture {};

TEST_F(Physics_Layers_Test, Without_A_File_There_Is_One_Default_Layer_That_Collides_With_Itself) {
  EXPECT_EQ(Physics().Layer_Count(), 1);
  EXPECT_EQ(Physics().Layer_Index("Default"), 0);
  // A lookup that finds nothing answers with a value, not an error: -1 for an unknown name, an
  // empty string for an index past the end.
  EXPECT_EQ(Physics().Layer_Index("Player"), -1);
  EXPECT_EQ(Physics().Layer_Name(0), "Default");
  EXPECT_EQ(Physics().Layer_Name(1), "");
  EXPECT_TRUE(Physics().Layers_Collide(0, 0));
  EXPECT_FALSE(Logged_Error());
}

TEST_F(Physics_Layers_Test, Reads_Names_In_Order_And_Ignores_Listed_Pairs_Both_Ways) {
  Content.Write(
      "physics_layers.json",
      R"({"Layers": ["Default", "Alpha", "Beta", "Gamma"], "Ignore": [["Alpha", "Beta"], ["Gamma", "Gamma"]]})");
  ASSERT_EQ(Physics().Layer_Count(), 4);
  EXPECT_EQ(Physics().Layer_Index("Gamma"), 3);
  EXPECT_EQ(Physics().Layer_Name(2), "Beta");
  // Indices follow the list, so Alpha is 1, Beta 2 and Gamma 3. One listed pair clears both
  // orders, and a layer paired with itself stops colliding with its own kind.
  EXPECT_FALSE(Physics().Layers_Collide(1, 2));
  EXPECT_FALSE(Physics().Layers_Collide(2, 1));
  EXPECT_FALSE(Physics().Layers_Collide(3, 3));
  EXPECT_TRUE(Physics().Layers_Collide(1, 1));
  EXPECT_TRUE(Physics().Layers_Collide(1, 3));
  EXPECT_TRUE(Physics().Layers_Collide(0, 2));
  EXPECT_FALSE(Physics().Layers_Collide(0, 4)) << "no such layer";
  EXPECT_FALSE(Logged_Error());
}

struct Bad_Layers_Case {
  const char* Name;
  const char* Text;
  const char* Reason;  // a fragment of the logged line
};

class Bad_Layers_File_Test : public Physics_Layers_Test, public testing::WithParamInterface<Bad_Layers_Case> {};

TEST_P(Bad_Layers_File_Test, Is_Logged_With_The_File_And_Leaves_The_Default_Layer) {
  Content.Write("physics_layers.json", GetParam().Text);
  // A bad file is dropped whole: Player stays unknown even in cases whose text lists it correctly
  // before the faulty entry.
  EXPECT_EQ(Physics().Layer_Count(), 1);
  EXPECT_EQ(Physics().Layer_Index("Default"), 0);
  EXPECT_EQ(Physics().Layer_Index("Player"), -1);
  EXPECT_TRUE(Logged_Error((Content.Root() / "physics_layers.json").string())) << "the line names the file";
  EXPECT_TRUE(Logged_Error(GetParam().Reason));
}

// A count of 2 yields {"Layers": ["L0", "L1"]}, the comma going before each name but the first. A
// count of 33 ends at L32, one layer over the limit.
std::string Many_Layers(int count) {
  std::string text = R"({"Layers": [)";
  for (int i = 0; i < count; ++i) text += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
  return text + "]}";
}
// The case table keeps just the c_str() pointer, so the string needs static lifetime; a temporary
// would be gone before the test runs.
const std::string Thirty_Three_Layers = Many_Layers(33);

INSTANTIATE_TEST_SUITE_P(
    Cases, Bad_Layers_File_Test,
    testing::Values(
        Bad_Layers_Case{"Syntax_Error", R"({"Layers": ["Default", "Player"],})", "Physics layers not read"},
        Bad_Layers_Case{"Not_An_Object", R"(["Default"])", "expected an object"},
        Bad_Layers_Case{"No_Layers", R"({"Ignore": []})", "\"Layers\" must be a list"},
        Bad_Layers_Case{"Empty_Layers", R"({"Layers": []})", "\"Layers\" must be a list"},
        Bad_Layers_Case{"Number_Layer", R"({"Layers": ["Default", 3]})", "Layers[1]: expected a string"},
        Bad_Layers_Case{"Empty_Name", R"({"Layers": ["Default", ""]})",
                        "Layers[1]: a layer name must be a non-empty string"},
        Bad_Layers_Case{"Layer_Twice", R"({"Layers": ["Default", "Player", "Player"]})", "listed twice"},
        Bad_Layers_Case{"Thirty_Three_Layers", Thirty_Three_Layers.c_str(), "at most 32 layers"},
        Bad_Layers_Case{"Unknown_Ignored_Layer", R"({"Layers": ["Default", "Player"], "Ignore": [["Player", "Item"]]})",
                        "Ignore[0]: unknown layer \"Item\""},
        Bad_Layers_Case{"Ignore_Not_A_Pair", R"({"Layers": ["Default", "Player"], "Ignore": [["Player"]]})",
                        "Ignore[0]: must be a pair of layer names"},
        Bad_Layers_Case{"Ignore_Not_A_List", R"({"Layers": ["Default", "Player"], "Ignore": "Player"})",
                        "Ignore: expected an array"},
        Bad_Layers_Case{"Unknown_Key", R"({"Layers": ["Default"], "Collide": []})", "unknown field \"Collide\""}),
    [](const auto& info) { return std::string(info.param.Name); });

// The game's own file: it must load cleanly and keep the promises the game relies on.
TEST(Game_Physics_Layers_Test, Shipped_Matrix_Keeps_Dropped_Items_Off_The_Player) {
  Engine::Runtime world(KELVAR_SOURCE_DIR "/content");
  const Engine::Physics_World& physics = world.Physics();
  for (const auto& line : world.Log().Lines()) EXPECT_NE(line.Level, Engine::e_Log_Level::Error) << line.Text;
  ASSERT_EQ(physics.Layer_Count(), 9);
  struct Pair {
    const char* A;
    const char* B;
    bool Collide;
  };
  const Pair pairs[] = {
      {"Item", "Player", false},       {"Item", "Ground", true},
      {"Item", "Structure", true},     {"Item", "Trigger", true},
      {"Item_Ghost", "Player", false}, {"Item_Ghost", "Item", false},
      {"Item_Ghost", "Ground", true},  {"Player", "Structure", true},
      {"Player", "Ground", true},      {"Player", "Trigger", true},
      {"Player", "Entity", true},      {"Trigger", "Trigger", false},
      {"UI", "Player", false},         {"UI", "UI", false},
  };
  for (const Pair& p : pairs) {
    // A missing name ends the test here, so a row expecting false cannot pass merely because its
    // layer does not exist.
    int a = physics.Layer_Index(p.A);
    int b = physics.Layer_Index(p.B);
    ASSERT_GE(a, 0) << p.A;
    ASSERT_GE(b, 0) << p.B;
    EXPECT_EQ(physics.Layers_Collide(a, b), p.Collide) << p.A << " / " << p.B;
  }
}

// Two layers that ignore each other: nothing on one pushes or triggers the other.
class Ignored_Layers_Test : public Physics_Layers_Test, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    Content.Write("physics_layers.json", R"({"Layers": ["Default", "Alpha", "Beta"], "Ignore": [["Alpha", "Beta"]]})");
  }
  // The fixed object in these tests is on Alpha, which makes Beta the ignored side and Default the
  // control that must still collide.
  bool Ignored() const { return std::string(GetParam()) == "Beta"; }
};

TEST_P(Ignored_Layers_Test, A_Falling_Body_Passes_Through_An_Ignored_Floor) {
  auto& floor = Make("Floor", {0, -0.5f, 0});
  floor.Set_Layer(Physics().Layer_Index("Alpha"));
  Add_Box(floor, {10, 1, 10});
  auto& crate = Make("Crate", {0, 2, 0});
  crate.Set_Layer(Physics().Layer_Index(GetParam()));
  Add_Body(crate, false);
  Add_Box(crate, {1, 1, 1});
  // The floor's top is at 0, so a crate it holds rests with its centre at 0.5. Without it, two
  // seconds of free fall cover about 20 units, far past -5.
  Run_Seconds(2);
  if (Ignored()) EXPECT_LT(crate.Transform().Position().y, -5);
  else EXPECT_NEAR(crate.Transform().Position().y, 0.5f, 0.05f);
}

TEST_P(Ignored_Layers_Test, A_Body_Passing_Through_A_Trigger_On_An_Ignored_Layer_Reports_Nothing) {
  auto& zone = Make("Zone", {0, 0, 0});
  zone.Set_Layer(Physics().Layer_Index("Alpha"));
  Add_Box(zone, {2, 2, 2}, true);
  auto& zone_events = Add<Trigger_Recorder>(zone);
  auto& mover = Make("Mover", {-3, 0, 0});
  mover.Set_Layer(Physics().Layer_Index(GetParam()));
  Add_Body(mover, true);
  Add_Sphere(mover, 0.5f);
  for (int frame = 0; frame < 120; ++frame) {
    // The sphere overlaps the box while its centre is between -1.5 and 1.5. The path ends at 2.95
    // on frame 119, so on a colliding layer it goes fully in and out: one enter, one exit.
    mover.Transform().Set_Position({-3 + 6 * frame / 120.0f, 0, 0});
    World().Step_Frame(Frame_Seconds);
  }
  EXPECT_EQ(zone_events.Count(true), Ignored() ? 0 : 1);
  EXPECT_EQ(zone_events.Count(false), Ignored() ? 0 : 1);
}

TEST_P(Ignored_Layers_Test, Moving_An_Object_Onto_An_Ignored_Layer_Ends_Its_Overlap) {
  auto& zone = Make("Zone", {0, 0, 0});
  zone.Set_Layer(Physics().Layer_Index("Alpha"));
  Add_Box(zone, {2, 2, 2}, true);
  auto& zone_events = Add<Trigger_Recorder>(zone);
  auto& mover = Make("Mover", {0, 0, 0});
  Add_Body(mover, true);
  Add_Sphere(mover, 0.5f);
  Run_Until_Next_Step();
  ASSERT_EQ(zone_events.Count(true), 1);
  // The layer changes here but not the position, so the exit has to come from the layer change
  // itself. Under Default the pair still collides, and the overlap goes on with no exit and no
  // second enter.
  mover.Set_Layer(Physics().Layer_Index(GetParam()));
  Run_Seconds(0.2f);
  EXPECT_EQ(zone_events.Count(true), 1);
  EXPECT_EQ(zone_events.Count(false), Ignored() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Layers, Ignored_Layers_Test, testing::Values("Default", "Beta"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
