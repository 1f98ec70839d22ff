// The tool base and the holder: the attack loop's rhythm, which entities a tool keeps
// and when it asks, one active tool, the rewarded upgrade's countdown, the save record
// and the kind and image lookups.
#include <gtest/gtest.h>

#include "game/entities/waterable_entity.h"
#include "game/tools/melee_tools.h"
#include "game/tools/spear_tool.h"
#include "support/tools_world.h"

namespace {

using Kelvar_Test::Frame;
using Kelvar_Test::Run_For;
using Kelvar_Test::Tools_World;
constexpr auto Tree = e_Entity_Type::Tree_Entity;
constexpr auto Rock = e_Entity_Type::Rock_Entity;

// The named object must carry an Entity, because the component pointer is dereferenced unchecked.
// It is returned by reference so a test can set its health or move it before the next frame runs.
Entity& Spawn_Entity(Tools_World& w, const char* name, Engine::Vector3 at) {
  return *w.Spawn(name, at).Get_Component<Entity>();
}

TEST(Attack_Loop, An_Active_Axe_Swings_At_Its_Rhythm_And_Hits_Every_Tree_In_Range) {
  Tools_World w;
  auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree});
  w.Play();
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Axe_Tool);
  Entity* trees[] = {&Spawn_Entity(w, "Tree_Entity", {1.2f, 0, 0}), &Spawn_Entity(w, "Tree_Entity", {-1.2f, 0, 0}),
                     &Spawn_Entity(w, "Tree_Entity", {0, 0, 1.2f})};
  Spawn_Entity(w, "Rock_Entity", {0, 0, -1.2f});  // not a target of the axe
  Run_For(*w.World, 6);
  EXPECT_FALSE(w.Popup_Shown()) << "an active tool with nothing to offer asks nobody";
  std::vector<double> swings = w.Recorder->Times(e_Action_Perform_Type::Attack);
  ASSERT_EQ(swings.size(), 5u) << "five swings fell 5-health trees, and the loop ends with them";
  // One frame of slack is allowed because the world advances in whole frames, so a swing due
  // between two frames is seen at the later one.
  for (size_t i = 1; i < swings.size(); ++i)
    EXPECT_NEAR(swings[i] - swings[i - 1], 0.75 / 0.85, Frame + 1e-6) << "swing " << i;
  std::vector<double> kills = w.Recorder->Times(e_Action_Perform_Type::Kill);
  ASSERT_EQ(kills.size(), 3u) << "one swing hits all three, each tree dies once";
  // Kills are measured from the fifth swing, whose hit lands 0.36 / 0.85 = 0.42 s after the swing
  // begins: the delay shrinks or grows with the attack speed just as the interval does.
  for (double k : kills) EXPECT_NEAR(k - swings[4], 0.36 / 0.85, Frame + 1e-6);
  for (Entity* t : trees) EXPECT_FALSE(t->Is_Alive());
  // The first thing recorded is a swing, since a kill cannot come before the hit of an attack that
  // has already been reported.
  const Action_Info& swing = w.Recorder->Heard.front().Info;
  EXPECT_EQ(swing.Type_Info, "Axe_Tool");
  EXPECT_EQ(swing.Trigger_Animation, "Attack_Axe");
  EXPECT_FLOAT_EQ(swing.Animation_Speed, 0.85f);
  EXPECT_FALSE(axe.Auto_Attack_Running);
}

TEST(Attack_Loop, A_Swing_Hits_Only_What_Is_In_Range_When_It_Lands) {
  Tools_World w;
  auto& pickaxe = w.Add_Tool<Pickaxe_Tool>("Pickaxe", {Rock});
  pickaxe.Attack_Interval = 100;  // one swing
  w.Play();
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Pickaxe_Tool);
  Entity& rock = Spawn_Entity(w, "Rock_Entity", {1.2f, 0, 0});
  // A tenth of a second is enough for the swing to begin but not for its hit to land. The rock has
  // to move inside that gap, otherwise the test would not tell a target check at the hit from one
  // at the start of the swing.
  Run_For(*w.World, 0.1);
  ASSERT_EQ(w.Recorder->Count(e_Action_Perform_Type::Attack), 1u);
  rock.Object().Transform().Set_Position({20, 0, 0});
  // This run carries the swing past its hit, so the untouched health of 5 means the blow missed
  // and not that it is still on its way.
  Run_For(*w.World, 0.5);
  EXPECT_FLOAT_EQ(rock.Health, 5) << "the rock left before the hit";
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Attack), 1u) << "the swing was still reported";
}

TEST(Tool_Range, Keeps_Its_Target_Kinds_And_Asks_Only_When_Unlocked) {
  Tools_World w;
  auto& locked = w.Add_Tool<Axe_Tool>("Locked_Axe", {Tree}, 2, false);
  auto& pickaxe = w.Add_Tool<Pickaxe_Tool>("Pickaxe", {Rock});
  w.Play();
  Entity& tree = Spawn_Entity(w, "Tree_Entity", {1.2f, 0, 0});
  Entity& dead_rock = Spawn_Entity(w, "Rock_Entity", {-1.2f, 0, 0});
  // The rock dies before the first frame runs, so the pickaxe's volume meets it already dead.
  dead_rock.Handle_Die();
  Run_For(*w.World, 0.2);
  EXPECT_TRUE(locked.Entities_In_Range.empty()) << "a locked tool ignores its volume";
  ASSERT_EQ(pickaxe.Entities_In_Range.size(), 1u) << "a dead target is kept, only the kind is judged on entry";
  EXPECT_FALSE(w.Popup_Shown()) << "but nothing alive is there to ask for";
  // Moves the tree far out of reach. The list was empty before this, so the check after it guards
  // against a leave being handled for a tree that the locked axe never took in.
  tree.Object().Transform().Set_Position({30, 0, 0});
  Run_For(*w.World, 0.2);
  EXPECT_TRUE(locked.Entities_In_Range.empty()) << "nor does it hear the leave";
}

// A range volume tells of a body only when it enters: a tree that stood in reach while
// the axe was locked, or while the level restarted, is felled all the same.
TEST(Tool_Range, Takes_What_Already_Stands_In_Reach) {
  struct Case {
    const char* Name;
    bool Restart;  // the axe is unlocked first and chopping when the level restarts
  };
  // In both cases the tree is already inside the volume when the axe has to notice it, so no new
  // entry will report it. The axe must look for what stands there at the moment it is unlocked or
  // the character is set up again.
  for (const Case& c : {Case{"unlocked beside the tree", false}, Case{"after the level restarts", true}}) {
    SCOPED_TRACE(c.Name);
    Tools_World w;
    auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree}, 2, false);
    w.Play();
    if (c.Restart) w.Control->Unlock_Tool(e_Attack_Tool_Type::Axe_Tool);
    Entity& tree = Spawn_Entity(w, "Tree_Entity", {1.2f, 0, 0});
    // At one health a hit, as the first test shows, 20 health takes 20 swings: 19 intervals of
    // 0.88 s and a last hit after 0.42 s, about 17 s. The tree therefore outlives the first 0.5 s
    // and falls well within the 30 s that follow.
    tree.Health = 20;
    Run_For(*w.World, 0.5);
    if (c.Restart) {
      ASSERT_TRUE(axe.Auto_Attack_Running) << "the axe chops the tree before the restart";
      // Sets the character up again with the same recorder as its listener, which is how the
      // restart is brought about here. The tree is neither moved nor spawned anew.
      w.Character->Init_Character(Engine::Bind<&Kelvar_Test::Action_Recorder::Hear>(w.Recorder));  // Next
    } else {
      w.Control->Unlock_Tool(e_Attack_Tool_Type::Axe_Tool);
    }
    Run_For(*w.World, 30);
    EXPECT_FALSE(tree.Is_Alive()) << "the tree in reach was never felled";
  }
}

TEST(Tool_Arbitration, Unlocking_Switches_The_Tool_In_The_Hand) {
  Tools_World w;
  auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree}, 2, false);
  auto& pickaxe = w.Add_Tool<Pickaxe_Tool>("Pickaxe", {Rock});
  w.Play();
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Pickaxe_Tool);
  // A hundred health keeps the rock standing for the whole test, so the pickaxe's loop can end
  // only because of the switch and not for want of a target.
  Spawn_Entity(w, "Rock_Entity", {1.2f, 0, 0}).Health = 100;
  Run_For(*w.World, 0.5);
  ASSERT_TRUE(pickaxe.Auto_Attack_Running);

  // No spear was added to this world, so the holder finds no tool of that kind and must leave the
  // pickaxe active and visible.
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Spear_Tool);
  EXPECT_TRUE(pickaxe.Tool_Active()) << "a kind nobody holds changes nothing";
  EXPECT_TRUE(pickaxe.Tool_Model->Active_Self());

  w.Player_Control->Unlock_Tool(e_Attack_Tool_Type::Axe_Tool);  // as a game action does, through the character
  EXPECT_TRUE(axe.Unlocked && axe.Tool_Active() && axe.Tool_Model->Active_Self());
  EXPECT_FALSE(pickaxe.Tool_Active() || pickaxe.Tool_Model->Active_Self() || pickaxe.Tool_Model_Upgrade->Active_Self());
  EXPECT_EQ(w.Control->Active_Tool, axe.Tool_Kind());
  // The switch does not cut the sleeping loop short; the loop finds out when it next wakes.
  // Counting now and again after 2 s shows that this wake-up ends it without one more swing.
  size_t swings = w.Recorder->Count(e_Action_Perform_Type::Attack);
  Run_For(*w.World, 2);
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Attack), swings) << "the pickaxe stopped at its next wake-up";
  EXPECT_FALSE(axe.Auto_Attack_Running) << "unlocking does not start the loop without a target";

  // The model is hidden by hand because the axe is already active. Without this, unlocking it
  // again could do nothing and the check would still pass.
  axe.Tool_Model->Set_Active(false);
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Axe_Tool);
  EXPECT_TRUE(axe.Tool_Model->Active_Self()) << "unlocking the active tool shows it again";
  EXPECT_FALSE(pickaxe.Tool_Active());
}

TEST(Tool_Arbitration, A_Tool_Taken_Back_Before_Its_Loop_Woke_Keeps_One_Rhythm) {
  Tools_World w;
  auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree});
  w.Add_Tool<Pickaxe_Tool>("Pickaxe", {Rock});
  w.Play();
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Axe_Tool);
  Spawn_Entity(w, "Tree_Entity", {1.2f, 0, 0}).Health = 100;
  Run_For(*w.World, 0.1);
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Pickaxe_Tool);  // the axe's loop sleeps, told to stop
  Run_For(*w.World, 0.2);
  // The axe is active again while its old loop still sleeps, so on waking that loop could take
  // itself for the current one and run beside the new one.
  axe.Activation_Granted(false);  // the player takes the axe back at once
  Run_For(*w.World, 3);
  std::vector<double> swings = w.Recorder->Times(e_Action_Perform_Type::Attack);
  // The first swing comes near 0 s and the new loop's at about 0.3, 1.2, 2.1 and 2.9 s, five
  // within the 3.3 s run. Had the old loop lived on as well, its swings near 0.9, 1.8 and 2.6 s
  // would raise the count to eight.
  ASSERT_EQ(swings.size(), 5u) << "the first swing, then one loop from the second on";
  // Starts at 2 because the gap between the first two swings is the 0.3 s taken by the switch away
  // and back, not the attack interval.
  for (size_t i = 2; i < swings.size(); ++i) EXPECT_NEAR(swings[i] - swings[i - 1], 0.75 / 0.85, Frame + 1e-6);
}

TEST(Rewarded_Upgrade, Speeds_Up_Shows_Its_Model_And_A_Second_One_Lengthens_The_First) {
  Tools_World w;
  auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree});
  axe.RV_Upgrade.Attack_Rate = 1.6f;
  w.Play();
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Axe_Tool);
  axe.Activate_RV_Upgrade(10);
  EXPECT_TRUE(axe.RV_Upgrade_Active);
  EXPECT_TRUE(axe.Tool_Model_Upgrade->Active_Self() && !axe.Tool_Model->Active_Self());
  EXPECT_FLOAT_EQ(axe.Attack_Speed(), 0.85f * 1.6f);
  Spawn_Entity(w, "Tree_Entity", {1.2f, 0, 0}).Health = 100;
  // The rate multiplies the tool's own speed: 0.85 * 1.6 = 1.36, so swings come every 0.75 / 1.36
  // = 0.55 s and 3 s holds more than the three needed below.
  Run_For(*w.World, 3);
  std::vector<double> swings = w.Recorder->Times(e_Action_Perform_Type::Attack);
  ASSERT_GE(swings.size(), 3u);
  EXPECT_NEAR(swings[2] - swings[1], 0.75 / (0.85 * 1.6), Frame + 1e-6);
  EXPECT_FLOAT_EQ(w.Recorder->Heard.front().Info.Animation_Speed, 0.85f * 1.6f) << "the axe's swing follows it";

  // The second upgrade adds its time to what is left: 7 + 10 = 17. After 14 s about 3 remain,
  // while two countdowns running together would have used up the 17 in about 8.5 s.
  axe.Activate_RV_Upgrade(10);  // 7 seconds were left
  Run_For(*w.World, 14);
  EXPECT_TRUE(axe.RV_Upgrade_Active) << "one countdown of 17 seconds, not two running at once";
  EXPECT_NEAR(axe.RV_Upgrade_Countdown, 3, 1);
  Run_For(*w.World, 4);
  EXPECT_FALSE(axe.RV_Upgrade_Active);
  EXPECT_TRUE(axe.Tool_Model->Active_Self() && !axe.Tool_Model_Upgrade->Active_Self()) << "the plain model is back";
}

TEST(Rewarded_Upgrade, The_Remote_Sample_Sets_The_Rate) {
  // The first element spells out std::pair so that the list's type can be deduced from it; the
  // braced ones after it are converted to that type.
  for (auto [sample, rate] : {std::pair{"Slower_RV_Axe", 1.2f}, {"Faster_RV_Axe", 1.6f}, {"", 1.3f}}) {
    Tools_World w;
    w.Ads->Sample = sample;
    auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree});
    // The authored 1.3 differs from both 1.2 and 1.6, so a named sample that failed to replace it
    // would show.
    axe.RV_Upgrade.Attack_Rate = 1.3f;
    w.Play();
    Run_For(*w.World, Frame);
    EXPECT_FLOAT_EQ(axe.RV_Upgrade.Attack_Rate, rate) << "sample \"" << sample << "\"";
  }
}

TEST(Tool_Save, Writes_Unlocked_And_The_Upgrade_Left_And_Restores_The_Upgrade) {
  Tools_World w;
  auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree}, 2, false);
  auto& spear = w.Add_Tool<Spear_Tool>("Spear", {e_Entity_Type::Animal_Entity}, 2, false);
  w.Play();
  // The record is compared as text, so the names, the order of the fields and the way the number
  // is written all count, and a change to any of them fails here.
  EXPECT_EQ(axe.Get_Save_Data(), R"({"Unlocked":false,"RV_Upgrade_Countdown":0.0})");
  axe.Set_Save_Data(R"({"Unlocked":true,"RV_Upgrade_Countdown":30.0})");
  // Unlocked, upgraded and active are separate states: restoring the record sets the first two but
  // leaves the choice of tool in the hand to the holder.
  EXPECT_TRUE(axe.Unlocked && axe.RV_Upgrade_Active);
  EXPECT_FALSE(axe.Tool_Active() || axe.Tool_Model->Active_Self() || axe.Tool_Model_Upgrade->Active_Self())
      << "a restored tool starts inactive, with nothing in the hand";
  Run_For(*w.World, 29.5);
  EXPECT_TRUE(axe.RV_Upgrade_Active);
  Run_For(*w.World, 1);
  EXPECT_FALSE(axe.RV_Upgrade_Active) << "the 30 seconds that were left, not a whole upgrade";
  EXPECT_EQ(axe.Get_Save_Data(), R"({"Unlocked":true,"RV_Upgrade_Countdown":0.0})");
  // Broken JSON must be turned away inside the call, since an exception that escaped from it would
  // fail the test.
  spear.Set_Save_Data("{not json");
  EXPECT_FALSE(spear.Unlocked) << "an unreadable record leaves the tool as it was";
}

TEST(Tool_Save, An_Upgrade_Restored_Into_A_Sleeping_Tool_Counts_Once_It_Wakes) {
  Tools_World w;
  auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree});
  axe.Set_Save_Data(R"({"Unlocked":true,"RV_Upgrade_Countdown":5.0})");  // the holder is still asleep
  axe.Activate_RV_Upgrade(5);
  EXPECT_FLOAT_EQ(axe.RV_Upgrade_Countdown, 10) << "the second lengthens the restored one";
  // These 3 s pass before the level plays and must not be counted. If they were, the upgrade would
  // end 7 s after Play and the check at 9.5 s would fail.
  Run_For(*w.World, 3);
  EXPECT_FLOAT_EQ(axe.RV_Upgrade_Countdown, 10) << "no time passes for a tool that is not there";
  w.Play();
  Run_For(*w.World, 9.5);
  EXPECT_TRUE(axe.RV_Upgrade_Active);
  Run_For(*w.World, 1);
  EXPECT_FALSE(axe.RV_Upgrade_Active);
}

TEST(Tool_Kinds, Lookups_By_Value_And_Images_By_Name) {
  Tools_World w;
  EXPECT_EQ(Attack_Tool::Get_Attack_Tool_Type(0), nullptr);
  EXPECT_EQ(Attack_Tool::Get_Attack_Tool_Type(8), nullptr);
  EXPECT_EQ(Attack_Tool::Get_Attack_Tool_Type(-1), nullptr);
  // Valid values run from 1 to one below the count; 0 has a place in the enum but no kind, which
  // is why the lookup above gives null for it. Names is indexed by the value itself.
  for (int v = 1; v < Attack_Tool_Type_Count; ++v)
    EXPECT_EQ(Attack_Tool::Get_Attack_Tool_Type(v)->Name, Engine::Enum_Names<e_Attack_Tool_Type>::Names[v]);
  Attack_Tool_Kind spear = Attack_Tool::Get_Attack_Tool_Type(e_Attack_Tool_Type::Spear_Tool);
  EXPECT_EQ(Attack_Tool::Get_Attack_Tool_Image(spear, true), "Spear_Tool_RV");
  EXPECT_EQ(Attack_Tool::Get_Attack_Tool_Image(spear, false), "Spear_Tool");
  EXPECT_EQ(Attack_Tool::Get_Attack_Tool_Image(nullptr, false), "");
  EXPECT_EQ(Attack_Tool::Get_Attack_Tool_Image(e_Attack_Tool_Type::Hand_Hit_Tool), "Hand_Hit_Tool");
  // Swaps the whole image list for one without the spear, so the kind stays valid while its image
  // is gone. This stays last because the lookups above need the full list.
  Kelvar::Settings->Attack_Tool_Images = {"Axe_Tool"};
  EXPECT_EQ(Attack_Tool::Get_Attack_Tool_Image(spear, false), "") << "a missing image gives none";
}

}  // namespace
