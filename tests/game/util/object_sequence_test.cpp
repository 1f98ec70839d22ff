// Lining children up along a path, and the event hub.
#include "game/util/object_sequence.h"

#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "game/util/event_target.h"
#include "support/game_world.h"

namespace {

class Sequence_Test : public ::testing::Test {
 protected:
  // World is declared before Line and so is built first; Line only points at a component that the
  // world owns.
  Sequence_Test() : World(Kelvar_Test::Make_Game_World({})) {
    auto& o = World->Create_Object("Fence_Line");
    Line = &o.Add_Component<Object_Sequence>();
  }
  void Add_Children(int n) {
    for (int i = 0; i < n; ++i) World->Create_Object("Post", &Line->Object());
  }
  Engine::Transform& Child(size_t i) { return Line->Object().Child(i)->Transform(); }
  std::unique_ptr<Engine::Runtime> World;
  Object_Sequence* Line;
};

TEST_F(Sequence_Test, Children_Stand_At_Equal_Distances_Facing_Along_The_Path) {
  // Four children two apart stand at 0, 2, 4 and 6, all short of the end at 10, so the end rule
  // plays no part here.
  Line->Points = {{0, 0, 0}, {10, 0, 0}};
  Line->Distance = 2;
  Add_Children(4);
  Line->Align_Objects();
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(Engine::Distance(Child(i).Local_Position(), {2.0f * i, 0, 0}), 0, 1e-5f) << i;
    EXPECT_NEAR(Engine::Dot(Child(i).Local_Rotation() * Engine::Vector3{0, 0, 1}, {1, 0, 0}), 1, 1e-5f) << i;
  }
}

TEST_F(Sequence_Test, Children_Beyond_The_End_Gather_On_The_Last_Point_Unturned) {
  // The path is 3 long and its last two points coincide. Children at distances 0 and 2 fit on it,
  // those at 4 and 6 do not, and the final stretch of no length gives no direction to turn them
  // by.
  Line->Points = {{0, 0, 0}, {0, 0, 3}, {0, 0, 3}};
  Line->Distance = 2;
  Add_Children(4);
  Line->Align_Objects();
  EXPECT_NEAR(Engine::Distance(Child(1).Local_Position(), {0, 0, 2}), 0, 1e-5f);
  for (size_t i = 2; i < 4; ++i) {
    EXPECT_NEAR(Engine::Distance(Child(i).Local_Position(), {0, 0, 3}), 0, 1e-5f) << i;
    EXPECT_EQ(Child(i).Local_Rotation(), Engine::Quaternion::Identity()) << i;
  }
}

TEST_F(Sequence_Test, A_Forward_Vector_Names_The_Child_Axis_That_Follows_The_Path_And_No_Points_Move_Nothing) {
  Add_Children(1);
  Child(0).Set_Local_Position({5, 5, 5});
  // With no points there is no path, so the child has to keep its (5, 5, 5).
  Line->Align_Objects();
  EXPECT_EQ(Child(0).Local_Position(), (Engine::Vector3{5, 5, 5}));
  EXPECT_EQ(Line->Get_Target_Point(3), (Engine::Vector3{})) << "fewer than two points: the last, or none";

  Line->Points = {{0, 0, 0}, {0, 0, 4}};
  Line->Forward_Vector = {1, 0, 0};
  Line->Align_Objects();
  // The path runs along z, which needs no turn of its own, so what shows is purely the turn from
  // (0, 0, 1) to Forward_Vector.
  Engine::Vector3 looked = Child(0).Local_Rotation() * Engine::Vector3{0, 0, 1};
  EXPECT_NEAR(Engine::Dot(looked, {1, 0, 0}), 1, 1e-5f) << "the path's direction turned as (0, 0, 1) turns to x";
}

// Red and Square share the number 0 on purpose: a hub that keyed events by number alone would mix
// the two up.
enum class e_Colour { Red = 0, Green = 1 };
enum class e_Shape { Square = 0, Round = 1 };

class Listener : public Engine::Component {
 public:
  std::vector<std::string> Heard;
  void Plain() { Heard.push_back("plain"); }
  void With(Event_Payload p) { Heard.push_back(std::to_string(p.i1) + ":" + p.s1); }
};

TEST(Event_Target_Test, Events_Reach_Only_Their_Own_Name_Type_And_Kind) {
  auto world = Kelvar_Test::Make_Game_World({});
  auto& hub = world->Create_Object("Hub").Add_Component<Event_Target>();
  auto& ear = world->Create_Object("Ear").Add_Component<Listener>();
  hub.Emit_Event(e_Colour::Red);  // nobody registered: nothing happens
  // Events with and without a payload are separate kinds, each heard only by listeners of its own
  // signature.
  hub.Emit_Event(e_Colour::Red, Event_Payload(1));
  hub.On_Event(e_Colour::Red, Engine::Bind<&Listener::Plain>(&ear));
  hub.On_Event(e_Colour::Red, Engine::Bind<&Listener::With>(&ear));
  // Repeats the first registration. Were it kept twice, the later emission of Red would be heard
  // as two "plain" entries.
  hub.On_Event(e_Colour::Red, Engine::Bind<&Listener::Plain>(&ear));
  hub.Emit_Event(e_Shape::Square);
  hub.Emit_Event(e_Shape::Square, Event_Payload(9));
  EXPECT_TRUE(ear.Heard.empty()) << "the same number of another enumeration is another event";
  hub.Emit_Event(e_Colour::Red);
  hub.Emit_Event(e_Colour::Red, Event_Payload(7, "seven"));
  EXPECT_EQ(ear.Heard, (std::vector<std::string>{"plain", "7:seven"})) << "a second registration adds nothing";
  hub.Off_Event(e_Colour::Red, Engine::Bind<&Listener::Plain>(&ear));
  // Nothing was ever registered for Green, so taking a listener off it must pass without effect.
  hub.Off_Event(e_Colour::Green, Engine::Bind<&Listener::Plain>(&ear));
  hub.Emit_Event(e_Colour::Red);
  // Still the two entries from before: Plain no longer hears Red once it is taken off.
  EXPECT_EQ(ear.Heard.size(), 2u);
}

TEST(Event_Target_Test, A_Payload_Of_One_Part_Leaves_The_Other_Empty) {
  // The part not given stays 0 or empty, so a listener can read both fields without knowing which
  // constructor was used.
  Event_Payload number(7), text(std::string("x")), both(3, "y");
  EXPECT_EQ(number.s1, "");
  EXPECT_EQ(text.i1, 0);
  EXPECT_EQ(both.i1, 3);
  EXPECT_EQ(both.s1, "y");
}

}  // namespace
