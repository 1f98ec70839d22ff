// Delayed saves written on the Store_Writer's thread: gathered when the delay ends,
// logged only once committed, one at a time, a save made at once lands after the one
// in flight, and a failed write is reported as a failure.
#include <gtest/gtest.h>

#include "engine/frame/runtime.h"
#include "engine/store/key_value_store.h"
#include "engine/store/store_writer.h"
#include "game/shell/game_control.h"
#include "game/shell/kelvar.h"
#include "support/game_world.h"
#include "support/temp_content.h"

namespace {

class Background_Save : public ::testing::Test {
 protected:
  // A game world with its store at `Dir` and a writer on a second connection to it.
  void SetUp() override {
    World = Kelvar_Test::Make_Game_World(Kelvar_Test::Game_Fixtures());
    std::string problem;
    World->Set_Store(Engine::Key_Value_Store::Open(Dir / "kelvar.db", problem));
    World->Set_Service(
        std::make_unique<Engine::Store_Writer>(Engine::Key_Value_Store::Open(Dir / "kelvar.db", problem)));
    Writer = World->Service<Engine::Store_Writer>();
    Kelvar_Test::Load(*World, "Main");
    World->Step_Frame(Kelvar_Test::Frame);
  }
  // Asks for a save now and runs frames until it is in flight.
  void Start_Delayed_Save() {
    Kelvar::Game_Control->Delay_Save_Game(0.1f, false);
    while (!Writer->Busy()) World->Step_Frame(Kelvar_Test::Frame);
  }
  int Saved_Lines() { return World->Log().Count("Game Data Saved!"); }

  Kelvar_Test::Temp_Content Store_Folder;
  std::filesystem::path Dir = Store_Folder.Root();
  std::unique_ptr<Engine::Runtime> World;
  Engine::Store_Writer* Writer = nullptr;
};

TEST_F(Background_Save, Is_Gathered_When_Asked_And_Logged_Once_Committed) {
  Kelvar::Game_Control->Coins = 42;
  Start_Delayed_Save();
  Kelvar::Game_Control->Coins = 43;  // after the gathering: not in this save
  EXPECT_EQ(Saved_Lines(), 0) << "not before the write has committed";
  Writer->Wait_Until_Finished();
  EXPECT_EQ(World->Store().Get_Int("Coins"), 42) << "committed, and seen by the game's own connection";
  EXPECT_EQ(World->Store().Get_Int("Save_Data_Version"), 5);
  World->Step_Frame(Kelvar_Test::Frame);
  EXPECT_EQ(Saved_Lines(), 1);
  EXPECT_FALSE(Writer->Busy());
  EXPECT_FALSE(Kelvar::Game_Control->Delay_Saving) << "the next delayed save may run";
}

TEST_F(Background_Save, A_Save_Made_At_Once_Waits_For_The_One_In_Flight_And_Lands_After_It) {
  Kelvar::Game_Control->Coins = 42;
  Start_Delayed_Save();
  Kelvar::Game_Control->Coins = 99;
  EXPECT_TRUE(Kelvar::Game_Control->Save_Now());
  EXPECT_EQ(Saved_Lines(), 2) << "both saves are logged, the one in flight first";
  EXPECT_EQ(World->Store().Get_Int("Coins"), 99) << "the newer save is the one that stays";
  World->Step_Frame(Kelvar_Test::Frame);
  EXPECT_EQ(Saved_Lines(), 2) << "the delayed save is not logged twice";
}

TEST_F(Background_Save, A_Write_That_Cannot_Commit_Is_Reported_As_A_Failure) {
  {
    // The game's connection holds the file's write lock past the writer's patience.
    auto held = World->Store().Begin_Transaction();
    ASSERT_TRUE(held.Is_Active());
    Start_Delayed_Save();
    Writer->Wait_Until_Finished();
  }
  World->Step_Frame(Kelvar_Test::Frame);
  EXPECT_EQ(Saved_Lines(), 0);
  EXPECT_TRUE(World->Log().Contains("Game data could not be saved: "));
  EXPECT_NE(World->Store().Get_Int("Save_Data_Version"), 5) << "nothing of it was written";
}

}  // namespace
