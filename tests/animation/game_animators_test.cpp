// The controllers of content/animators/ that the game drives by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/animation_classes.h"
#include "engine/animation/animation_library.h"
#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

using Engine::Animator;

// The one step length for the whole test, so a wait in seconds is a whole number of frames: 0.7 s
// is 42 of them.
constexpr float Frame = 1.0f / 60;
// Each name completes "Attack_" to give both the trigger that starts a swing and the state it
// leads to; the two must be spelled alike.
const char* const Tools[] = {"Axe", "Pickaxe", "Sickle", "Spear", "Hand", "Water", "Watering_Can"};

// Stands in for the component that plays the character's foot steps.
class Foot_Step_Counter : public Engine::Component {
 public:
  // Registered under its string name because no test calls it directly: the count changes only
  // through calls made by name while the world steps.
  static void Describe(Engine::Class_Builder<Foot_Step_Counter>& c) {
    c.Operation<&Foot_Step_Counter::Foot_Step_SFX>("Foot_Step_SFX");
  }
  void Foot_Step_SFX() { ++Steps; }
  int Steps = 0;
};

class Game_Animators : public testing::Test {
 protected:
  // World is a member, so it already exists when this body runs. The classes are registered here,
  // before a test can add a component of one of them.
  Game_Animators() {
    Engine::Register_Animation_Classes(World.Classes());
    World.Classes().Add<Foot_Step_Counter>("Foot_Step_Counter");
  }
  // A controller that fails to load marks the test as failed but does not end it, so the caller
  // still gets an animator and goes on.
  Animator& Make_Animator(const std::string& controller) {
    Engine::Scene_Object& object = World.Create_Object(controller);
    object.Add_Component<Foot_Step_Counter>();
    Animator& animator = object.Add_Component<Animator>();
    EXPECT_TRUE(animator.Set_Controller(controller));
    return animator;
  }
  void Run(float seconds) {
    // Adding 0.5 before the cut to int rounds to the nearest frame; a product just under 42 would
    // otherwise run 41.
    for (int i = 0, frames = static_cast<int>(seconds * 60 + 0.5f); i < frames; ++i) World.Step_Frame(Frame);
  }

  // Reads the content folder of the source tree, so these tests check the shipped controllers.
  // Each test has its own runtime, and no animator state carries over.
  Engine::Runtime World{std::string(KELVAR_SOURCE_DIR) + "/content"};
};

TEST_F(Game_Animators, Every_Controller_Reads) {
  for (const char* name : {"Character", "Worker", "Box"}) {
    std::string error;
    EXPECT_TRUE(World.Animations().Controller(name, error)) << error;
  }
}

TEST_F(Game_Animators, Every_Pose_Set_Reads) {
  int sets = 0;
  // The file name without its extension is the pose set's name, so everything placed in this
  // folder has to load as a pose set.
  for (const auto& entry : std::filesystem::directory_iterator(World.Content_Root() / "poses")) {
    std::string error;
    EXPECT_TRUE(World.Animations().Poses(entry.path().stem().string(), error)) << error;
    ++sets;
  }
  // An empty folder would pass the loop without checking anything.
  EXPECT_GT(sets, 0);
}

// A state added to a controller without a pose would stand the model still.
TEST_F(Game_Animators, Every_State_That_Moves_Has_A_Pose) {
  struct Case {
    const char* Controller;
    std::vector<std::string> Still;  // states that stand still on purpose
  };
  for (const Case& c : {Case{"Character", {}}, Case{"Worker", {}}, Case{"Box", {"Idle"}}}) {
    std::string error;
    auto controller = World.Animations().Controller(c.Controller, error);
    // Fatal, unlike the checks in the loop below, because the next lines dereference the
    // controller and its poses.
    ASSERT_TRUE(controller) << error;
    ASSERT_TRUE(controller->Poses) << c.Controller;
    for (const Engine::Animation_State& state : controller->Layers[0].States) {
      bool still = std::find(c.Still.begin(), c.Still.end(), state.Name) != c.Still.end();
      // Compares two truths, so it fails both ways: a state without a pose that is not listed as
      // still, and a listed one that has a pose. For Box, "Idle" must have none and every other
      // state must have one.
      EXPECT_EQ(controller->Poses->Find_State(state.Name) == nullptr, still) << c.Controller << " " << state.Name;
    }
  }
}

TEST_F(Game_Animators, Character_Has_The_Parameters_And_States_The_Game_Names) {
  Animator& character = Make_Animator("Character");
  using e_Type = Engine::e_Animator_Parameter_Type;
  // A fatal assertion cannot be used in a lambda that returns a value. A missing name is therefore
  // recorded as a failure and Trigger is returned, which keeps -1 from being used as an index.
  auto type_of = [&](const std::string& name) {
    const Engine::Animator_Controller& c = *character.Controller();
    int index = c.Find_Parameter(name);
    EXPECT_GE(index, 0) << name;
    return index < 0 ? e_Type::Trigger : c.Parameters[index].Type;
  };
  EXPECT_EQ(type_of("Walk"), e_Type::Bool);
  EXPECT_EQ(type_of("Walk_Speed"), e_Type::Float);
  EXPECT_EQ(type_of("Attack_Speed"), e_Type::Float);
  // Read before anything sets them, so these are the controller's own defaults: normal speed.
  EXPECT_FLOAT_EQ(character.Get_Float("Walk_Speed"), 1);
  EXPECT_FLOAT_EQ(character.Get_Float("Attack_Speed"), 1);
  for (const char* tool : Tools) {
    EXPECT_EQ(type_of(std::string("Attack_") + tool), e_Type::Trigger) << tool;
    EXPECT_TRUE(character.Has_State(std::string("Attack_") + tool)) << tool;
  }
  for (const char* state : {"Idle", "Walk", "Cheer", "Intro"}) EXPECT_TRUE(character.Has_State(state)) << state;
}

TEST_F(Game_Animators, Character_Walks_With_Foot_Steps_And_Each_Swing_Returns) {
  Animator& character = Make_Animator("Character");
  const Foot_Step_Counter& feet = *character.Object().Get_Component<Foot_Step_Counter>();
  character.Set_Bool("Walk", true);
  World.Step_Frame(Frame);
  EXPECT_EQ(character.Current_State_Name(0), "Walk");
  // Steps fall at 0.2 s and 0.6 s of the cycle and the next would come at 1.0 s, so stopping near
  // 0.7 s leaves room on both sides.
  Run(0.7f);
  EXPECT_EQ(feet.Steps, 2) << "a step at a quarter and three quarters of a 0.8 s cycle";

  // The wait of 0.5 s below covers a swing of 0.3 s and its way back. Walk stays true throughout,
  // which is why each swing returns to "Walk" and not to "Idle".
  character.Set_Float("Attack_Speed", 2);
  for (const char* tool : Tools) {
    character.Set_Trigger(std::string("Attack_") + tool);
    World.Step_Frame(Frame);
    EXPECT_EQ(character.Current_State_Name(0), std::string("Attack_") + tool);
    Run(0.5f);
    EXPECT_EQ(character.Current_State_Name(0), "Walk") << tool << " swings for 0.3 s at double speed";
  }

  character.Set_Bool("Walk", false);
  Run(0.2f);
  EXPECT_EQ(character.Current_State_Name(0), "Idle");
  // Enters the state by name, with no parameter set, so nothing has to be cleared for it to end.
  character.Play("Cheer");
  Run(1.6f);
  EXPECT_EQ(character.Current_State_Name(0), "Idle") << "the cheer ends by itself";
}

TEST_F(Game_Animators, Worker_Is_Sad_Before_Working) {
  Animator& worker = Make_Animator("Worker");
  worker.Set_Bool("Working", true);
  Run(0.3f);
  EXPECT_EQ(worker.Current_State_Name(0), "Working");
  // Working stays true while Sad is set, so this shows that Sad wins when both hold, and that
  // clearing it leads back to "Working" instead of "Idle".
  worker.Set_Bool("Sad", true);
  Run(0.3f);
  EXPECT_EQ(worker.Current_State_Name(0), "Sad");
  worker.Set_Bool("Sad", false);
  Run(0.3f);
  EXPECT_EQ(worker.Current_State_Name(0), "Working");
  worker.Set_Bool("Working", false);
  Run(0.3f);
  EXPECT_EQ(worker.Current_State_Name(0), "Idle");
}

TEST_F(Game_Animators, Box_Opens_Once_And_Stays_Open) {
  Animator& box = Make_Animator("Box");
  EXPECT_EQ(box.Current_State_Name(0), "Idle");
  box.Set_Trigger("Open");
  Run(1);
  EXPECT_EQ(box.Current_State_Name(0), "Open");
  // Exactly 1 after 60 frames: the time is held at the end of the state, neither wrapping to the
  // start nor running past it.
  EXPECT_FLOAT_EQ(box.Normalized_Time(0), 1);
}

}  // namespace
