// The drop-small-items section on the real game screen: hidden until started, its
// scattered objects, the start button, and the end one second after the tap.
#include "game/shell/level_section.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/class_registry.h"
#include "game/tools/game_elements.h"
#include "game/ui/hud_world.h"

namespace {

// Counts the calls instead of setting a flag, so an end reported twice would show.
class Ends : public Engine::Component {
 public:
  int Count = 0;
  void Ended() { ++Count; }
};

// The parameter is the section's Drop_Count.
class Drop_Section : public ::testing::TestWithParam<int> {
 protected:
  Drop_Section() {
    auto& o = W.World->Create_Object("Drop_Spot", Kelvar::Game_Elements ? &Kelvar::Game_Elements->Object() : nullptr);
    // Away from the origin, so local and world positions of the scattered objects differ; the test
    // reads the local ones.
    o.Transform().Set_Position({0, 0, 6});
    Section = &o.Add_Component<Drop_Small_Items>();
    Section->Drop_Object_List = {{"Wood_Item"}, {"Stone_Item"}};
    Section->Drop_Count = GetParam();
    Owner = &W.World->Create_Object("Owner").Add_Component<Ends>();
  }
  Engine::Scene_Object& Start_Button() { return *W.Screen().Tap_To_Start_Button; }
  Kelvar_Test::Hud_World W;
  // Both point into W's world and are set in the constructor, so they are valid only as long as W
  // is.
  Drop_Small_Items* Section;
  Ends* Owner;
};

TEST_P(Drop_Section, Scatters_Hidden_Objects_Then_Drops_Them_On_The_Tap_And_Ends_A_Second_Later) {
  EXPECT_FALSE(Section->Object().Active_Self()) << "hidden until started";
  // Input goes off first, so that finding it on afterwards proves that the start switched it on.
  W.Input().Disable_Input();
  Section->Start_Section(Engine::Bind<&Ends::Ended>(Owner));
  EXPECT_TRUE(Section->Object().Active_Self());
  EXPECT_TRUE(Start_Button().Active_Self());
  EXPECT_TRUE(W.Input().Input_Enabled);
  ASSERT_EQ(Section->Objects.size(), static_cast<size_t>(GetParam()));
  for (const auto& o : Section->Objects) {
    Engine::Vector3 p = o->Transform().Local_Position();
    // The scatter is a circle of radius 1.6, not a square: x 1.2 with z 1.0 gives 1.56 and passes,
    // x 1.2 with z 1.2 gives 1.70 and fails. The 1e-4 absorbs float rounding.
    EXPECT_LE(std::hypot(p.x, p.z), 1.6f + 1e-4f);
    EXPECT_GE(p.y, 2.4f - 1e-4f);
    EXPECT_LE(p.y, 2.8f + 1e-4f);
    EXPECT_FALSE(o->Active_Self());
    EXPECT_EQ(o->Parent(), &Section->Object());
  }

  W.Screen().Start_Button_Clicked();
  EXPECT_FALSE(Start_Button().Active_Self());
  EXPECT_FALSE(W.Input().Input_Enabled) << "input off from the tap on";
  for (const auto& o : Section->Objects) EXPECT_TRUE(o->Active_Self());
  // The two runs bracket the one-second mark: nothing at 0.95 s, exactly one call by 1.05 s.
  W.Run(0.95);
  EXPECT_EQ(Owner->Count, 0);
  W.Run(0.1);
  EXPECT_EQ(Owner->Count, 1);
  EXPECT_FALSE(W.Input().Input_Enabled);
}

// With a count of 0 the loops over the objects do nothing, but the button, the input and the timed
// end must behave the same.
INSTANTIATE_TEST_SUITE_P(Counts, Drop_Section, ::testing::Values(20, 0),
                         [](const auto& info) { return "Drop_Count_" + std::to_string(info.param); });

TEST(Drop_Section_Without_Templates, Still_Runs_Its_Tap_And_Ends) {
  Kelvar_Test::Hud_World w;
  auto& o = w.World->Create_Object("Drop_Spot");
  auto& section = o.Add_Component<Drop_Small_Items>();
  auto& owner = w.World->Create_Object("Owner").Add_Component<Ends>();
  section.Start_Section(Engine::Bind<&Ends::Ended>(&owner));
  // Neither a template list nor a count is set here, so nothing is scattered, and the end must
  // still come.
  EXPECT_TRUE(section.Objects.empty());
  w.Screen().Start_Button_Clicked();
  w.Run(1.05);
  EXPECT_EQ(owner.Count, 1);
}

// A section authored inactive is created by its own start: it must not hide itself then.
TEST(Drop_Section_Authored_Inactive, Stays_Shown_Once_Started) {
  Kelvar_Test::Hud_World w;
  auto& o = w.World->Create_Object("Drop_Spot");
  // Has to come before Add_Component, so that the section's creation waits for Start_Section to
  // activate the object.
  o.Set_Active(false);
  auto& section = o.Add_Component<Drop_Small_Items>();
  auto& owner = w.World->Create_Object("Owner").Add_Component<Ends>();
  section.Start_Section(Engine::Bind<&Ends::Ended>(&owner));
  EXPECT_TRUE(section.Object().Active_Self());
  EXPECT_TRUE(w.Screen().Tap_To_Start_Button->Active_Self());
}

}  // namespace
