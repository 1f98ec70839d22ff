// The player: joystick to movement, walking animation, action reports, the running
// boots and the player's save record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/core/class_registry.h"
#include "engine/frame/runtime.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/pointer_dispatch.h"
#include "game/player/camera_control.h"
#include "game/player/character_control.h"
#include "game/player/movement_control.h"
#include "game/player/player_control.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"
#include "game/shell/screens.h"
#include "game/ui/quest_popup.h"
#include "support/game_world.h"
#include "support/temp_content.h"

namespace {

using Kelvar_Test::Frame;

// Checks the player on two levels. Most tests use a player assembled by hand on a flat ground:
// joystick input goes through the player control to the movement control, which sets the body's
// velocity and the walk animation, while the power-up scales speed and shows the boots. The later
// tests load the main scene over a store on disk, and relaunch it to see what a save brings back.
// Physics moves the body only when the world steps, so a test on distance or heading has to step
// frames after the input.
class Player_Test : public ::testing::Test {
 protected:
  Player_Test() : World(Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content")) {
    auto& ground = World->Create_Object("Ground");
    ground.Add_Component<Engine::Ground_Collider>();
    auto& o = World->Create_Object("Player");
    // Kept inactive while the parts are added, so that the animator and the boots are in place
    // before the creation hooks run at the switch to active below.
    o.Set_Active(false);
    o.Transform().Set_Position({0, 0.05f, 0});
    Body = &o.Add_Component<Engine::Rigid_Body>();
    Body->Set_Freeze_Rotation(true, true, true);
    auto& capsule = o.Add_Component<Engine::Capsule_Collider>();
    capsule.Set_Center({0, 0.9f, 0});
    Movement = &o.Add_Component<Movement_Control>();
    Character = &o.Add_Component<Character_Control>();
    Player = &o.Add_Component<Player_Control>();
    auto& model = World->Create_Object("Model", &o);
    Animator = &model.Add_Component<Engine::Animator>();
    Animator->Set_Controller("Character");
    Character->Character_Animator = Animator;
    Boots = &World->Create_Object("Running_Boots", &model);
    Boots->Set_Active(false);
    o.Set_Active(true);
  }

  // Speed of the body over the horizontal plane after holding `joystick` a while.
  float Held_Speed(Engine::Vector2 joystick) {
    // Average speed from net displacement over 60 frames. Height is left out, so settling on the
    // ground does not count. The time taken to get up to speed does count, which is why callers
    // compare with a tolerance.
    Player->On_Joystick(joystick);
    Engine::Vector3 start = Player->Transform().Position();
    for (int i = 0; i < 60; ++i) {
      World->Step_Frame(Frame);
      Player->Fixed_Update_Player_Control();  // the game control does this while playing
    }
    Engine::Vector3 moved = Player->Transform().Position() - start;
    return Engine::Vector3{moved.x, 0, moved.z}.Magnitude() / (60 * Frame);
  }

  std::unique_ptr<Engine::Runtime> World;
  Engine::Rigid_Body* Body;
  Movement_Control* Movement;
  Character_Control* Character;
  Player_Control* Player;
  Engine::Animator* Animator;
  Engine::Scene_Object* Boots;
};

struct Deflection_Case {
  const char* Name;
  float Joystick;    // length of the joystick vector, along +x
  float Multiplier;  // running-boots speed multiplier
  float Movement;    // expected length of the movement vector
  float Walk_Speed;  // expected walking speed given to the animator
};

// Inherits the assembled player, so each case starts from a fresh world.
class Deflection_Test : public Player_Test, public ::testing::WithParamInterface<Deflection_Case> {};

TEST_P(Deflection_Test, Joystick_Length_Gives_Movement_And_Walk_Speed) {
  const Deflection_Case& c = GetParam();
  Movement->Activate_Speed_Powerup(c.Multiplier);
  Movement->Set_Movement_Vector({c.Joystick, 0});
  EXPECT_NEAR(Movement->Movement_Vector.Magnitude(), c.Movement, 1e-5);
  EXPECT_EQ(Movement->Movement_Vector.y, 0);
  EXPECT_NEAR(Character->Walk_Speed, c.Walk_Speed, 1e-5);
  EXPECT_EQ(Animator->Get_Bool("Walk"), c.Walk_Speed > 0);
}

// A length is doubled and capped at 1, and walk speed is that times 1.2 and the multiplier. So
// 0.25 gives 0.5 and 0.5 * 1.2 = 0.6; 0.51 would double to 1.02 and is cut to 1; with boots 1 *
// 1.2 * 1.5 = 1.8. At 0.05 the product would be 0.12, yet 0 is expected: the body creeps while the
// animation stays idle.
INSTANTIATE_TEST_SUITE_P(Cases, Deflection_Test,
                         ::testing::Values(Deflection_Case{"Doubled_Below_Half", 0.25f, 1, 0.5f, 0.6f},
                                           Deflection_Case{"Half_Doubled_To_One", 0.5f, 1, 1.0f, 1.2f},
                                           Deflection_Case{"Beyond_Half_Normalised", 0.51f, 1, 1.0f, 1.2f},
                                           Deflection_Case{"Moves_Too_Slow_To_Walk", 0.05f, 1, 0.1f, 0.0f},
                                           Deflection_Case{"Running_Boots", 1.0f, 1.5f, 1.0f, 1.8f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Player_Test, The_Body_Moves_At_The_Set_Speed_And_Faces_Its_Way) {
  // A quarter deflection doubles to 0.5, and 0.5 * 6 = 3. With the multiplier of 1.5 full
  // deflection gives 9, and that multiplier stays on for the last leg too.
  EXPECT_NEAR(Held_Speed({0.25f, 0}), 3.0f, 0.15f);
  Movement->Activate_Speed_Powerup(1.5f);
  EXPECT_NEAR(Held_Speed({0, 1}), 9.0f, 0.3f);
  EXPECT_NEAR(Player->Transform().Euler_Angles().y, 0, 0.5f) << "joystick y is world z";
  EXPECT_NEAR(Held_Speed({-1, 0}), 9.0f, 0.3f);
  EXPECT_NEAR(Player->Transform().Euler_Angles().y, 270, 0.5f);
}

TEST_F(Player_Test, Letting_Go_Stops_At_Once_And_Keeps_The_Heading) {
  Held_Speed({1, 0});
  Player->On_Joystick({0, 0});
  // Read before a frame is stepped, so the joystick call itself must clear the velocity rather
  // than leave it to a later update.
  EXPECT_EQ(Body->Velocity().x, 0);
  EXPECT_EQ(Body->Velocity().z, 0);
  World->Step_Frame(Frame);
  // A zero vector has no direction; the heading of 90 is left from the walk along +x.
  EXPECT_NEAR(Player->Transform().Euler_Angles().y, 90, 0.5f);
  EXPECT_FALSE(Animator->Get_Bool("Walk"));
}

class Action_Listener : public Engine::Component {
 public:
  std::vector<Action_Info> Heard;
  void Hear(Action_Info info) { Heard.push_back(info); }
};

TEST_F(Player_Test, Actions_Animate_Only_With_A_Trigger_And_Always_Reach_The_Listeners) {
  Player->Init_Player();
  auto& listener = World->Create_Object("Listener").Add_Component<Action_Listener>();
  Player->Add_Action_Listener(Engine::Bind<&Action_Listener::Hear>(&listener));
  // Bound anew from the same method and object, yet it counts as the same listener. The removal
  // below relies on that equality too.
  Player->Add_Action_Listener(Engine::Bind<&Action_Listener::Hear>(&listener));
  // A marker: the next action carries 7, which would replace the 1 if its speed were applied
  // without a trigger.
  Animator->Set_Float("Attack_Speed", 1);
  Character->Action_Performed({e_Action_Perform_Type::Collect, "Wood_Item", nullptr, "", 7});
  EXPECT_EQ(Animator->Get_Float("Attack_Speed"), 1) << "no trigger name: no parameter is set";
  ASSERT_EQ(listener.Heard.size(), 1u) << "a listener added twice is there once";
  Character->Action_Performed({e_Action_Perform_Type::Attack, "Axe", nullptr, "Attack_Axe", 1.4f});
  EXPECT_FLOAT_EQ(Animator->Get_Float("Attack_Speed"), 1.4f);
  EXPECT_EQ(listener.Heard.back().Action_Type, e_Action_Perform_Type::Attack);
  Player->Remove_Action_Listener(Engine::Bind<&Action_Listener::Hear>(&listener));
  Character->Action_Performed({});
  // Still the collect and the attack; the action after the removal was not heard.
  EXPECT_EQ(listener.Heard.size(), 2u);
}

TEST_F(Player_Test, Running_Boots_Speed_Up_Show_The_Boots_And_Run_Out) {
  // Sets just the factor; the timeout of 120 and the boots' name are already in the configuration.
  Player->Running_Boots_Powerup.Move_Speed_Multiplier = 1.5f;
  Player->Activate_Running_Boots_Powerup();
  EXPECT_TRUE(Boots->Active_Self());
  EXPECT_FLOAT_EQ(Movement->Move_Speed(), 9);
  for (int tick = 1; tick < 120; ++tick) Player->Powerup_Slow_Update(1);
  EXPECT_TRUE(Player->Running_Boots_Powerup.Active) << "still running after 119 ticks";
  Player->Powerup_Slow_Update(1);
  EXPECT_FALSE(Player->Running_Boots_Powerup.Active) << "ends on the 120th tick";
  EXPECT_FALSE(Boots->Active_Self());
  EXPECT_FLOAT_EQ(Movement->Move_Speed(), 6);
}

TEST_F(Player_Test, A_Neutral_Configuration_Touches_Neither_Speed_Nor_Model) {
  // A factor of 1 and an empty part name leave nothing to apply. Were the factor written
  // regardless, the 1.25 set next would turn into 1.
  Player->Running_Boots_Powerup = {1, 120, "", 0, false};
  Movement->Move_Speed_Powerup_Multiplier = 1.25f;  // as if something else had set it
  Player->Activate_Running_Boots_Powerup();
  EXPECT_FLOAT_EQ(Movement->Move_Speed_Powerup_Multiplier, 1.25f);
  EXPECT_FALSE(Boots->Active_Self());
  Character->Activate_Skin_Element("No_Such_Part");  // nothing happens
}

TEST_F(Player_Test, The_Save_Record_Restores_Pose_And_A_Running_Power_Up_Where_It_Was) {
  Player->Transform().Set_Position({3, 0, -4});
  Player->Transform().Set_Euler_Angles({0, 45, 0});
  Player->Running_Boots_Powerup = {1.5f, 120, "Running_Boots", 30, true};
  std::string saved = Player->Get_Save_Data();
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // record begins with the pose.
  EXPECT_EQ(saved.rfind(R"({"Position":{"x":3.0,"y":0.0,"z":-4.0},"Rotation":{"x":0.0,"y":45.0)", 0), 0u) << saved;
  // The power-up is a record of its own stored as text inside the outer one, hence the escaped
  // quotes. Existing saves have this shape, so a change to either level affects what can be read
  // back.
  EXPECT_NE(
      saved.find(
          R"("Running_Boots_Powerup":"{\"Move_Speed_Multiplier\":1.5,\"Timeout\":120.0,\"Skin_Element\":\"Running_Boots\",\"Countdown\":30.0,\"Active\":true}")"),
      std::string::npos)
      << saved;

  // Wiped first, so that what is found afterwards can have come only from the record.
  Player->Running_Boots_Powerup = {};
  Player->Transform().Set_Position({});
  Player->Set_Save_Data(saved);
  EXPECT_NEAR(Player->Transform().Position().x, 3, 1e-5);
  EXPECT_NEAR(Player->Transform().Euler_Angles().y, 45, 1e-3);
  EXPECT_EQ(Player->Running_Boots_Powerup.Countdown, 30) << "the saved countdown continues";
  EXPECT_TRUE(Boots->Active_Self());
  EXPECT_FLOAT_EQ(Movement->Move_Speed(), 9);

  Player->Set_Save_Data("{\"Position\":\"nowhere\"}");
  EXPECT_NEAR(Player->Transform().Position().x, 3, 1e-5) << "a record that cannot be read changes nothing";
}

TEST_F(Player_Test, A_Restore_Before_The_Creation_Hook_Still_Brings_The_Boots_Back) {
  auto& o = World->Create_Object("Sleeping_Player");
  o.Set_Active(false);
  auto& movement = o.Add_Component<Movement_Control>();
  o.Add_Component<Character_Control>();
  auto& player = o.Add_Component<Player_Control>();
  // The object has never been active, so the restore must reach the movement control without help
  // from the creation hook: 6 * 2 = 12. The empty part name means no model is needed.
  player.Set_Save_Data(R"({"Position":{"x":0.0,"y":0.0,"z":0.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0},)"
                       R"("Running_Boots_Powerup":"{\"Move_Speed_Multiplier\":2.0,\"Timeout\":120.0,)"
                       R"(\"Skin_Element\":\"\",\"Countdown\":30.0,\"Active\":true}"})");
  EXPECT_FALSE(player.Is_Created());
  EXPECT_FLOAT_EQ(movement.Move_Speed(), 12);
}

// A record whose parts are checked one by one: what is broken or beyond any sane
// state is refused, and only that part.
struct Restored_Record_Case {
  const char* Name;
  const char* Position;  // the record's "Position" value
  float Multiplier;      // the power-up's saved speed factor
  bool Position_Taken;
  bool Powerup_Taken;
};

class Restored_Record : public Player_Test, public ::testing::WithParamInterface<Restored_Record_Case> {};

TEST_P(Restored_Record, Costs_Only_Its_Bad_Part) {
  const Restored_Record_Case& c = GetParam();
  // Starts at x = 1 while the good records say 3, which tells a position taken from one refused.
  Player->Transform().Set_Position({1, 0, 1});
  std::string powerup = Engine::Record_To_Text(Powerup_Config{c.Multiplier, 120, "", 30, true});
  Engine::Json record = {{"Position", Engine::Json::parse(c.Position)},
                         {"Rotation", {{"x", 0}, {"y", 90}, {"z", 0}}},
                         {"Running_Boots_Powerup", powerup}};
  Player->Set_Save_Data(record.dump());
  EXPECT_EQ(Player->Transform().Position().x == 3, c.Position_Taken);
  EXPECT_TRUE(std::isfinite(Player->Transform().Position().x));
  EXPECT_NEAR(Player->Transform().Euler_Angles().y, 90, 1e-3) << "the rotation beside it is taken";
  EXPECT_EQ(Player->Running_Boots_Powerup.Active, c.Powerup_Taken);
  EXPECT_TRUE(std::isfinite(Movement->Move_Speed()));
}

// 3e38 is a valid float, but times the base speed of 6 it overflows to infinity. 3e30 is finite as
// well, so a finiteness check alone would let that position through. A factor of 0 would leave the
// player unable to move.
INSTANTIATE_TEST_SUITE_P(
    Cases, Restored_Record,
    ::testing::Values(Restored_Record_Case{"Sound", R"({"x":3,"y":0,"z":-4})", 1.5f, true, true},
                      Restored_Record_Case{"Huge_Multiplier", R"({"x":3,"y":0,"z":-4})", 3e38f, true, false},
                      Restored_Record_Case{"Zero_Multiplier", R"({"x":3,"y":0,"z":-4})", 0, true, false},
                      Restored_Record_Case{"Null_Position", R"({"x":null,"y":0,"z":-4})", 1.5f, false, true},
                      Restored_Record_Case{"Position_Beyond_The_World", R"({"x":3e30,"y":0,"z":-4})", 1.5f, false,
                                           true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The real game over a store of its own, relaunched as a player would.
class Player_On_The_Island : public ::testing::Test {
 protected:
  ~Player_On_The_Island() override { World.reset(); }
  // Drops the running game before the same file is opened again, and sets the store before the
  // scene loads, since the loader restores from it. Calling this twice in one test therefore plays
  // as quitting and starting again.
  void Launch() {
    World.reset();
    World = Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content");
    std::string problem;
    World->Set_Store(Engine::Key_Value_Store::Open(Dir / "kelvar.db", problem));
    Kelvar_Test::Load(*World, "Main");
  }
  Engine::Vector3 Player_Position() const { return Kelvar::Player_Control->Transform().Position(); }

  // Declared before Dir, which is initialised from it.
  Kelvar_Test::Temp_Content Store_Folder;
  std::filesystem::path Dir = Store_Folder.Root();
  std::unique_ptr<Engine::Runtime> World;
};

TEST_F(Player_On_The_Island, A_Drag_Of_3_4e38_Then_A_Relaunch_Brings_The_Player_Back_Where_It_Stood) {
  Launch();
  Kelvar_Test::Run(*World, 1);
  ASSERT_TRUE(Kelvar::Game_Control->Playing);
  // The first quest's card, which holds the player until answered, put away unanswered.
  Kelvar::UI_Control->Game_Screen->Quest_Popup->Hide(nullptr);
  Engine::Pointer_Dispatch::Of(*World).Queue({Engine::e_Pointer_Phase::Down, {540, 960}, {}});
  World->Step_Frame(Frame);
  // Close to the largest float, so adding to it or squaring it can overflow to infinity, which
  // would then spread into the direction and the position.
  Engine::Pointer_Dispatch::Of(*World).Queue({Engine::e_Pointer_Phase::Drag, {540, 960}, {3.4e38f, 0}});
  Kelvar_Test::Run(*World, 1);
  Engine::Vector3 stood = Player_Position();
  ASSERT_TRUE(std::isfinite(stood.x) && std::isfinite(stood.z)) << "the drag is held to the screen";
  EXPECT_GT(stood.x, 3) << "and walks the player east at full deflection";
  ASSERT_TRUE(Kelvar::Game_Control->Save_Game_Data());

  Launch();
  World->Step_Frame(Frame);
  EXPECT_NEAR(Player_Position().x, stood.x, 1e-3);
  EXPECT_NEAR(Player_Position().z, stood.z, 1e-3);
}

// Relaunched away from the spawn point, the view starts on the player: the camera does
// not pan over from where the scene put it once the title has faded.
TEST_F(Player_On_The_Island, A_Relaunch_Away_From_The_Spawn_Point_Shows_The_Player_From_The_First_Frame) {
  Launch();
  Kelvar_Test::Run(*World, 1);
  Kelvar::Player_Control->Transform().Set_Position(Player_Position() + Engine::Vector3{7, 0, 5});
  ASSERT_TRUE(Kelvar::Game_Control->Save_Game_Data());

  Launch();
  World->Step_Frame(Frame);  // the first frame: the loader restores the save
  // Taken after the second launch; references from the first would point into a destroyed world.
  const Engine::Camera& camera = *Kelvar::Camera_Control->Camera;
  const Engine::Vector2 screen = Engine::Pointer_Dispatch::Of(*World).Screen_Size();
  const Engine::Vector3 first = camera.Transform().Position();
  while (World->Time() < 1.5) {
    // Depth is asserted first because a point behind the camera projects to meaningless screen
    // coordinates. The player must then stay within the middle half of the screen both ways.
    const Engine::Vector3 seen = camera.World_To_Screen(Player_Position(), screen);
    ASSERT_GT(seen.z, 0) << "in front of the camera at " << World->Time() << " s";
    EXPECT_TRUE(seen.x > screen.x * 0.25f && seen.x < screen.x * 0.75f && seen.y > screen.y * 0.25f &&
                seen.y < screen.y * 0.75f)
        << "the player at (" << seen.x << ", " << seen.y << ") px at " << World->Time() << " s";
    // The player stands still about 8.6 units from where it was, so a camera travelling over from
    // the old place would far exceed 0.5.
    EXPECT_LT((camera.Transform().Position() - first).Magnitude(), 0.5f) << "panning at " << World->Time() << " s";
    World->Step_Frame(Frame);
  }
}

TEST_F(Player_On_The_Island, A_Value_That_Cannot_Be_Saved_Keeps_The_Record_Saved_Before) {
  const struct {
    const char* Name;
    // Plain function pointers suffice, as the lambdas capture nothing.
    void (*Spoil)(Player_Control& player);
  } cases[] = {
      {"a position of the record itself",
       [](Player_Control& p) {
         p.Transform().Set_Position({std::numeric_limits<float>::infinity(), 0, 5});
       }},
      {"a countdown of the powerup's record, nested in it as text",
       [](Player_Control& p) { p.Running_Boots_Powerup.Countdown = std::numeric_limits<float>::quiet_NaN(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh game for each case, so a spoiled value does not carry over; the store is shared, and
    // a good record is written again before the spoiling.
    Launch();
    Kelvar_Test::Run(*World, 1);
    Kelvar::Player_Control->Transform().Set_Position({2, 0, 5});
    ASSERT_TRUE(Kelvar::Game_Control->Save_Game_Data());
    std::string before = World->Store().Get_String("Scene_Save_Data");
    c.Spoil(*Kelvar::Player_Control);
    // Saving reports success even though the old record is kept, so the result alone does not
    // reveal the refusal; the stored text and the log do. JSON has no form for infinity or NaN.
    ASSERT_TRUE(Kelvar::Game_Control->Save_Game_Data());
    EXPECT_EQ(World->Store().Get_String("Scene_Save_Data"), before) << "no null ever reaches the store";
    EXPECT_TRUE(World->Log().Contains("holds a value that cannot be saved"));
  }
}

}  // namespace
