// The launch flow, the level life cycle, coins, ticks and delayed calls.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"
#include "game/player/camera_control.h"
#include "game/player/character_control.h"
#include "game/player/input_control.h"
#include "game/player/movement_control.h"
#include "game/player/player_control.h"
#include "game/quests/quest.h"
#include "game/services/desktop_ad_service.h"
#include "game/services/kelvar.h"
#include "game/services/sponsor_card.h"
#include "game/shell/game_control.h"
#include "game/shell/level_control.h"
#include "game/shell/main_game_control.h"
#include "game/shell/screens.h"
#include "game/shell/section.h"
#include "game/ui/found_item_popup.h"
#include "game/ui/quest_info_bar.h"
#include "game/ui/quest_popup.h"
#include "game/ui/tutorial_elements.h"
#include "support/game_world.h"

namespace {

using Kelvar_Test::Frame;

// Loads the small fixture content but steps no frame, so a test can still change the game, such as
// its level list, before the launch flow reads it. Tests that need a level in play run the world
// for a second first.
class Shell_Flow : public ::testing::Test {
 protected:
  Shell_Flow() : World(Kelvar_Test::Make_Game_World(Kelvar_Test::Game_Fixtures())) {
    Kelvar_Test::Load(*World, "Main");
  }
  Game_Control& Game() { return *Kelvar::Game_Control; }
  std::unique_ptr<Engine::Runtime> World;
};

// Hears the slow tick.
class Counter : public Engine::Component {
 public:
  // Keeps the value of every tick, so a test can check what was passed as well as that it came.
  std::vector<float> Slow_Values;
  void Slow(float interval) { Slow_Values.push_back(interval); }
};

TEST_F(Shell_Flow, Launch_Requests_The_Level_After_The_Loader_And_The_Fade_Then_Plays) {
  World->Step_Frame(Frame);  // first frame: loader starts
  // Taken after the first frame, because the loader's time counts from there.
  double first_frame = World->Time();
  while (Game().Current_Scene_Name.empty() && World->Time() < 2) World->Step_Frame(Frame);
  // The flow can only move on at a frame's end, so the measured time may be off by up to one
  // frame; the 1e-6 covers rounding.
  EXPECT_NEAR(World->Time() - first_frame, 0.35, Frame + 1e-6) << "0.1 s of loader, then the 0.25 s fade";
  EXPECT_EQ(Game().Current_Scene_Name, "Level_Test");
  EXPECT_FALSE(Kelvar::Input_Control->Input_Enabled) << "the game section disabled input";
  // The scene's name is set one frame before the level is there, so Playing is checked only after
  // this step.
  World->Step_Frame(Frame);  // the scene loads and is linked
  EXPECT_TRUE(Game().Playing);
  EXPECT_TRUE(Kelvar::Level_Control);
}

TEST_F(Shell_Flow, Level_Index_Wraps_Over_The_Level_List) {
  // With four levels, index 5 gives 5 - 4 = 1, so L1. For -6 the C++ remainder is -2, which is no
  // valid index; adding 4 gives 2, so L2. Likewise -4 gives 0 and -1 gives 3.
  Game().Levels = {"L0", "L1", "L2", "L3"};
  // A negative index (a hand-edited or damaged store) folds back into range too.
  for (auto [index, scene] : {std::pair{0, "L0"}, std::pair{5, "L1"}, std::pair{7, "L3"}, std::pair{-1, "L3"},
                              std::pair{-4, "L0"}, std::pair{-6, "L2"}}) {
    Game().Current_Level_Index = index;
    EXPECT_EQ(Game().Get_Current_Level_Scene_Name(), scene) << index;
    EXPECT_EQ(Game().Current_Level_Index, index) << "the stored index is never wrapped";
  }
}

TEST_F(Shell_Flow, Spending_Needs_Enough_Coins) {
  // Spending the whole balance is allowed, 10 of 10 leaving 0. With 9 the call is refused and
  // takes nothing, not even a part.
  Game().Coins = 10;
  EXPECT_TRUE(Game().Spend_Coins(10));
  EXPECT_EQ(Game().Coins, 0);
  Game().Coins = 9;
  EXPECT_FALSE(Game().Spend_Coins(10));
  EXPECT_EQ(Game().Coins, 9);
  // Earned coins are counted for the current level, which starts at 0 here.
  Game().Earn_Coins(3);
  EXPECT_EQ(Game().Current_Level_Coins, 3);
}

TEST_F(Shell_Flow, A_Level_Without_Its_Control_Object_Is_Never_Ready) {
  // Takes effect because no frame has run yet: the launch flow has still to ask for its first
  // level.
  Game().Levels = {"Level_No_Link"};
  Kelvar_Test::Run(*World, 1);
  // Exactly one message in a second of frames: the failed link is not tried and logged again each
  // frame.
  EXPECT_EQ(World->Log().Count("Cannot link to level scene!"), 1);
  EXPECT_FALSE(Game().Playing);
  EXPECT_FALSE(Kelvar::Level_Control);
}

TEST_F(Shell_Flow, Completing_Disables_Input_Failing_Leaves_It) {
  Kelvar_Test::Run(*World, 1);
  ASSERT_TRUE(Game().Playing);
  // Switched on by hand, so that finding it on after the failure shows that failing did not touch
  // it.
  Kelvar::Input_Control->Enable_Input();
  Kelvar::Level_Control->Level_Failed();
  EXPECT_FALSE(Game().Playing);
  EXPECT_TRUE(Kelvar::Input_Control->Input_Enabled);
  // Failing leaves the level index alone, which is what makes the next button load the same level
  // again.
  EXPECT_EQ(Game().Current_Level_Index, 0);
}

TEST_F(Shell_Flow, Next_After_A_Completed_Level_Loads_The_Next_Level_And_Unloads_The_Old) {
  Kelvar_Test::Run(*World, 1);
  // A Ref turns false once its scene is destroyed, which is how the unloading is checked below; a
  // raw pointer would dangle.
  Engine::Ref<Engine::Scene> first(World->Find_Scene("Level_Test"));
  Kelvar::Level_Control->Level_Completed();
  EXPECT_FALSE(Kelvar::Input_Control->Input_Enabled);
  // The level-complete screen is not in this fixture, so its next button is pressed
  // through the section directly.
  Kelvar::Section_Control->Level_Complete_Section->Next_Clicked();
  // One second is enough for the change of levels to finish and play to begin again.
  Kelvar_Test::Run(*World, 1);
  EXPECT_EQ(Game().Current_Level_Index, 1);
  EXPECT_EQ(Game().Current_Scene_Name, "Level_Second");
  EXPECT_FALSE(first) << "the previous level scene is unloaded";
  EXPECT_TRUE(Game().Playing);
}

TEST_F(Shell_Flow, Next_After_A_Failed_Level_Loads_The_Same_Level_Afresh) {
  Kelvar_Test::Run(*World, 1);
  // The old and the new scene share a name, so finding Level_Test afterwards would not show a
  // reload. The Ref follows this one instance and tells the two apart.
  Engine::Ref<Engine::Scene> first(World->Find_Scene("Level_Test"));
  Kelvar::Level_Control->Level_Failed();
  Kelvar::Section_Control->Level_Failed_Section->Next_Clicked();
  Kelvar_Test::Run(*World, 1);
  EXPECT_EQ(Game().Current_Level_Index, 0);
  EXPECT_FALSE(first) << "the failed level's scene was unloaded";
  EXPECT_NE(World->Find_Scene("Level_Test"), nullptr) << "and a fresh copy loaded";
  EXPECT_TRUE(Game().Playing);
}

TEST(Shell_Flow_On_The_Island, A_Joystick_Vector_Reaches_The_Player_Only_While_Playing) {
  auto world = Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content");
  Kelvar_Test::Load(*world, "Main");
  // A single frame leaves the launch flow unfinished, so the first joystick vector arrives before
  // play.
  world->Step_Frame(Frame);
  Movement_Control* movement = Kelvar::Player_Control->Movement_Control.Get();
  ASSERT_NE(movement, nullptr);
  Kelvar::Game_Control->On_Joystick({1, 0});
  EXPECT_EQ(movement->Movement_Vector.x, 0) << "dropped, not queued";
  Kelvar_Test::Run(*world, 1);
  ASSERT_TRUE(Kelvar::Game_Control->Playing);
  // The same vector as before, so the only difference between the two calls is whether the level
  // is playing.
  Kelvar::Game_Control->On_Joystick({1, 0});
  EXPECT_EQ(movement->Movement_Vector.x, 1);
}

// A level-play listener that looks at the player when play begins.
class Play_Probe : public Engine::Component {
 public:
  // Heard keeps apart a probe that was never called and one that was called too early; both would
  // leave the other flags false.
  bool Heard = false, Player_Wired = false, Input_Enabled = false;
  void On_Level_Play() {
    Heard = true;
    Character_Control* character = Kelvar::Player_Control->Character_Control.Get();
    // A missing character counts as not wired instead of being dereferenced.
    Player_Wired = character && character->Action_Performed_Callback;
    Input_Enabled = Kelvar::Input_Control->Input_Enabled;
  }
};

TEST(Shell_Flow_On_The_Island, A_Level_Play_Listener_Ahead_Of_The_Player_Finds_It_Wired) {
  auto world = Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content");
  Kelvar_Test::Load(*world, "Main");
  auto& probe = world->Create_Object("Quest_Like").Add_Component<Play_Probe>();
  // As a quest authored before the player in the scene would be: first in the list.
  auto& listeners = Kelvar::Game_Control->Level_Play_Listeners;
  // Put at the front rather than appended: behind the player's own listener it would find the
  // player wired even if that listener did the wiring, and the test would prove nothing.
  listeners.insert(listeners.begin(), Engine::Bind<&Play_Probe::On_Level_Play>(&probe));
  Kelvar_Test::Run(*world, 1);
  ASSERT_TRUE(probe.Heard);
  EXPECT_TRUE(probe.Player_Wired) << "the player's actions reach its broadcast before anyone hears play begin";
  EXPECT_TRUE(probe.Input_Enabled);
}

// The island from its first launch, with one pointer driven frame by frame.
class Island_Pointer : public ::testing::Test {
 protected:
  // Plays the first second here, so each test begins with the level running and the first quest's
  // card open.
  Island_Pointer() : World(Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content", "")) {
    Kelvar_Test::Load(*World, "Main");
    Kelvar_Test::Run(*World, 1);
  }
  // Queues one event and steps one frame, so its effect can be checked on return and two phases
  // never share a frame. The time spent in a drag is therefore one frame for each call.
  void Pointer(Engine::e_Pointer_Phase phase, Engine::Vector2 at, Engine::Vector2 delta = {}) {
    Engine::Pointer_Dispatch::Of(*World).Queue({phase, at, delta});
    World->Step_Frame(Frame);
  }
  // A finger's tap on the middle of `object`.
  void Tap(const Engine::Scene_Object& object) {
    // The object needs a Rect_Transform. The point is taken when the tap is made, so it follows
    // the current layout.
    Engine::Vector2 at = object.Get_Component<Engine::Rect_Transform>()->Screen_Rect().Center();
    Pointer(Engine::e_Pointer_Phase::Down, at);
    Pointer(Engine::e_Pointer_Phase::Up, at);
  }
  Game_Screen& Screen() { return *Kelvar::UI_Control->Game_Screen; }
  Quest_Popup& Quest_Card() { return *Screen().Quest_Popup; }
  Movement_Control& Movement() { return *Kelvar::Player_Control->Movement_Control; }
  std::unique_ptr<Engine::Runtime> World;
};

// The first quest's card asks to be started from the first frame of play: one
// instruction at a time, and no drag walks away from it unanswered.
TEST_F(Island_Pointer, A_Drag_Cannot_Dismiss_The_First_Quest_Card_And_The_Swipe_Hint_Waits_For_It) {
  ASSERT_TRUE(Quest_Card().Asks_For_Answer());
  // Kept by reference, so the later check can tell by address that the same quest is still shown.
  Quest& first = *Quest_Card().Shown_Quest();
  Engine::Scene_Object& swipe_hint = *Kelvar::UI_Control->Tutorial_Elements->Swipe_Freely;
  EXPECT_FALSE(swipe_hint.Active_Self()) << "one instruction at a time";

  const Engine::Vector3 stood = Kelvar::Player_Control->Transform().Position();
  Pointer(Engine::e_Pointer_Phase::Down, {540, 600});
  // Thirty steps of 10 px take the pointer from 540 to 840, each delta matching its move, as a
  // real finger would send them.
  for (int step = 1; step <= 30; ++step) Pointer(Engine::e_Pointer_Phase::Drag, {540 + 10.0f * step, 600}, {10, 0});
  Kelvar_Test::Run(*World, 1);
  EXPECT_EQ(Movement().Movement_Vector.Magnitude(), 0);
  // Compares positions as well as the movement vector, since the player could still be carried
  // along with the vector at 0.
  EXPECT_LT((Kelvar::Player_Control->Transform().Position() - stood).Magnitude(), 0.05f) << "the card holds the player";
  EXPECT_EQ(Quest_Card().Shown_Quest(), &first) << "and stays open";
  EXPECT_EQ(first.State, Quest::e_Quest_State::Enabled);
  // Lifts the finger where the drag ended; the tap on the start button then begins as a new press.
  Pointer(Engine::e_Pointer_Phase::Up, {840, 600});
  EXPECT_FALSE(swipe_hint.Active_Self());

  Tap(*Quest_Card().Start_Button);
  EXPECT_EQ(first.State, Quest::e_Quest_State::Started);
  EXPECT_TRUE(Screen().Quest_Info_Bar->Object().Active_Self());
  // The hint appears in the frame after the answer, not within the tap itself.
  World->Step_Frame(Frame);
  EXPECT_TRUE(swipe_hint.Active_Self()) << "the swipe hint follows the answered card";
  Pointer(Engine::e_Pointer_Phase::Down, {540, 600});
  // One jump of 300 px, 540 to 840, is enough to walk; the delta has to agree with the two
  // positions.
  Pointer(Engine::e_Pointer_Phase::Drag, {840, 600}, {300, 0});
  EXPECT_GT(Movement().Movement_Vector.x, 0.5f) << "and the drag walks";
}

// Show and Close are given the world because the ad service is reached through it; the found item
// card is reached through Kelvar and ignores it.
struct Card_Case {
  const char* Name;
  std::function<void(Engine::World&)> Show;
  std::function<void(Engine::World&)> Close;
};

class Card_Over_The_Game : public Island_Pointer, public ::testing::WithParamInterface<Card_Case> {};

// A card that takes the pointer stops the character under it; a drag held through it
// walks on from where the pointer is once the card closes.
TEST_P(Card_Over_The_Game, Stops_The_Character_And_A_Held_Drag_Walks_Again_After_It_Closes) {
  // The first quest's card holds the player, so it has to be answered before any drag can walk.
  Tap(*Quest_Card().Start_Button);
  Pointer(Engine::e_Pointer_Phase::Down, {540, 600});
  Pointer(Engine::e_Pointer_Phase::Drag, {840, 600}, {300, 0});
  ASSERT_GT(Movement().Movement_Vector.x, 0.5f) << "walking";

  GetParam().Show(*World);
  // No pointer event is sent here: opening the card must be enough to stop the player, with the
  // finger still down.
  World->Step_Frame(Frame);
  EXPECT_EQ(Movement().Movement_Vector.x, 0) << "the card took the pointer: the player stops";
  const Engine::Vector3 stopped = Kelvar::Player_Control->Transform().Position();
  // Moves the held pointer on by 100 px under the open card, then waits a second in which a
  // walking player would go well beyond the 0.3 allowed.
  Pointer(Engine::e_Pointer_Phase::Drag, {940, 600}, {100, 0});
  Kelvar_Test::Run(*World, 1);
  EXPECT_LT((Kelvar::Player_Control->Transform().Position() - stopped).Magnitude(), 0.3f) << "no walking under it";

  GetParam().Close(*World);
  Kelvar_Test::Run(*World, 0.1);
  // There is no new press: the pointer moves from 940 to 1040 in the drag begun before the card
  // opened, and that alone must start the walk again.
  Pointer(Engine::e_Pointer_Phase::Drag, {1040, 600}, {100, 0});
  EXPECT_GT(Movement().Movement_Vector.x, 0.5f) << "the held drag walks again from where the pointer is";
}

// Requires the world's Ad_Service to be a Desktop_Ad_Service, since the cast's result is
// dereferenced at once.
Desktop_Ad_Service& Ads(Engine::World& world) {
  return *dynamic_cast<Desktop_Ad_Service*>(world.Service<Ad_Service>());
}
Found_Item_Popup& Found_Item() { return *Kelvar::UI_Control->Game_Screen->Found_Item_Popup; }

// Each case opens its card directly, without playing up to it, and closes it in its own way: the
// sponsor card by Close, the found item by its pickup button.
INSTANTIATE_TEST_SUITE_P(
    Cards, Card_Over_The_Game,
    ::testing::Values(Card_Case{"Rewarded_Sponsor_Card", [](Engine::World& w) { Ads(w).Show_Rewarded({}); },
                                [](Engine::World& w) { Ads(w).Card()->Close(); }},
                      Card_Case{"Found_Item_Card",
                                [](Engine::World&) { Found_Item().Show({}, "Axe_Tool", "You found an axe!"); },
                                [](Engine::World&) { Found_Item().Pickup_Clicked(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Shell_Flow_On_The_Island, The_Level_Complete_Screen_Comes_With_Its_Confetti) {
  auto world = Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content");
  Kelvar_Test::Load(*world, "Main");
  Kelvar_Test::Run(*world, 1);
  Level_Completed_Screen& screen = *Kelvar::UI_Control->Level_Completed_Screen;
  std::vector<Engine::Particle_System*> confetti;
  screen.Object().Get_Components_In_Children(confetti, true);
  ASSERT_FALSE(confetti.empty());
  // Checked before the level ends, so particles found later must come from the screen being shown.
  EXPECT_TRUE(confetti.front()->Particles().empty()) << "nothing plays on its own";
  // The level ends far from where the island began.
  Kelvar::Player_Control->Transform().Set_Position({-30, 0, 25});
  // Time passes between the move and the end of the level, so the burst is judged against the
  // camera as it stands by then, not as it stood at the start.
  Kelvar_Test::Run(*world, 2);
  Kelvar::Level_Control->Level_Completed();
  world->Step_Frame(Frame);
  ASSERT_TRUE(screen.Object().Active_Self());
  const auto& particles = confetti.front()->Particles();
  ASSERT_FALSE(particles.empty()) << "the burst plays as the screen shows";
  const Engine::Camera& camera = *Kelvar::Camera_Control->Camera;
  const Engine::Vector2 pixels = Engine::Pointer_Dispatch::Of(*world).Screen_Size();
  const Engine::Vector3 seen = camera.World_To_Screen(particles.front().Position, pixels);
  // The depth z must be positive as well, because a point behind the camera can still project to x
  // and y within the screen.
  EXPECT_TRUE(seen.z > 0 && seen.x > 0 && seen.x < pixels.x && seen.y > 0 && seen.y < pixels.y)
      << "the burst goes off in sight, at (" << seen.x << ", " << seen.y << ") px";
}

TEST(Shell_Flow_On_The_Island, Two_Minutes_Of_Play_Bring_No_Interstitial_Card_Unless_The_Demo_Is_On) {
  for (const char* mode : {"", "demo"}) {
    // Each mode gets its own world, so time and ads start afresh.
    auto world = Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content", mode);
    Kelvar_Test::Load(*world, "Main");
    auto* ads = dynamic_cast<Desktop_Ad_Service*>(world->Service<Ad_Service>());
    ASSERT_NE(ads, nullptr);
    // -1 stands for no card seen. The loop ends at the first card or after 120 s, so the demo run
    // need not play the full two minutes.
    double first_card = -1;
    while (world->Time() < 120 && first_card < 0) {
      world->Step_Frame(Frame);
      if (ads->Card()) first_card = world->Time();
    }
    // Reads the first character: for "" it is the terminating zero, which takes the else branch.
    if (*mode) EXPECT_GT(first_card, 0) << "the demo shows the autosaves' interstitials";
    else EXPECT_LT(first_card, 0) << "a card came at " << first_card << " s";
  }
}

TEST_F(Shell_Flow, A_Slow_Tick_Listener_Added_While_Playing_Hears_The_Interval) {
  Kelvar_Test::Run(*World, 1);
  auto& counter = World->Create_Object("Counter").Add_Component<Counter>();
  // Added when play has already begun, so the tick must pick up listeners that were not there at
  // its start.
  Game().Add_Slow_Update_Listener(Engine::Bind<&Counter::Slow>(&counter));
  // Slightly more than the one-second interval, so at least one tick falls within it whatever the
  // frame rounding.
  Kelvar_Test::Run(*World, 1.05);
  ASSERT_FALSE(counter.Slow_Values.empty());
  // Compared exactly: the listener is given the interval itself, not the sum of the frames that
  // passed, which would seldom be exactly 1.
  EXPECT_EQ(counter.Slow_Values.front(), 1.0f);
}

}  // namespace
