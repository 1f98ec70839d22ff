// The tutorial hints on the real game: how often they show, across launches through
// the store, when they count as shown, and whose word stands on input when a hint's
// lock ends.
#include "game/ui/tutorial_elements.h"

#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/ui/rect_transform.h"
#include "game/player/joystick_control.h"
#include "game/shell/level_control.h"
#include "game/ui/auto_repeat_button.h"
#include "game/ui/hud_world.h"
#include "game/ui/quest_popup.h"
#include "support/temp_content.h"

namespace {

// Looked up afresh on each call, so the tests read the hint's present state from whichever world
// they pass in.
Engine::Scene_Object& Swipe(Kelvar_Test::Hud_World& w) { return *w.Hints().Swipe_Freely; }
Engine::Scene_Object& Hold(Kelvar_Test::Hud_World& w) { return *w.Hints().Hold_To_Auto_Tap; }

class Tutorial_Hints : public ::testing::Test {
 protected:
  // The file lies in the test's own folder and outlives a Hud_World, so a second world opened on
  // it starts like the next launch of the game. A world made without it keeps its counts in memory
  // only.
  std::filesystem::path Store() const { return Folder.Root() / "kelvar.db"; }
  Kelvar_Test::Temp_Content Folder;
};

TEST_F(Tutorial_Hints, The_Swipe_Hint_Shows_For_Five_Seconds_Once_The_First_Quest_Card_Is_Answered) {
  {
    // The inner block ends this world, and its store with it, before the second one opens the same
    // file.
    Kelvar_Test::Hud_World w(Store());
    ASSERT_TRUE(w.Screen().Card_Over_Game()) << "the first quest asks to be started";
    w.Run(1);
    EXPECT_FALSE(Swipe(w).Active_Self()) << "not while the card asks";
    EXPECT_FALSE(w.World->Store().Has_Key("Swipe_Freely_Shown"));
    w.Screen().Quest_Popup->Start_Clicked();
    w.World->Step_Frame(Kelvar_Test::Frame);
    EXPECT_TRUE(Swipe(w).Active_Self()) << "shown once it is answered";
    // The showing is stored as soon as the hint appears, not when it goes, so quitting in between
    // still uses it up.
    EXPECT_EQ(w.World->Store().Get_Int("Swipe_Freely_Shown"), 1);
    // 4.9 s and then 0.2 s more: the two checks close in on the five seconds from both sides.
    w.Run(4.9);
    EXPECT_TRUE(Swipe(w).Active_Self());
    w.Run(0.2);
    EXPECT_FALSE(Swipe(w).Active_Self());
    // The single showing is spent, so a further call in the same launch does nothing.
    w.Hints().Show_Swipe_Freely();  // the next level ready
    EXPECT_FALSE(Swipe(w).Active_Self());
  }
  Kelvar_Test::Hud_World next_launch(Store());
  EXPECT_FALSE(Swipe(next_launch).Active_Self());
}

TEST_F(Tutorial_Hints, The_Hold_Hint_Shows_Three_Times_An_Installation) {
  {
    Kelvar_Test::Hud_World w(Store());
    // Written straight to the store, as if an earlier launch had shown the hint once.
    w.World->Store().Set_Int("Hold_To_Auto_Tap_Shown", 1);
  }
  Kelvar_Test::Hud_World w(Store());
  EXPECT_EQ(w.Hints().Hold_To_Auto_Tap_Shown, 1);
  // One showing of three is used, so the second and third are left.
  for (int shown = 2; shown <= 3; ++shown) {
    w.Hints().Show_Hold_To_Auto_Tap({300, 500, 0});
    EXPECT_TRUE(Hold(w).Active_Self());
    EXPECT_FALSE(w.Input().Input_Enabled) << "read, not tapped through";
    EXPECT_EQ(w.World->Store().Get_Int("Hold_To_Auto_Tap_Shown"), shown);
    // Two timers run from the same call: input comes back after 3 s and the hint goes after 4 s,
    // so here input is on while the hint is still seen.
    w.Run(3.05);
    EXPECT_TRUE(w.Input().Input_Enabled) << "input back after 3 s";
    EXPECT_TRUE(Hold(w).Active_Self());
    w.Run(1);
    EXPECT_FALSE(Hold(w).Active_Self()) << "the hint stays 4 s";
  }
  // The limit must be checked before input is locked; otherwise a hint that never appears would
  // still block the player for 3 s.
  w.Hints().Show_Hold_To_Auto_Tap({300, 500, 0});
  EXPECT_FALSE(Hold(w).Active_Self()) << "a fourth time shows nothing";
  EXPECT_TRUE(w.Input().Input_Enabled) << "and blocks nothing";
}

TEST_F(Tutorial_Hints, The_Hold_Hint_Points_At_The_Button_And_Releases_A_Held_Drag) {
  Kelvar_Test::Hud_World w;
  // A press and a drag of 120 put the joystick off centre, as with a finger still down.
  w.Input().On_Pointer_Down({500, 500});
  w.Input().On_Drag({0, 120});
  w.World->Step_Frame(Kelvar_Test::Frame);
  ASSERT_NE(w.Input().Joystick_Control->Vector().Magnitude(), 0);
  w.Hints().Show_Hold_To_Auto_Tap({300, 500, 0});
  // No frame has run since the call, so the release happens inside it. Without it the stick would
  // keep its direction while input is off.
  EXPECT_EQ(w.Input().Joystick_Control->Vector().Magnitude(), 0) << "the joystick got its pointer-up";
  Engine::Rect focus = w.Hints().Hold_To_Auto_Tap_Focus->Get_Component<Engine::Rect_Transform>()->Screen_Rect();
  EXPECT_NEAR(focus.Center().x, 300, 0.01);
  EXPECT_NEAR(focus.Center().y, 500, 0.01);
}

TEST_F(Tutorial_Hints, A_New_Auto_Repeat_Button_Calls_The_Hold_Hint_Over_Itself) {
  Kelvar_Test::Hud_World w;
  auto& object = w.World->Create_Object("Add_One", &w.Screen().Object());
  auto& rect = object.Add_Component<Engine::Rect_Transform>();
  // The anchors put the button at a quarter of the screen and not in the middle, so a focus left
  // at the centre would not pass for one placed over it.
  rect.Anchor_Min = rect.Anchor_Max = {0.25f, 0.25f};
  rect.Size_Delta = {200, 100};
  // Added last, once the rectangle has its place and size, because the hint takes its position
  // from it.
  object.Add_Component<Auto_Repeat_Button>();
  // 0.1 s and then 0.3 s in all lie on either side of the 0.2 s delay.
  w.Run(0.1);
  EXPECT_FALSE(Hold(w).Active_Self()) << "not at once";
  w.Run(0.2);
  ASSERT_TRUE(Hold(w).Active_Self()) << "0.2 s after the button was made";
  Engine::Rect focus = w.Hints().Hold_To_Auto_Tap_Focus->Get_Component<Engine::Rect_Transform>()->Screen_Rect();
  EXPECT_NEAR(focus.Center().x, rect.Screen_Rect().Center().x, 0.01) << "over the button";
  EXPECT_NEAR(focus.Center().y, rect.Screen_Rect().Center().y, 0.01);
}

// A hint shown when nobody can see it must not use up one of its showings.
TEST_F(Tutorial_Hints, Hints_Count_Only_When_Seen_During_Play) {
  Kelvar_Test::Hud_World w;
  w.Hints().Hide_Swipe_Freely();
  // Resets the count in memory as well as in the store, so a refusal below cannot be put down to a
  // showing already used.
  w.Hints().Swipe_Freely_Shown = 0;
  w.World->Store().Delete_Key("Swipe_Freely_Shown");
  // Completing the level ends play, the first of the two states in which a hint must not count.
  Kelvar::Level_Control->Level_Completed();
  ASSERT_FALSE(Kelvar::Game_Control->Playing);
  w.Hints().Show_Swipe_Freely();
  w.Hints().Show_Hold_To_Auto_Tap({300, 500, 0});
  EXPECT_FALSE(Swipe(w).Active_Self());
  EXPECT_FALSE(Hold(w).Active_Self());
  EXPECT_FALSE(w.World->Store().Has_Key("Swipe_Freely_Shown"));
  EXPECT_EQ(w.Hints().Hold_To_Auto_Tap_Shown, 0);

  // Play is on again, so only the hidden layer is left as a reason for the hint to stay away.
  Kelvar::Game_Control->Play_Level();
  w.Hints().Object().Set_Active(false);  // the hints' layer hidden
  w.Hints().Show_Hold_To_Auto_Tap({300, 500, 0});
  EXPECT_EQ(w.Hints().Hold_To_Auto_Tap_Shown, 0);
  EXPECT_FALSE(Hold(w).Active_Self()) << "left hidden, not shown behind a hidden parent";
}

struct Lock_Case {
  const char* Name;
  bool Switch_Off_Meanwhile;  // a cinematic or a scripted step switches input off
  bool Switch_On_Again;       // and on again before the hint's lock ends
  // What input must be once the hint's 3 s lock is over; false means that someone else's later
  // switch-off has to stand.
  bool Enabled_At_Lock_End;
};

class Hold_Hint_Lock : public ::testing::TestWithParam<Lock_Case> {};

// A hint that started before a cinematic or the level's end must not turn touch back
// on in the middle of it.
TEST_P(Hold_Hint_Lock, Gives_Input_Back_Only_While_It_Is_The_Latest_Switch) {
  const Lock_Case& c = GetParam();
  Kelvar_Test::Hud_World w;
  // The lock runs from 0 to 3 s. The switch-off comes at 1 s, the switch-on at 2 s, and the check
  // at 3.1 s, just after the lock's end.
  w.Hints().Show_Hold_To_Auto_Tap({300, 500, 0});
  w.Run(1);
  if (c.Switch_Off_Meanwhile) w.Input().Disable_Input();
  w.Run(1);
  if (c.Switch_On_Again) w.Input().Enable_Input();
  w.Run(1.1);
  EXPECT_EQ(w.Input().Input_Enabled, c.Enabled_At_Lock_End);
}

// The case names become part of the test names, so each must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, Hold_Hint_Lock,
                         ::testing::Values(Lock_Case{"Nobody_Else", false, false, true},
                                           Lock_Case{"Switched_Off_Meanwhile", true, false, false},
                                           Lock_Case{"Switched_Off_And_On_Meanwhile", true, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Hold_Hint_Lock_At_Level_End, The_Level_Complete_Screen_Keeps_Input_Off) {
  Kelvar_Test::Hud_World w;
  w.Hints().Show_Hold_To_Auto_Tap({300, 500, 0});
  w.Run(1);
  Kelvar::Level_Control->Level_Completed();
  // 3.5 s after the hint began: its lock has ended, and giving input back now would let touches
  // through under the level's end.
  w.Run(2.5);
  EXPECT_FALSE(w.Input().Input_Enabled);
}

}  // namespace
