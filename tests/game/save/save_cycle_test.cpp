// The save store and cycle: keys, envelope, version rule, delayed saves, and broken
// saves that cost no more than what is broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/frame/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/save/save_active_state.h"
#include "game/services/kelvar.h"
#include "game/services/scripted_ad_service.h"
#include "game/shell/game_control.h"
#include "game/shell/game_host.h"
#include "support/disk_seam.h"
#include "support/game_world.h"
#include "support/temp_content.h"

namespace {

// The fixture stands for one installed game: each Launch builds a new world on the same database
// file, so closing one world and launching again plays the next start of the game. Tests seed or
// damage the store between two launches. They then step a frame, because the launch's restore runs
// there and not in Launch.
class Save_Cycle : public ::testing::Test {
 protected:
  // A game world over the test content with the store at `Dir`.
  std::unique_ptr<Engine::Runtime> Launch() {
    auto world = Kelvar_Test::Make_Game_World(Kelvar_Test::Game_Fixtures());
    std::string problem;
    world->Set_Store(Engine::Key_Value_Store::Open(Dir / "kelvar.db", problem));
    Kelvar_Test::Load(*world, "Main");
    return world;
  }
  Engine::Scene_Object* Find(Engine::World& w, const char* path) { return w.Find_Scene("Main")->Find(path); }
  Kelvar_Test::Temp_Content Store_Folder;
  // Taken from Store_Folder, so it has to stay declared after it; members are initialised in
  // declaration order.
  std::filesystem::path Dir = Store_Folder.Root();
};

TEST_F(Save_Cycle, A_Fresh_Install_Restores_Nothing_And_Keeps_Authored_Values) {
  auto world = Launch();
  world->Step_Frame(Kelvar_Test::Frame);
  EXPECT_EQ(world->Log().Count("Game data invalid!"), 1);
  EXPECT_EQ(world->Log().Count("Game Data Loaded!"), 0);
  // 7 is the value authored in the test content, which later tests use to tell an unrestored game
  // from a restored one.
  EXPECT_EQ(Kelvar::Game_Control->Coins, 7);
}

TEST_F(Save_Cycle, What_Is_Saved_Comes_Back_At_The_Next_Launch) {
  {
    // The block closes this world and its store before the second launch opens the same file.
    auto world = Launch();
    world->Step_Frame(Kelvar_Test::Frame);
    Kelvar::Game_Control->Coins = 42;
    Kelvar::Game_Control->Current_Level_Index = 3;
    Find(*world, "Game_Elements/Door")->Set_Active(true);
    Find(*world, "Game_Elements/Lamp")->Set_Active(false);
    Kelvar::Game_Control->Save_Game_Data();
    EXPECT_EQ(world->Store().Get_Int("Save_Data_Version"), 5);
    // The whole text is compared, so the order of the entries and the escaping count too. A record
    // is itself JSON text carried in a JSON string, hence the backslashes.
    EXPECT_EQ(world->Store().Get_String("Scene_Save_Data"),
              R"({"Saveables":[{"ID":"door","Class":"Save_Active_State","Data":"{\"Active\":true}"},)"
              R"({"ID":"lamp","Class":"Save_Active_State","Data":"{\"Active\":false}"}]})")
        << "the nameless saveable is skipped";
  }
  auto world = Launch();
  world->Step_Frame(Kelvar_Test::Frame);
  EXPECT_EQ(world->Log().Count("Game Data Loaded!"), 1);
  EXPECT_EQ(Kelvar::Game_Control->Coins, 42);
  EXPECT_EQ(Kelvar::Game_Control->Current_Level_Index, 3);
  EXPECT_TRUE(Find(*world, "Game_Elements/Door")->Active_Self()) << "an inactive object is restored too";
  EXPECT_FALSE(Find(*world, "Game_Elements/Lamp")->Active_Self());
}

// Only the running version's layout is read. An older one is written over by the first
// autosave; a newer one is kept whole for the build that wrote it.
struct Other_Version_Case {
  int Version;
  // Whether the stored version and coins outlive the first autosave.
  bool Kept;
};

class Other_Version_Test : public Save_Cycle, public ::testing::WithParamInterface<Other_Version_Case> {};

TEST_P(Other_Version_Test, Is_Not_Read_And_Only_An_Older_One_Is_Saved_Over) {
  const Other_Version_Case c = GetParam();
  {
    // This launch only gives access to the store. No frame runs, so its restore never sees the
    // values written here.
    auto world = Launch();
    world->Store().Set_Int("Save_Data_Version", c.Version);
    world->Store().Set_Int("Coins", 999);
  }
  auto world = Launch();
  world->Step_Frame(Kelvar_Test::Frame);
  EXPECT_EQ(world->Log().Count("Game data invalid!"), 1);
  EXPECT_EQ(Kelvar::Game_Control->Coins, 7);
  // Long enough for the first autosave to land. Version 4 then reads 5 with Coins 7, the authored
  // world; version 6 still reads 6 with Coins 999.
  Kelvar_Test::Run(*world, 23.1);
  EXPECT_EQ(world->Store().Get_Int("Save_Data_Version"), c.Kept ? c.Version : 5);
  EXPECT_EQ(world->Store().Get_Int("Coins"), c.Kept ? 999 : 7);
}

INSTANTIATE_TEST_SUITE_P(Save_Cycle, Other_Version_Test,
                         ::testing::Values(Other_Version_Case{4, false}, Other_Version_Case{6, true}),
                         [](const auto& info) { return "Version_" + std::to_string(info.param.Version); });

// Leaving the game (the window closed, a stop signal) while it starts, before the
// launch's restore has run, must not write the authored world over the stored game.
TEST_F(Save_Cycle, Leaving_Before_The_Restore_Keeps_The_Stored_Game) {
  {
    auto world = Launch();
    world->Step_Frame(Kelvar_Test::Frame);
    Kelvar::Game_Control->Coins = 42;
    Find(*world, "Game_Elements/Door")->Set_Active(true);
    ASSERT_TRUE(Kelvar::Game_Control->Save_Game_Data());
  }
  {
    auto world = Launch();  // the main scene stands; its first frame, which restores, has not run
    EXPECT_TRUE(Game_Host::Save_Now()) << "nothing to save yet is no failure";
    EXPECT_EQ(world->Log().Count("Game Data Saved!"), 0);
  }
  // Had the second launch written its authored world, this one would find 7 coins and the door
  // inactive.
  auto world = Launch();
  world->Step_Frame(Kelvar_Test::Frame);
  EXPECT_EQ(Kelvar::Game_Control->Coins, 42);
  EXPECT_TRUE(Find(*world, "Game_Elements/Door")->Active_Self());
}

// The first request, made at 0 s, is due at 3 s: nothing is logged at 2.9 s and one save at 3.1 s.
// The second, made at 1 s, would have landed at 4 s, so a count still at one at 6.1 s shows that
// it was dropped and not queued. The test ends well before the first autosave could add a line of
// its own.
TEST_F(Save_Cycle, One_Delayed_Save_At_A_Time) {
  auto world = Launch();
  world->Step_Frame(Kelvar_Test::Frame);
  Kelvar::Game_Control->Delay_Save_Game(3, false);
  Kelvar_Test::Run(*world, 1);
  Kelvar::Game_Control->Delay_Save_Game(3, true);
  Kelvar_Test::Run(*world, 1.9);
  EXPECT_EQ(world->Log().Count("Game Data Saved!"), 0);
  Kelvar_Test::Run(*world, 0.2);
  EXPECT_EQ(world->Log().Count("Game Data Saved!"), 1);
  Kelvar_Test::Run(*world, 3);
  EXPECT_EQ(world->Log().Count("Game Data Saved!"), 1) << "the second request was dropped";
  EXPECT_FALSE(Kelvar::Game_Control->Delay_Saving);
}

// Switching the object off ends the 3 s wait before it can save. If the pending mark outlived it,
// the 1 s request would be dropped like the second one in One_Delayed_Save_At_A_Time, and nothing
// would be logged by 1.1 s.
TEST_F(Save_Cycle, Switching_The_Game_Control_Off_Mid_Wait_Does_Not_Block_Later_Saves) {
  auto world = Launch();
  world->Step_Frame(Kelvar_Test::Frame);
  Kelvar::Game_Control->Delay_Save_Game(3, false);
  Kelvar::Game_Control->Object().Set_Active(false);
  Kelvar::Game_Control->Object().Set_Active(true);
  Kelvar::Game_Control->Delay_Save_Game(1, false);
  Kelvar_Test::Run(*world, 1.1);
  EXPECT_EQ(world->Log().Count("Game Data Saved!"), 1);
}

// Here the wait never begins, so no routine is there to clear the pending mark afterwards. A
// refused request must therefore not leave it set.
TEST_F(Save_Cycle, A_Request_Refused_While_Switched_Off_Does_Not_Block_Later_Saves) {
  auto world = Launch();
  world->Step_Frame(Kelvar_Test::Frame);
  Kelvar::Game_Control->Object().Set_Active(false);
  Kelvar::Game_Control->Delay_Save_Game(3, false);  // its routine cannot start
  Kelvar::Game_Control->Object().Set_Active(true);
  Kelvar::Game_Control->Delay_Save_Game(1, false);
  Kelvar_Test::Run(*world, 1.1);
  EXPECT_EQ(world->Log().Count("Game Data Saved!"), 1);
}

TEST_F(Save_Cycle, A_Dropped_Request_Leaves_The_Pending_Save_s_Interstitial) {
  auto world = Launch();
  // The cast is unchecked: it relies on the test world providing a Scripted_Ad_Service.
  auto* ads = static_cast<Scripted_Ad_Service*>(world->Service<Ad_Service>());
  Kelvar_Test::Run(*world, 31);  // past the first autosave and the interstitial interval
  // A baseline, since the 31 s before may already have asked for an interstitial.
  int asked = ads->Count("show_interstitial");
  Kelvar::Game_Control->Delay_Save_Game(3, true);
  Kelvar_Test::Run(*world, 1);
  Kelvar::Game_Control->Delay_Save_Game(3, false);
  // Brings the time since the first request to 3.5 s, past its 3 s delay. The later request asked
  // for no interstitial, and being dropped it must not cancel the one still pending.
  Kelvar_Test::Run(*world, 2.5);
  EXPECT_EQ(ads->Count("show_interstitial"), asked + 1);
}

TEST_F(Save_Cycle, Autosaves_Fail_Plainly_While_The_Disk_Is_Full_And_Land_Once_Space_Returns) {
  Kelvar_Test::Disk_Seam disk;  // outlives the world and its store
  auto world = Launch();
  world->Step_Frame(Kelvar_Test::Frame);
  Kelvar::Game_Control->Coins = 42;
  // Set only now, so that opening the store and the first frame are not affected.
  disk.Full = true;
  Kelvar_Test::Run(*world, 23.1);  // the first autosave: 20 s, then its 3 s delay
  EXPECT_EQ(world->Log().Count("Game Data Saved!"), 0);
  EXPECT_TRUE(world->Log().Contains("Game data could not be saved: disk full: ")) << "said in plain words";
  disk.Full = false;
  // Reaches 43.1 s, time for one more autosave. The count of one shows that the failed attempt was
  // never logged as saved.
  Kelvar_Test::Run(*world, 20);
  EXPECT_EQ(world->Log().Count("Game Data Saved!"), 1);
  EXPECT_EQ(world->Store().Get_Int("Coins"), 42);
}

struct Broken_Save {
  const char* Name;
  // The raw text stored under "Scene_Save_Data".
  const char* Envelope;
  bool Door_Restored;  // whether the good record still comes back
};

class Broken_Save_Test : public Save_Cycle, public ::testing::WithParamInterface<Broken_Save> {};

TEST_P(Broken_Save_Test, Costs_Only_What_Is_Broken) {
  {
    auto world = Launch();
    // The running version, so the version rule lets the save through and only the envelope decides
    // the outcome.
    world->Store().Set_Int("Save_Data_Version", 5);
    world->Store().Set_Int("Coins", 11);
    world->Store().Set_String("Scene_Save_Data", GetParam().Envelope);
  }
  auto world = Launch();
  world->Step_Frame(Kelvar_Test::Frame);
  EXPECT_EQ(Kelvar::Game_Control->Coins, 11) << "the keys outside the envelope still load";
  // The door is authored inactive, so an active door can only come from its record.
  EXPECT_EQ(Find(*world, "Game_Elements/Door")->Active_Self(), GetParam().Door_Restored);
  EXPECT_TRUE(Find(*world, "Game_Elements/Lamp")->Active_Self()) << "the broken record keeps its authored state";
}

// The first three envelopes are unusable as a whole, so the door's record is lost with them. In
// the others the damage stays within an entry: a string where a flag belongs, a number as
// identifier, or an identifier that no object has. The entries name no class and are still
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Broken_Save_Test,
    ::testing::Values(
        Broken_Save{"Garbage_Envelope", "\x01\x02 not json", false},
        Broken_Save{"Deep_Envelope",
                    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
                    false},
        Broken_Save{"Wrong_Shape", R"({"Saveables":"no"})", false},
        Broken_Save{
            "Bad_Record",
            R"({"Saveables":[{"ID":"door","Data":"{\"Active\":true}"},{"ID":"lamp","Data":"{\"Active\":\"off\"}"}]})",
            true},
        Broken_Save{
            "Bad_Entry",
            R"({"Saveables":[{"ID":7,"Data":1},{"ID":"door","Data":"{\"Active\":true}"},{"ID":"lamp","Data":"garbage"}]})",
            true},
        Broken_Save{"Unknown_Id",
                    R"({"Saveables":[{"ID":"ghost","Data":"{}"},{"ID":"door","Data":"{\"Active\":true}"}]})", true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Saveable, New_Identifiers_Are_Short_And_Plain) {
  for (int i = 0; i < 2000; ++i) {
    std::string id = Saveable::Generate_New_ID();
    // 22 Base64 characters less the '/' and '+' among them: a few ids in a million lose
    // more than six, so there is no floor above one character.
    EXPECT_LE(id.size(), 22u);
    EXPECT_FALSE(id.empty());
    // The cast matters because isalnum is undefined for a negative char.
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        << id;
  }
  EXPECT_NE(Saveable::Generate_New_ID(), Saveable::Generate_New_ID());
}

}  // namespace
