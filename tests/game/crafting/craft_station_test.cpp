/*
 * Runs crafting stations in a small game world and checks when they take goods, produce, stop and
 * start again. A typical test stocks the inlet, makes a Production_Log, calls Play() and lets time
 * pass with Run_For; the step count then tells how far the station got. The first step falls
 * inside Play(), so stock and log have to be in place before it, and later steps come 2 seconds
 * apart. Other tests cover the worker, the actions run on enable, start and stop, and the saved
 * record.
 */
#include "game/crafting/craft_station.h"

#include <gtest/gtest.h>

#include <vector>

#include "crafting_world.h"
#include "engine/render/particle_system.h"

namespace {

using Kelvar_Test::Crafting_World;
using Kelvar_Test::Station_Recipe;
using Kelvar_Test::Worker_Slot;

// Records when any station starts a production step.
struct Production_Log {
  // The listener keeps the address of this log, so a log has to stay where it was made for as long
  // as stations can step. The count can stand for a single station because each test world here
  // holds just one.
  explicit Production_Log(Crafting_World& w) : World(w) {
    w.Station_Control->Add_Action_Listener(
        Engine::Callback<>::From_Function([this] { Times.push_back(World.World->Time()); }));
  }
  size_t Count() const { return Times.size(); }
  Crafting_World& World;
  std::vector<double> Times;
};

// Products stay lying in the outlet at this distance until a test walks the player over, which the
// counts of Get_Out_Items rely on.
constexpr Engine::Vector3 Far_Away{20, 0, 0};

// An action that shows `target` (hidden here), optionally only once.
Game_Action Show(Engine::Scene_Object& target, bool once = false) {
  // Hidden first, so that finding the target active later shows the action ran. The action keeps
  // only a pointer, so the target has to last as long as the action may run.
  target.Set_Active(false);
  Game_Action action;
  action.Action_Type = e_Game_Action_Type::Show_Object;
  action.Show_Object = &target;
  action.Trigger_Once = once;
  return action;
}

TEST(Craft_Station, A_Ready_Station_Produces_At_Level_Play_Then_Every_Interval_Until_The_Inlet_Is_Short) {
  Crafting_World w;
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.In_Count = 2, .Out_Count = 1});
  station.Inlet()->Add_Items_On_Set_Save_Data(5);
  auto& pop = w.World->Create_Object("Pop").Add_Component<Engine::Particle_System>();
  pop.Play_On_Awake = false;
  station.Outlet()->Out_Particles = &pop;
  Production_Log log(w);
  Kelvar_Test::Run_For(*w.World, 3);
  EXPECT_EQ(log.Count(), 0u) << "nothing before the level plays";

  double start = w.World->Time();
  w.Play();
  EXPECT_TRUE(station.Running);
  EXPECT_EQ(station.Inlet()->Get_Stacked_Count(), 3) << "the first step runs at once";
  EXPECT_FALSE(pop.Particles().empty()) << "the product pops out";
  // Steps at 0 and 2 seconds take the inlet from 5 to 3 to 1; the check at 4 seconds finds 1 item
  // where 2 are needed and stops. The 0.02 allowance below covers the frame the second step
  // happens to fall on.
  Kelvar_Test::Run_For(*w.World, 6);
  ASSERT_EQ(log.Count(), 2u) << "5 items feed two steps of 2";
  EXPECT_NEAR(log.Times[0] - start, 0, 1e-6);
  EXPECT_NEAR(log.Times[1] - start, 2, 0.02);
  EXPECT_FALSE(station.Running) << "the third check finds the inlet short";
  EXPECT_TRUE(station.Inlet()->Warning_Icon->Active_Self());
  EXPECT_EQ(station.Outlet()->Get_Out_Items().size(), 2u) << "both products landed in the outlet";
}

TEST(Craft_Station, A_Worker_With_One_Item_Runs_Four_Steps_Then_Looks_Sad) {
  Crafting_World w;
  Worker_Slot slot{.Count = 1};
  Craft_Station& station = w.Add_Station("Mill", Far_Away, {.Outlet_Capacity = 20}, &slot);
  // Enough goods and outlet space that the worker is the limit: its single item lasts four steps,
  // a quarter each, at 0, 2, 4 and 6 seconds, and the check at 8 finds nothing left, inside the 10
  // seconds run in all.
  station.Inlet()->Add_Items_On_Set_Save_Data(10);
  Production_Log log(w);
  w.Play();
  Craft_Station_Worker& worker = *station.Worker();
  EXPECT_EQ(worker.Get_State(), e_Worker_State::Working);
  Kelvar_Test::Run_For(*w.World, 0.5);
  EXPECT_TRUE(worker.Worker_Animator->Get_Bool("Working"));
  Kelvar_Test::Run_For(*w.World, 9.5);

  EXPECT_EQ(log.Count(), 4u);
  EXPECT_EQ(worker.Get_Item_Count(), 0);
  EXPECT_FLOAT_EQ(worker.Get_Float_Spend_Amount(), 0);
  EXPECT_FALSE(station.Running);
  EXPECT_EQ(worker.Get_State(), e_Worker_State::Cant_Work);
  EXPECT_TRUE(worker.Warning_Icon->Active_Self());
  EXPECT_TRUE(worker.Worker_Animator->Get_Bool("Sad"));
  EXPECT_FALSE(worker.Worker_Animator->Get_Bool("Working"));
  EXPECT_EQ(worker.Worker_Text(), "Hungry");
}

// A worker asked for more than it holds in one step used to lose the fraction and keep
// its item, feeding the station for ever.
TEST(Craft_Station, A_Worker_Short_Of_A_Whole_Step_Stops_The_Station_And_Keeps_Its_Fraction) {
  Crafting_World w;
  Worker_Slot slot{.Count = 1};
  Craft_Station& station = w.Add_Station("Oven", Far_Away, {.Worker_Spend_Amount = 2, .Outlet_Capacity = 50}, &slot);
  station.Inlet()->Add_Items_On_Set_Save_Data(20);
  Craft_Station_Worker& worker = *station.Worker();
  Production_Log log(w);
  w.Play();
  // Long enough for several more steps, so a count of 1 means the station stayed off after the
  // step that the worker could not pay for.
  Kelvar_Test::Run_For(*w.World, 12);

  EXPECT_EQ(log.Count(), 1u) << "the first step finds the store short of 2 and takes nothing";
  EXPECT_FALSE(station.Running);
  EXPECT_EQ(worker.Get_State(), e_Worker_State::Cant_Work);
  EXPECT_EQ(worker.Get_Item_Count(), 1);
  EXPECT_FLOAT_EQ(worker.Get_Float_Spend_Amount(), 0) << "the fraction stays as it was";

  w.Give(e_Item_Type::Berry_Item, 1);
  // Now 1 + 1 = 2 items are held, just what one step asks for, so a single step empties the worker
  // and the next check finds it short again.
  worker.Add_Items(1);
  EXPECT_EQ(log.Count(), 2u) << "fed, it works again at once";
  EXPECT_EQ(worker.Get_Item_Count(), 0);
  Kelvar_Test::Run_For(*w.World, 4);
  EXPECT_EQ(log.Count(), 2u);
}

// Hiding a station ends its loops; it used to stay marked as running and never start again.
TEST(Craft_Station, A_Station_Hidden_While_Producing_Stops_And_Produces_Again_When_Shown) {
  Crafting_World w;
  Craft_Station& station = w.Add_Station("Stone_Cutter", Far_Away, {.Outlet_Capacity = 50});
  station.Inlet()->Add_Items_On_Set_Save_Data(10);
  Engine::Scene_Object& stopped = w.World->Create_Object("Stopped");
  station.Stop_Actions = {Show(stopped)};
  Production_Log log(w);
  w.Play();
  Kelvar_Test::Run_For(*w.World, 1);
  ASSERT_TRUE(station.Running);

  station.Object().Set_Active(false);
  EXPECT_FALSE(station.Running);
  EXPECT_TRUE(stopped.Active_Self()) << "hiding stops production like any stop";
  Kelvar_Test::Run_For(*w.World, 6);
  EXPECT_EQ(log.Count(), 1u) << "nothing while hidden";

  station.Object().Set_Active(true);
  EXPECT_TRUE(station.Running);
  EXPECT_EQ(log.Count(), 2u) << "shown again, it produces at once";
  // The interval starts afresh on showing: one step at once and one 2 seconds later, with 0.1 to
  // spare for the frame it falls on. The hidden 6 seconds are not made up for.
  Kelvar_Test::Run_For(*w.World, 2.1);
  EXPECT_EQ(log.Count(), 3u);
}

TEST(Craft_Station, A_Full_Outlet_Stops_Production_Until_The_Player_Picks_Items_Up) {
  Crafting_World w;
  w.Give_Player_A_Body();
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.Out_Count = 2, .Outlet_Capacity = 5});
  station.Inlet()->Add_Items_On_Set_Save_Data(10);
  Production_Log log(w);
  w.Play();
  Kelvar_Test::Run_For(*w.World, 6);
  EXPECT_EQ(log.Count(), 2u) << "with 2 lying a step fits (4 <= 5); with 4 lying it does not";
  EXPECT_EQ(station.Outlet()->Get_Out_Items().size(), 4u);
  EXPECT_FALSE(station.Running);
  EXPECT_TRUE(station.Outlet()->Warning_Icon->Active_Self());

  w.Walk_To(station.Outlet()->Transform().Position());
  Kelvar_Test::Run_For(*w.World, 2);
  // At least, not exactly: production resumes while the player stands there, so newer products may
  // be picked up as well.
  EXPECT_GE(w.Held(e_Item_Type::Plank_Item), 4);
  EXPECT_GE(log.Count(), 3u) << "picked up, the outlet has room again";
}

// The capacity bounds what lies in the outlet after a step: a step that fills it to the
// last place still runs.
TEST(Craft_Station, An_Outlet_Takes_Steps_Up_To_Exactly_Its_Capacity) {
  struct Case {
    int Out_Count, Capacity;
    size_t Steps;
  };
  // Capacity 4 is filled by 2 + 2; capacity 3 takes 2 but not 4; with single products it takes 1,
  // 2 and 3. The longest case stops at its check at 6 seconds, inside the 8 run, and the outlet's
  // warning shows that space, not goods, ended it.
  for (Case c : {Case{2, 4, 2}, Case{2, 3, 1}, Case{1, 3, 3}}) {
    Crafting_World w;
    Craft_Station& station =
        w.Add_Station("Sawmill", Far_Away, {.Out_Count = c.Out_Count, .Outlet_Capacity = c.Capacity});
    station.Inlet()->Add_Items_On_Set_Save_Data(10);
    Production_Log log(w);
    w.Play();
    Kelvar_Test::Run_For(*w.World, 8);
    std::string name = std::to_string(c.Out_Count) + " a step, room for " + std::to_string(c.Capacity);
    EXPECT_EQ(log.Count(), c.Steps) << name;
    EXPECT_EQ(station.Outlet()->Get_Out_Items().size(), c.Steps * c.Out_Count) << name;
    EXPECT_TRUE(station.Outlet()->Warning_Icon->Active_Self()) << name;
  }
}

TEST(Craft_Station, Disabling_Stops_At_The_Next_Step_And_Hides_An_Empty_Inlet) {
  Crafting_World w;
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.In_Count = 2, .Outlet_Capacity = 50});
  station.Inlet()->Add_Items_On_Set_Save_Data(2);
  Production_Log log(w);
  w.Play();
  ASSERT_EQ(log.Count(), 1u);
  Engine::Scene_Object& inlet = station.Inlet()->Object();

  station.Set_Enabled(false);
  EXPECT_FALSE(inlet.Active_Self()) << "a disabled, empty inlet is hidden";
  EXPECT_FALSE(station.Outlet()->Warning_Icon->Active_Self());
  // Enough for two steps, so a count still at 1 after 6 seconds is due to the disabled state and
  // not to a short inlet. Enabling then produces within the call.
  station.Inlet()->Add_Items_On_Set_Save_Data(4);
  Kelvar_Test::Run_For(*w.World, 6);
  EXPECT_EQ(log.Count(), 1u);

  station.Set_Enabled(true);
  EXPECT_TRUE(inlet.Active_Self());
  EXPECT_TRUE(station.Inlet()->Locator_Image->Active_Self());
  EXPECT_EQ(log.Count(), 2u);
}

TEST(Craft_Station, Runs_Its_Actions_On_Enable_Start_And_Stop_And_Saves_Their_Flags) {
  std::string record;
  {
    Crafting_World w;
    Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.In_Count = 2, .Outlet_Capacity = 50});
    station.Inlet()->Add_Items_On_Set_Save_Data(2);
    Engine::Scene_Object& enabled = w.World->Create_Object("Enabled");
    Engine::Scene_Object& started = w.World->Create_Object("Started");
    Engine::Scene_Object& stopped = w.World->Create_Object("Stopped");
    station.Enable_Actions = {Show(enabled)};
    station.Start_Actions = {Show(started)};
    station.Stop_Actions = {Show(stopped, true), Show(w.World->Create_Object("Also_Stopped"))};
    // The actions were assigned after Add_Station had returned, so enabling the station again is
    // what runs Enable_Actions here.
    station.Set_Enabled(true);
    EXPECT_TRUE(enabled.Active_Self());
    EXPECT_FALSE(started.Active_Self()) << "nothing starts before the level plays";

    w.Play();
    EXPECT_TRUE(started.Active_Self()) << "right after the first step";
    EXPECT_EQ(station.Inlet()->Get_Stacked_Count(), 0);
    EXPECT_FALSE(stopped.Active_Self()) << "still running until the next check";
    Kelvar_Test::Run_For(*w.World, 2.1);
    EXPECT_TRUE(stopped.Active_Self());
    record = station.Get_Save_Data();
  }
  EXPECT_EQ(record,
            R"({"Enabled":true,"Enable_Action_Data":[{"Triggered":true}],"Start_Action_Data":[{"Triggered":true}],)"
            R"("Stop_Action_Data":[{"Triggered":true},{"Triggered":true}]})");

  Crafting_World w;
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away);
  Engine::Scene_Object& stopped = w.World->Create_Object("Stopped");
  station.Stop_Actions = {Show(stopped, true)};
  std::string disabled = record;
  // The first "true" in the record belongs to "Enabled", which is written before the action lists,
  // so only that flag changes.
  disabled.replace(disabled.find("true"), 4, "false");
  ASSERT_TRUE(station.Restore(disabled));
  EXPECT_FALSE(station.Enabled);
  EXPECT_TRUE(station.Stop_Actions[0].Triggered) << "extra saved entries are ignored";
  station.Inlet()->Add_Items_On_Set_Save_Data(3);
  w.Play();
  Kelvar_Test::Run_For(*w.World, 6);
  EXPECT_EQ(station.Inlet()->Get_Stacked_Count(), 3) << "restored disabled, it does not produce";
}

// An enabled station's once-only enable action (a found-item popup, say) runs in a new
// game, and not again at a launch that restores its flags, nor from the creation hook
// before that restore; an action that may run again does.
TEST(Craft_Station, Enable_Actions_Run_Once_In_A_New_Game_And_Not_Again_After_A_Restore) {
  std::string record;
  // The order matters: the new game writes the record that the second pass restores.
  for (bool restored : {false, true}) {
    SCOPED_TRACE(restored);
    Crafting_World w;
    Engine::Scene_Object& popup = w.World->Create_Object("Popup");
    Engine::Scene_Object& sign = w.World->Create_Object("Sign");
    // Handed over as a setup callback because the creation hook comes before Restore: actions
    // assigned once Add_Station has returned would miss the moment under test.
    Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {}, nullptr, [&](Craft_Station& s) {
      s.Enable_Actions = {Show(popup, true), Show(sign)};
    });
    if (restored) ASSERT_TRUE(station.Restore(record));
    w.World->Step_Frame(Kelvar_Test::Frame);
    // The popup shows in the new game alone. The sign's saved flag is true as well, but without
    // Trigger_Once it does not hold the action back.
    EXPECT_EQ(popup.Active_Self(), !restored);
    EXPECT_TRUE(sign.Active_Self());
    record = station.Get_Save_Data();
  }
  EXPECT_EQ(record, R"({"Enabled":true,"Enable_Action_Data":[{"Triggered":true},{"Triggered":true}],)"
                    R"("Start_Action_Data":[],"Stop_Action_Data":[]})");
}

TEST(Craft_Station, Game_Actions_Switch_A_Station_And_Name_A_Missing_One) {
  Crafting_World w;
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away);
  Game_Action action;
  action.Craft_Station = &station;
  // Disabling goes first because a new station starts enabled: the other way round, the first pass
  // would hold even if the action did nothing.
  for (auto [type, enabled] : {std::pair{e_Game_Action_Type::Disable_Craft_Station, false},
                               std::pair{e_Game_Action_Type::Enable_Craft_Station, true}}) {
    action.Action_Type = type;
    action.Handle_Action();
    EXPECT_EQ(station.Enabled, enabled);
  }
  // The action still has the enabling type from the loop's last pass, and the owner's name given
  // to Check_Fields comes back in the warning.
  action.Craft_Station = nullptr;
  Engine::Read_Context context;
  action.Check_Fields(context, "Quest_Giver");
  EXPECT_EQ(context.Warnings(), std::vector<std::string>{"Game_Action (Quest_Giver): Craft_Station is null!"});
}

}  // namespace
