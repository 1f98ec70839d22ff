/*
 * Checks when the talk bubble shows and hides as bodies enter and leave trigger volumes that each
 * hold a line of text. The volumes share one bubble, so a volume may take down only its own line,
 * and only the player's leaving counts.
 */
#include <gtest/gtest.h>

#include "game/world/interactables_world.h"
#include "game/world/talk_bubble_trigger.h"

using Kelvar_Test::Interactables_World;

namespace {

constexpr Engine::Vector3 Away{20, 0, 0};

struct Talk_World : Interactables_World {
  Talk_World() {
    Player->Transform().Set_Position(Away);
    Play();
  }
  Talk_Bubble_Trigger& Add_Talk(const std::string& name, Engine::Vector3 at, std::string text) {
    // Three units wide, so a volume reaches 1.5 from its centre along x and z.
    auto& t = Add_Volume<Talk_Bubble_Trigger>(name, at, {3, 2, 3});
    t.Talk_Text = std::move(text);
    return t;
  }
  bool Bubble_Shown() { return Talk_Bubble->Object().Active_Self(); }
  // A second kinematic body walking in and out, as an animal would.
  Engine::Scene_Object& Add_Animal(Engine::Vector3 at) {
    auto& animal = World->Create_Object("Animal", Elements);
    animal.Transform().Set_Position(at);
    animal.Add_Component<Engine::Rigid_Body>().Set_Is_Kinematic(true);
    animal.Add_Component<Engine::Capsule_Collider>();
    return animal;
  }
};

TEST(Talk_Bubble_Trigger, Shows_Its_Line_With_Markup_While_The_Player_Stands_Inside) {
  Talk_World w;
  w.Add_Talk("Talk", {5, 0, 0}, "Hello <red>friend</red>");
  w.Walk_To({5, 0, 0});
  ASSERT_TRUE(w.Bubble_Shown());
  EXPECT_EQ(w.Talk_Bubble->Bubble_Text->Text, "Hello <color=#BF3939>friend</color>");
  w.Walk_To(Away);
  EXPECT_FALSE(w.Bubble_Shown());
}

TEST(Talk_Bubble_Trigger, An_Animal_Leaving_Keeps_The_Players_Bubble) {
  Talk_World w;
  w.Add_Talk("Talk", {5, 0, 0}, "Hello");
  // Placed one unit from the centre, within the volume's reach, so moving it off later is a real
  // exit by a body other than the player.
  Engine::Scene_Object& animal = w.Add_Animal({5, 0, 1});
  w.Walk_To({5, 0, 0});
  animal.Transform().Set_Position(Away + Engine::Vector3{0, 0, 10});
  Kelvar_Test::Run_For(*w.World, 0.1);
  EXPECT_TRUE(w.Bubble_Shown());
}

TEST(Talk_Bubble_Trigger, Leaving_One_Volume_For_Its_Neighbour_Keeps_The_Neighbours_Line) {
  Talk_World w;
  w.Add_Talk("Talk_A", {5, 0, 0}, "First");
  // Centred 2.5 along z, this volume spans 1 to 4 and the first spans -1.5 to 1.5, so they overlap
  // between 1 and 1.5.
  Talk_Bubble_Trigger& b = w.Add_Talk("Talk_B", {5, 0, 2.5f}, "Second");
  w.Walk_To({5, 0, 0});
  w.Walk_To({5, 0, 1.2f});  // inside both
  w.Walk_To({5, 0, 3});     // out of the first only
  ASSERT_TRUE(w.Bubble_Shown());
  EXPECT_EQ(w.Talk_Bubble->Shown_Text(), "Second");
  // No frame runs before the check, so the line must go as part of switching the object off.
  b.Object().Set_Active(false);
  EXPECT_FALSE(w.Bubble_Shown()) << "a volume switched off takes its own line away";
}

}  // namespace
