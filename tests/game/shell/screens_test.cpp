// The loading screen's fades and touch blocking, and the game screen's buttons.
#include "game/shell/screens.h"

#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/frame/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/game_control.h"
#include "support/game_world.h"

namespace {

using Kelvar_Test::Frame;

// Name becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct Loading_Case {
  const char* Name;
  bool Start_Black;
  bool Prevent_Touch;
};

class Loading_Screen_Test : public ::testing::TestWithParam<Loading_Case> {
 protected:
  Loading_Screen_Test() : World(Kelvar_Test::Make_Game_World({})) {
    auto& o = World->Create_Object("Loading");
    // The object stays inactive until both flags are set. The creation hook runs on activation and
    // reads them; on an active object it would run at Add_Component and see the defaults.
    o.Set_Active(false);
    Image = &o.Add_Component<Engine::Image>();
    Image->Raycast_Target = false;  // authored so: the screen decides when it blocks
    Screen = &o.Add_Component<Loading_Screen>();
    Screen->Start_Black = GetParam().Start_Black;
    Screen->Prevent_Touch = GetParam().Prevent_Touch;
    o.Set_Active(true);
  }
  std::unique_ptr<Engine::Runtime> World;
  Engine::Image* Image;
  Loading_Screen* Screen;
};

TEST_P(Loading_Screen_Test, Fades_And_Blocks_Touches_Only_When_Allowed) {
  const Loading_Case& c = GetParam();
  EXPECT_EQ(Image->Color.a, c.Start_Black ? 1 : 0) << "set at once by the creation hook";
  // Blocking at the start needs both flags: a clear screen leaves touches through even when
  // Prevent_Touch is set.
  EXPECT_EQ(Image->Raycast_Target, c.Start_Black && c.Prevent_Touch);
  Screen->Hide();
  EXPECT_FALSE(Image->Raycast_Target) << "switching blocking off always happens";
  // Longer than the fade, so the alpha must have landed on exactly 0, also for the case that was
  // clear all along.
  Kelvar_Test::Run(*World, 0.3);
  EXPECT_EQ(Image->Color.a, 0);
  Screen->Show();
  EXPECT_EQ(Image->Raycast_Target, c.Prevent_Touch);
  // 0.12 s falls within the fade, and the further 0.2 s makes 0.32 s, past its end. A
  // Fade_Duration outside that span would break these checks.
  Kelvar_Test::Run(*World, 0.12);
  EXPECT_GT(Image->Color.a, 0);
  EXPECT_LT(Image->Color.a, 1) << "a fade over Fade_Duration, not a jump";
  Kelvar_Test::Run(*World, 0.2);
  EXPECT_EQ(Image->Color.a, 1);
  // Starts from full black, so the alpha has to drop from 1 to 0 without a frame being stepped.
  Screen->Hide(0);
  EXPECT_EQ(Image->Color.a, 0) << "a fade of 0 is at once";
}

INSTANTIATE_TEST_SUITE_P(Cases, Loading_Screen_Test,
                         ::testing::Values(Loading_Case{"Black_Blocking", true, true},
                                           Loading_Case{"Black_Not_Blocking", true, false},
                                           Loading_Case{"Clear_Blocking", false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Counts clicks, so that a callback run twice would be noticed.
class Clicks : public Engine::Component {
 public:
  int Count = 0;
  void Clicked() { ++Count; }
};

TEST(Game_Screen, Buttons_Call_Back_Once_And_Hide_Even_Without_A_Callback) {
  auto world = Kelvar_Test::Make_Game_World({});
  auto& o = world->Create_Object("Game_Screen");
  auto& screen = o.Add_Component<Game_Screen>();
  auto& next = world->Create_Object("Next", &o);
  next.Set_Active(false);
  screen.Next_Button = &next;
  // No callback has been given yet: the click must cope with an empty one and still hide the
  // button.
  screen.Next_Button_Clicked();
  EXPECT_FALSE(next.Active_Self());
  auto& clicks = world->Create_Object("Clicks").Add_Component<Clicks>();
  screen.Show_Next_Button(Engine::Bind<&Clicks::Clicked>(&clicks));
  EXPECT_TRUE(next.Active_Self());
  // The total must be 1, as the earlier click came before this callback was set.
  screen.Next_Button_Clicked();
  EXPECT_EQ(clicks.Count, 1);
  EXPECT_FALSE(next.Active_Self());
  // Hiding switches off the screen's own object, not just its buttons.
  screen.Hide();
  EXPECT_FALSE(o.Active_Self());
}

}  // namespace
