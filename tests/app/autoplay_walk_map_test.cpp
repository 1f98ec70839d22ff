/*
 * Builds small physics scenes of walls, spheres and loose objects, reads each into a walk map and
 * checks which points are blocked, which straight lines are clear and where paths lead. The
 * fixture sets up the ground and the body, a test adds its obstacles, and only then is the map
 * read, since it is built from the scene as it stands at that moment. Map points are flat: their y
 * is the scene's z. Footprints are widened by the body's radius of 0.4, which is where most of the
 * distances below come from.
 */
#include <gtest/gtest.h>

#include "app/autoplay/walk_map.h"
#include "physics/physics_scene.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

// A level ground, a walking body of radius 0.4 on the layer "Walker", and the map read
// over [-12, 12]² once the scene stands.
class Walk_Map_Test : public Physics_Test::Physics_Fixture {
 protected:
  void SetUp() override {
    // Written before the layer indices are looked up, because the names "Walker" and "Ghost" come
    // from this file. The ignored pair is what lets the walker pass through a ghost.
    Content.Write("physics_layers.json",
                  R"({"Layers": ["Default", "Walker", "Ghost"], "Ignore": [["Walker", "Ghost"]]})");
    Root = &Make("Root", {0, 0, 0});
    Body.Layer = Physics().Layer_Index("Walker");
    Body.Radius = 0.4f;
    Body.Bottom = 0;
    // With the bottom at 0, the body fills the heights 0 to 1.8; what lies above that does not
    // stop it.
    Body.Top = 1.8f;
    Make_Ground();
  }
  // Placed below Root, the object the map is built from. The size is the full extent, so a width
  // of 1 reaches 0.5 to each side of the centre.
  Engine::Scene_Object& Wall(const char* name, Vector3 centre, Vector3 size) {
    Engine::Scene_Object& wall = Make(name, centre, Root);
    Add_Box(wall, size);
    return wall;
  }
  Walk_Map& Read() {
    // Lets the physics take in the objects just made, moved or put on another layer before the map
    // is built from them.
    Run_Until_Next_Step();
    Map.Build(World(), *Root, Body, {-12, -12}, {12, 12});
    return Map;
  }
  // Every step of the path from `from` is walkable in a straight line.
  void Expect_Walkable(const std::vector<Vector2>& path, Vector2 from) {
    // The start itself is not checked for being blocked, and an empty path passes without a single
    // check, so callers first assert that there is a path.
    Vector2 at = from;
    for (Vector2 next : path) {
      EXPECT_FALSE(Map.Blocked(next)) << next.x << ", " << next.y;
      EXPECT_TRUE(Map.Clear_Line(at, next)) << at.x << ", " << at.y << " to " << next.x << ", " << next.y;
      at = next;
    }
  }

  Engine::Scene_Object* Root = nullptr;
  Walk_Body Body;
  Walk_Map Map;
};

TEST_F(Walk_Map_Test, The_Way_Goes_Round_A_Wall_Across_The_Straight_Line) {
  Wall("Wall", {0, 1, 0}, {1, 2, 8});  // x -0.5..0.5, z -4..4
  Read();
  EXPECT_TRUE(Map.Blocked({0, 0}));
  // The wall's face is at x 0.5 and the widened one at 0.9, so 0.8 is blocked although it lies
  // outside the wall.
  EXPECT_TRUE(Map.Blocked({0.8f, 3.8f})) << "the body's radius widens the footprint";
  EXPECT_FALSE(Map.Blocked({1.2f, 0}));
  EXPECT_FALSE(Map.Clear_Line({-3, 0}, {3, 0}));

  std::vector<Vector2> path = Map.Find_Path({-3, 0}, {3, 0}, 0.3f);
  ASSERT_FALSE(path.empty());
  Expect_Walkable(path, {-3, 0});
  // The path may stop within 0.3 of the goal; one more cell is allowed for the map's grid.
  EXPECT_LE((path.back() - Vector2{3, 0}).Magnitude(), 0.3f + Walk_Map::Cell);
  bool round_an_end = false;
  // The wall ends at 4 and its widened footprint at 4.4, so a path round it needs at least one
  // point beyond that.
  for (Vector2 p : path) round_an_end |= std::fabs(p.y) > 4.4f;
  EXPECT_TRUE(round_an_end) << "past one end of the wall";
}

TEST_F(Walk_Map_Test, A_Turned_Wall_Blocks_Along_Its_Own_Length_Only) {
  Engine::Scene_Object& wall = Wall("Wall", {0, 1, 0}, {1, 2, 8});
  wall.Transform().Set_Euler_Angles({0, 45, 0});
  Read();
  // Both points are about 2.83 from the centre, within the wall's half length of 4. Comparing them
  // leaves open which way a positive angle turns.
  EXPECT_TRUE(Map.Blocked({2, 2}) != Map.Blocked({2, -2})) << "one diagonal is the wall, the other free";
  // A box drawn round the turned wall would reach about 3.18 along each axis and block all four
  // corners; the wall itself covers only two.
  EXPECT_FALSE(Map.Blocked({-2.5f, -2.5f}) && Map.Blocked({2.5f, 2.5f}) && Map.Blocked({-2.5f, 2.5f}) &&
               Map.Blocked({2.5f, -2.5f}));
}

TEST_F(Walk_Map_Test, Only_Static_Solid_Colliders_The_Body_Meets_Block) {
  Engine::Scene_Object& trigger = Make("Volume", {-6, 1, 0}, Root);
  Add_Box(trigger, {2, 2, 2}, true);
  Engine::Scene_Object& crate = Make("Crate", {-3, 0.5f, 0}, Root);
  // A body makes the crate something that can move, so it is left out of the map although its
  // collider is solid.
  Add_Body(crate, false);
  Add_Box(crate, {1, 1, 1});
  Engine::Scene_Object& ghost = Wall("Ghost_Wall", {0, 1, 0}, {1, 2, 1});
  ghost.Set_Layer(Physics().Layer_Index("Ghost"));
  // The kerb's top is at 0.1. The beam's underside is at 3, well above the body's top at 1.8.
  Wall("Kerb", {3, 0.05f, 0}, {1, 0.1f, 1});  // stepped over
  Wall("Beam", {6, 3.5f, 0}, {1, 1, 1});      // walked under
  // Without one obstacle that does block, a map that blocked nothing would pass this test.
  Wall("Post", {9, 1, 0}, {1, 2, 1});
  Read();
  for (Vector2 free : {Vector2{-6, 0}, Vector2{-3, 0}, Vector2{0, 0}, Vector2{3, 0}, Vector2{6, 0}})
    EXPECT_FALSE(Map.Blocked(free)) << free.x;
  EXPECT_TRUE(Map.Blocked({9, 0})) << "the one that blocks";
}

TEST_F(Walk_Map_Test, A_Goal_Inside_A_Footprint_Is_Reached_At_Its_Edge) {
  Engine::Scene_Object& tree = Make("Tree", {4, 1, 0}, Root);
  Add_Sphere(tree, 1);
  Read();
  ASSERT_TRUE(Map.Blocked({4, 0}));
  std::vector<Vector2> path = Map.Find_Path({-4, 0}, {4, 0}, 0.3f);
  ASSERT_FALSE(path.empty());
  Expect_Walkable(path, {-4, 0});
  const float distance = (path.back() - Vector2{4, 0}).Magnitude();
  // The trunk's radius of 1 and the body's 0.4 give an edge at 1.4, so the goal cannot be reached
  // to within 0.3. The path ends at the edge instead of coming back empty.
  EXPECT_GT(distance, 1.3f) << "outside the widened trunk";
  EXPECT_LT(distance, 1.4f + 2 * Walk_Map::Cell) << "but right beside it";
}

TEST_F(Walk_Map_Test, No_Way_Into_A_Closed_Pen_And_A_Way_Out_Of_A_Footprint) {
  Wall("North", {0, 1, 3}, {7, 2, 1});
  Wall("South", {0, 1, -3}, {7, 2, 1});
  Wall("East", {3, 1, 0}, {1, 2, 7});
  Wall("West", {-3, 1, 0}, {1, 2, 7});
  Read();
  // The goal is free ground here, unlike the middle of a tree, but no cell leads to it: the result
  // is empty, not a path to the wall.
  EXPECT_TRUE(Map.Find_Path({-8, 0}, {0, 0}, 0.3f).empty()) << "the pen has no gap";
  // Pushed into a wall's widened edge, the body still finds its way out and on.
  std::vector<Vector2> out = Map.Find_Path({-3.8f, 0}, {-8, 0}, 0.3f);
  // The west wall's outer face is at -3.5 and its widened one at -3.9, so the start at -3.8 is
  // itself blocked.
  ASSERT_FALSE(out.empty());
  EXPECT_LE((out.back() - Vector2{-8, 0}).Magnitude(), 0.3f + Walk_Map::Cell);
}

TEST_F(Walk_Map_Test, A_Marked_Cell_Blocks_And_Outside_The_Map_Is_Blocked) {
  Read();
  EXPECT_FALSE(Map.Blocked({1, 1}));
  // Marks the built map directly; no collider is added and the map is not read again.
  Map.Block({1, 1});
  EXPECT_TRUE(Map.Blocked({1, 1}));
  EXPECT_TRUE(Map.Blocked({12.5f, 0}));
  EXPECT_TRUE(Map.Find_Path({0, 0}, {30, 0}, 0.3f).empty()) << "a goal off the map";
}

// The map covers [-12, 12) on each axis: a point on its far edges, or just past them, is
// outside, and marking it blocks no cell of the map.
TEST_F(Walk_Map_Test, A_Point_On_The_Far_Edge_Is_Outside_And_Marks_No_Cell) {
  Read();
  // Several points are past the end on one axis and near the start of the other. Turned into a
  // cell number without a range check, such a point could land on a real cell of a neighbouring
  // row or column.
  for (Vector2 edge :
       {Vector2{12, 0}, Vector2{12.2f, -11.9f}, Vector2{0, 12}, Vector2{-11.9f, 12.2f}, Vector2{12, 12}}) {
    EXPECT_TRUE(Map.Blocked(edge)) << edge.x << ", " << edge.y;
    Map.Block(edge);
  }
  // Walks the map at cell spacing, starting 0.25 inside the near edges, to find any cell that the
  // marks above touched by mistake.
  for (float y = -11.75f; y < 12; y += Walk_Map::Cell)
    for (float x = -11.75f; x < 12; x += Walk_Map::Cell) EXPECT_FALSE(Map.Blocked({x, y})) << x << ", " << y;
  EXPECT_FALSE(Map.Blocked({11.9f, 0})) << "the last column is inside";
}

}  // namespace
