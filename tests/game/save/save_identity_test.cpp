// Save identity and failures that cost no more than what failed: one record an
// identifier and a component, records bound to the class that wrote them, run-time copies
// without their template's identifier, failing restores and saves contained, stored games
// that could not be used kept aside, and a save cycle that never stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <variant>

#include "engine/store/key_value_store.h"
#include "game/player/movement_control.h"
#include "game/player/player_control.h"
#include "game/save/save_envelope.h"
#include "game/save/saveable.h"
#include "game/services/ad_service.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"
#include "support/game_world.h"
#include "support/temp_content.h"

namespace {

using Kelvar_Test::Frame;

// A saveable whose record is one number, and which fails when told to.
class Probe_Saveable : public Saveable {
 public:
  // The authored value and the whole of the saved record, so a test can tell from one number
  // whether a restore took place.
  int Value = 0;
  bool Throw_On_Restore = false;
  bool Throw_On_Save = false;

  // Value is both an authored field and a saved part, while the two switches are authored fields
  // only. A record thus reads {"Value":1} and never carries a switch into the next launch.
  static void Describe(Engine::Class_Builder<Probe_Saveable>& c) {
    Saveable::Describe(c);
    c.Field("Value", &Probe_Saveable::Value)
        .Saved_Part(
            "Value",
            [](Probe_Saveable& p) {
              // Thrown from the getter, so the failure strikes while the record is being written.
              if (p.Throw_On_Save) throw std::runtime_error("probe cannot save");
              return p.Value;
            },
            [](Probe_Saveable& p, int value) { p.Value = value; })
        .Field("Throw_On_Restore", &Probe_Saveable::Throw_On_Restore)
        .Field("Throw_On_Save", &Probe_Saveable::Throw_On_Save);
  }

 protected:
  // Fails in the hook that comes ahead of the restore, as a component with a faulty hook would.
  void Before_Restore() override {
    if (Throw_On_Restore) throw std::runtime_error("probe cannot restore");
  }
};

// The game fixture in a folder of this test's own (with the store beside it), with
// probes "a" (Value 1) and "b" (Value 2) added under the world root.
class Save_Identity : public ::testing::Test {
 protected:
  // Works on a copy because tests rewrite Main.json. Tests add their own objects before Launch,
  // which is what reads the content.
  Save_Identity() {
    std::filesystem::copy(Kelvar_Test::Game_Fixtures(), Dir / "content", std::filesystem::copy_options::recursive);
    Add_Objects(R"([
      {"Name": "A", "Components": [{"Class": "Probe_Saveable", "_ID": "a", "Value": 1}]},
      {"Name": "B", "Components": [{"Class": "Probe_Saveable", "_ID": "b", "Value": 2}]}])");
  }
  // Closes the world and its store while the folder members they depend on still exist.
  ~Save_Identity() override { World.reset(); }

  // Adds objects (a JSON array) under the main scene's world root.
  void Add_Objects(const std::string& objects) {
    // New objects are appended in the order given, so they come after probes A and B. The test
    // with two equal identifiers depends on this order.
    Edit_Main([&](Engine::Json& main) {
      for (auto& o : main["Objects"])
        if (o["Name"] == "Game_Elements")
          for (auto& added : Engine::Json::parse(objects)) o["Children"].push_back(added);
    });
  }
  // Sets a field of the main scene's game control.
  void Author_Game_Control(const char* field, const Engine::Json& value) {
    // Writes into the first component of the "Game_Control" object, so the game control has to
    // stay first in that list.
    Edit_Main([&](Engine::Json& main) {
      for (auto& o : main["Objects"])
        if (o["Name"] == "Game_Control") o["Components"][0][field] = value;
    });
  }
  // Reads, changes and rewrites the scene file. The reading stream is a temporary that closes at
  // the end of its statement, before the same path is opened for writing. Tests call this before
  // the launch that should see the change.
  void Edit_Main(const std::function<void(Engine::Json&)>& edit) {
    std::filesystem::path file = Dir / "content" / "scenes" / "Main.json";
    Engine::Json main = Engine::Json::parse(std::ifstream(file));
    edit(main);
    std::ofstream(file) << main.dump(1);
  }
  void Write_Content(const std::string& relative, const std::string& text) {
    // The copied content may lack the folder, and an ofstream does not create one.
    std::filesystem::create_directories((Dir / "content" / relative).parent_path());
    std::ofstream(Dir / "content" / relative) << text;
  }

  // A launch over the content and the store; the previous one is closed first.
  void Launch() {
    // Without this the new world would be built while the old one still stood, since an assignment
    // destroys the old value last. Both would then share the Kelvar pointers and the database
    // file.
    World.reset();
    World = Kelvar_Test::Make_Game_World(Dir / "content");
    // Has to precede Load, because the scene names this class in its components.
    World->Classes().Add<Probe_Saveable>("Probe_Saveable");
    std::string problem;
    World->Set_Store(Engine::Key_Value_Store::Open(Dir / "kelvar.db", problem));
    Kelvar_Test::Load(*World, "Main");
  }
  // Writes a stored game to be found by the next launch.
  void Store_Game(const std::string& envelope, int version = 5, int level_index = 0) {
    // Opens a world only to reach its store. No frame runs, so nothing is restored from what is
    // already stored, and the next Launch closes this world.
    Launch();
    Store().Set_Int("Save_Data_Version", version);
    Store().Set_Int("Current_Level_Index", level_index);
    Store().Set_String("Scene_Save_Data", envelope);
  }

  // The reference is good only until the next Launch, which replaces the world and its store. The
  // same goes for Game and Probe.
  Engine::Key_Value_Store& Store() { return World->Store(); }
  Game_Control& Game() { return *Kelvar::Game_Control; }
  // Nothing is checked on the way, so the named object must exist below the world root and carry a
  // probe.
  Probe_Saveable& Probe(const char* name) {
    return *World->Find_Scene("Main")->Find(std::string("Game_Elements/") + name)->Get_Component<Probe_Saveable>();
  }
  // Counts lines at error level only; a warning with the same text does not count.
  int Errors_Containing(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : World->Log().Lines())
      if (line.Level == Engine::e_Log_Level::Error && line.Text.find(fragment) != std::string::npos) ++n;
    return n;
  }
  // Keys come in the order All_Entries gives them, which the test of the kept backups reads as
  // oldest first.
  std::vector<std::string> Backup_Keys() {
    std::vector<std::string> keys;
    for (const auto& e : Store().All_Entries())
      if (e.Key.starts_with(Game_Control::Backup_Key_Prefix)) keys.push_back(e.Key);
    return keys;
  }

  Kelvar_Test::Temp_Content Folder;
  std::filesystem::path Dir = Folder.Root();
  // Declared last, so it is also destroyed before the folder members.
  std::unique_ptr<Engine::Runtime> World;
};

// Twin is appended after A, so A is the first holder of "a" and its value 1 is written, while
// Twin's 9 is left out. One error line names both paths, so the author can find the pair.
TEST_F(Save_Identity, Two_Saveables_With_One_Identifier_Give_One_Entry_And_One_Error_Line) {
  Add_Objects(R"([{"Name": "Twin", "Components": [{"Class": "Probe_Saveable", "_ID": "a", "Value": 9}]}])");
  Launch();
  World->Step_Frame(Frame);
  ASSERT_TRUE(Game().Save_Game_Data());
  std::string envelope = Store().Get_String("Scene_Save_Data");
  EXPECT_NE(envelope.find(R"({"ID":"a","Class":"Probe_Saveable","Data":"{\"Value\":1}"})"), std::string::npos)
      << envelope;
  // The backslashes are part of the searched text, because the record sits escaped inside the
  // envelope.
  EXPECT_EQ(envelope.find("\\\"Value\\\":9"), std::string::npos) << "only the first is written";
  EXPECT_EQ(Errors_Containing("\"Game_Elements/A\" and \"Game_Elements/Twin\""), 1);
}

struct Stored_Envelope_Case {
  const char* Name;
  const char* Envelope;
  int Value_Of_A;  // what probe "a" holds after the launch (authored: 1)
  bool Backed_Up;  // whether the stored text is kept aside
};

class Stored_Envelope : public Save_Identity, public ::testing::WithParamInterface<Stored_Envelope_Case> {};

// Probe "a" is authored with 1, so 1 after the launch means that no record was taken and 5 that
// the first one was. The launch counts as loaded in each case, even when the envelope cannot be
// parsed.
TEST_P(Stored_Envelope, Is_Restored_One_Record_A_Component_By_Its_Own_Class) {
  Store_Game(GetParam().Envelope);
  Launch();
  World->Step_Frame(Frame);
  EXPECT_EQ(Probe("A").Value, GetParam().Value_Of_A);
  EXPECT_EQ(Backup_Keys().size(), GetParam().Backed_Up ? 1u : 0u);
  EXPECT_EQ(World->Log().Count("Game Data Loaded!"), 1);
}

// A record without a class is accepted, but one naming another class is refused although its data
// would fit. With two records for "a" the first wins, giving 5 and not 9. The envelope then counts
// as not used whole, so it is backed up.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stored_Envelope,
    ::testing::Values(
        Stored_Envelope_Case{"Written_Before_Classes_Were_Kept", R"({"Saveables":[{"ID":"a","Data":"{\"Value\":5}"}]})",
                             5, false},
        Stored_Envelope_Case{"Of_The_Right_Class",
                             R"({"Saveables":[{"ID":"a","Class":"Probe_Saveable","Data":"{\"Value\":5}"}]})", 5, false},
        Stored_Envelope_Case{"Of_Another_Class",
                             R"({"Saveables":[{"ID":"a","Class":"Save_Active_State","Data":"{\"Value\":5}"}]})", 1,
                             true},
        Stored_Envelope_Case{"Twice_For_One_Component",
                             R"({"Saveables":[{"ID":"a","Data":"{\"Value\":5}"},{"ID":"a","Data":"{\"Value\":9}"}]})",
                             5, true},
        Stored_Envelope_Case{"With_A_Record_That_Cannot_Be_Read",
                             R"({"Saveables":[{"ID":"a","Data":"{\"Value\":\"five\"}"}]})", 1, true},
        Stored_Envelope_Case{"That_Cannot_Be_Read", "{\"Saveables\":[", 1, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Save_Identity, A_Throwing_Restore_Leaves_The_Other_Records_Restored_And_Play_Starting) {
  // The switch is authored in the scene because the restore runs inside the launch's first frame,
  // before a test could conveniently set it on the object.
  Add_Objects(R"([{"Name": "Fragile", "Components": [
      {"Class": "Probe_Saveable", "_ID": "fragile", "Throw_On_Restore": true}]}])");
  // The failing record stands between "a" and "b", so a restore that stopped at the exception
  // would leave B at its authored 2.
  Store_Game(R"({"Saveables":[{"ID":"a","Data":"{\"Value\":5}"},{"ID":"fragile","Data":"{\"Value\":5}"},)"
             R"({"ID":"b","Data":"{\"Value\":6}"},{"ID":"door","Data":"{\"Active\":true}"}]})");
  Launch();
  // One second goes beyond the restore itself and lets the start of play follow.
  Kelvar_Test::Run(*World, 1);
  EXPECT_EQ(Probe("A").Value, 5);
  EXPECT_EQ(Probe("B").Value, 6) << "the record after the failing one";
  EXPECT_TRUE(World->Find_Scene("Main")->Find("Game_Elements/Door")->Active_Self());
  EXPECT_TRUE(World->Log().Contains("(Game_Elements/Fragile) failed in its restore: probe cannot restore"));
  EXPECT_TRUE(Game().Playing) << "the loader and the launch went on";
}

TEST_F(Save_Identity, A_Throwing_Save_Keeps_That_Record_s_Earlier_Text_And_Saves_The_Rest) {
  Launch();
  World->Step_Frame(Frame);
  // Gives A an earlier stored text, {"Value":1}, for the failing save to fall back on.
  ASSERT_TRUE(Game().Save_Game_Data());
  Probe("A").Value = 7;
  Probe("A").Throw_On_Save = true;
  Probe("B").Value = 8;
  // A single failing component does not make the save fail. A's 7 never reaches the store and its
  // old 1 stays, while B's 8 is written.
  EXPECT_TRUE(Game().Save_Game_Data());
  std::string envelope = Store().Get_String("Scene_Save_Data");
  EXPECT_NE(envelope.find(R"("ID":"a","Class":"Probe_Saveable","Data":"{\"Value\":1}")"), std::string::npos)
      << envelope;
  EXPECT_NE(envelope.find(R"("ID":"b","Class":"Probe_Saveable","Data":"{\"Value\":8}")"), std::string::npos)
      << envelope;
  EXPECT_EQ(Errors_Containing("(Game_Elements/A) could not be written: probe cannot save"), 1);
}

TEST_F(Save_Identity, Run_Time_Copies_Of_A_Template_Carry_No_Identifier_Unless_It_Says_So) {
  // Both templates are written before Launch, so they are part of the content that the world is
  // made over.
  Write_Content("templates/Dropped.json",
                R"({"Object": {"Name": "Dropped", "Components": [{"Class": "Probe_Saveable", "_ID": "tpl"}]}})");
  Write_Content("templates/Unique.json", R"({"Object": {"Name": "Unique", "Components": [
      {"Class": "Probe_Saveable", "_ID": "one_of_a_kind", "Instance_Keeps_ID": true}]}})");
  Launch();
  World->Step_Frame(Frame);
  Engine::Scene_Object* root = World->Find_Scene("Main")->Find("Game_Elements");
  Engine::Scene_Object* first = World->Instantiate("Dropped", root);
  Engine::Scene_Object* second = World->Instantiate("Dropped", root);
  Engine::Scene_Object* unique = World->Instantiate("Unique", root);
  // Stops here if a template could not be made, since the pointers are dereferenced below.
  ASSERT_TRUE(first && second && unique);
  EXPECT_EQ(first->Get_Component<Probe_Saveable>()->Get_ID(), "");
  EXPECT_EQ(second->Get_Component<Probe_Saveable>()->Get_ID(), "");
  EXPECT_EQ(unique->Get_Component<Probe_Saveable>()->Get_ID(), "one_of_a_kind");
  ASSERT_TRUE(Game().Save_Game_Data());
  EXPECT_EQ(Store().Get_String("Scene_Save_Data").find("tpl"), std::string::npos);
  // Both copies have an empty identifier, and that must not count as a shared one. Had they kept
  // "tpl", the save would have found a duplicate.
  EXPECT_EQ(Errors_Containing("share the identifier"), 0);
}

struct Unusable_Store_Case {
  const char* Name;
  int Version;
  const char* Envelope;
};

class Unusable_Store : public Save_Identity, public ::testing::WithParamInterface<Unusable_Store_Case> {};

TEST_P(Unusable_Store, Is_Still_In_The_Store_Under_Its_Backup_Key_After_The_First_Autosave) {
  // Level index 3 is stored as well, to show that the backup holds the other keys and not just the
  // envelope.
  Store_Game(GetParam().Envelope, GetParam().Version, 3);
  Launch();
  Kelvar_Test::Run(*World, 23.1);
  ASSERT_GE(World->Log().Count("Game Data Saved!"), 1);
  // The running layout has replaced the stored game by now, so the old text can only survive under
  // the backup key.
  EXPECT_EQ(Store().Get_Int("Save_Data_Version"), 5);
  std::vector<std::string> keys = Backup_Keys();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_TRUE(World->Log().Contains("it is kept under \"" + keys[0] + "\""));
  // The backup is one JSON object with the store's keys as its fields; numbers stay numbers, so
  // the version and level index compare as such.
  Engine::Json backup = Engine::Json::parse(Store().Get_String(keys[0]));
  EXPECT_EQ(backup["Scene_Save_Data"], GetParam().Envelope);
  EXPECT_EQ(backup["Save_Data_Version"], GetParam().Version);
  EXPECT_EQ(backup["Current_Level_Index"], 3);
}

// The first case has the running version but broken text; the second has a well-formed envelope
// and is refused for version 4 alone. The space after \x01 ends the hex escape, which would
// otherwise take in any hex digits that followed.
INSTANTIATE_TEST_SUITE_P(Cases, Unusable_Store,
                         ::testing::Values(Unusable_Store_Case{"Unreadable_Envelope", 5, "\x01 not json"},
                                           Unusable_Store_Case{"Older_Layout", 4,
                                                               R"({"Saveables":[{"ID":"a","Data":"{\"Old\":1}"}]})"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A player's inventory, 75 items, and records of it that a launch cannot use.
constexpr char Held_Types[] =
    R"("Types":["Wood_Item","Stone_Item","Meat_Item","Water_Item","Coin_Item","Plank_Item","Stone_Brick_Item",)"
    R"("Wheat_Item","Flour_Pack_Item","Bread_Item","Berry_Item"])";
// Matches Held_Types by position, eleven entries each: 30 wood, 20 stone, 5 water, 15 coins and 5
// berries make the 75 items.
constexpr char Held_Counts[] = R"("Counts":[30,20,0,5,15,0,0,0,0,0,5])";

struct Unreadable_Inventory_Case {
  const char* Name;
  // A string and not a char pointer, because some cases are joined from the constants above when
  // the suite is set up.
  std::string Record;
  const char* Reason;  // what the refusal's line says
};

class Unreadable_Inventory : public Save_Identity, public ::testing::WithParamInterface<Unreadable_Inventory_Case> {};

TEST_P(Unreadable_Inventory, Is_Backed_Up_With_The_Held_Items_Before_The_Next_Autosave_Writes_Over_It) {
  Add_Objects(R"([{"Name": "Collector", "Components": [{"Class": "Item_Collector", "_ID": "collector"}]}])");
  // Built as JSON and dumped, so the record is escaped correctly whatever it contains, even when
  // it is cut short.
  const std::string envelope =
      Engine::Json{{"Saveables", {{{"ID", "collector"}, {"Class", "Item_Collector"}, {"Data", GetParam().Record}}}}}
          .dump();
  Store_Game(envelope);
  Launch();
  Kelvar_Test::Run(*World, 23.1);
  EXPECT_TRUE(World->Log().Contains("Save record of \"collector\" (Game_Elements/Collector) " +
                                    std::string(GetParam().Reason)));
  // Without a finished autosave the test would prove nothing, as the stored record would not have
  // been written over yet.
  ASSERT_GE(World->Log().Count("Game Data Saved!"), 1);
  std::vector<std::string> keys = Backup_Keys();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(Engine::Json::parse(Store().Get_String(keys[0]))["Scene_Save_Data"], envelope)
      << "the stored record, held items and all, is kept as it was";
}

// The array is refused with the same words as the empty record, since it has no "Types" either. A
// missing field is named on its own, and a field of the wrong type, such as "75" as text for the
// counts, is named along with a reading error.
INSTANTIATE_TEST_SUITE_P(
    Cases, Unreadable_Inventory,
    ::testing::Values(
        Unreadable_Inventory_Case{"Empty", "{}", "has no \"Types\""},
        Unreadable_Inventory_Case{"Not_A_Record", R"([30,20,0,5,15])", "has no \"Types\""},
        Unreadable_Inventory_Case{"Cut_Short", "{" + std::string(Held_Types) + ",\"Counts\":[30,20,0",
                                  "could not be read: "},
        Unreadable_Inventory_Case{"Without_Types", "{" + std::string(Held_Counts) + "}", "has no \"Types\""},
        Unreadable_Inventory_Case{"Without_Counts", "{" + std::string(Held_Types) + "}", "has no \"Counts\""},
        Unreadable_Inventory_Case{"Counts_Not_Numbers", "{" + std::string(Held_Types) + R"(,"Counts":"75"})",
                                  "\"Counts\" could not be read: "}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Save_Identity, A_Save_Of_A_Newer_Layout_Is_Never_Saved_Over_And_The_Player_Is_Told_Once) {
  const std::string envelope = R"({"Saveables":[{"ID":"a","Data":"{\"New\":1}"}]})";
  Store_Game(envelope, 6, 3);
  // A snapshot from before the launch, against which the store is compared at the end.
  std::vector<Engine::Key_Value_Store::Entry> stored = Store().All_Entries();
  Launch();
  Kelvar_Test::Run(*World, 23.1);
  // Both calls report success although nothing is written: holding back from a newer save is not a
  // failure to the caller.
  EXPECT_TRUE(Game().Save_Now());
  EXPECT_TRUE(Game().Save_Game_Data());
  EXPECT_EQ(World->Log().Count("Game Data Saved!"), 0);
  // Each key is compared as an optional, so one that was absent before must still be absent.
  // Store_Game sets no "Coins", so a stray write of it would show here.
  for (const char* key : {"Save_Data_Version", "Current_Level_Index", "Coins", "Scene_Save_Data"}) {
    auto was = std::find_if(stored.begin(), stored.end(), [&](const auto& e) { return e.Key == key; });
    std::optional<std::variant<int64_t, std::string>> now;
    for (const auto& e : Store().All_Entries())
      if (e.Key == key) now = e.Value;
    EXPECT_EQ(was == stored.end() ? std::nullopt : std::optional(was->Value), now) << key;
  }
  EXPECT_TRUE(Backup_Keys().empty()) << "kept as it is, under its own keys";
  // Taking the notice also clears it, which is why the second call returns an empty text.
  EXPECT_NE(Game().Take_Save_Notice().find("will not be saved until the game is updated"), std::string::npos);
  EXPECT_EQ(Game().Take_Save_Notice(), "") << "told once";
}

// Up to four backups stay: the newest three, and the oldest one that holds an envelope. In the
// first case "broken 1" goes. In the second "broken 0" goes although it is older than the
// envelope, because it is not one itself, and "broken 2" goes too. With broken text only, nothing
// earns the extra place and three remain.
TEST_F(Save_Identity, The_Newest_Three_Backups_And_The_Oldest_Of_An_Envelope_Are_Kept) {
  // An envelope that is not used whole: its record was written by another class.
  const std::string envelope = R"({"Saveables":[{"ID":"a","Class":"Save_Active_State","Data":"{\"Value\":5}"}]})";
  const struct {
    const char* Name;
    std::vector<std::string> Stored;  // what each launch finds stored, in turn
    std::vector<std::string> Kept;    // the backups' texts at the end, oldest first
  } cases[] = {
      {"the first launch's envelope",
       {envelope, "broken 1", "broken 2", "broken 3", "broken 4"},
       {envelope, "broken 2", "broken 3", "broken 4"}},
      {"an envelope after broken text",
       {"broken 0", envelope, "broken 2", "broken 3", "broken 4", "broken 5"},
       {envelope, "broken 3", "broken 4", "broken 5"}},
      {"broken text only", {"broken 0", "broken 1", "broken 2", "broken 3"}, {"broken 1", "broken 2", "broken 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Launch();
    // The cases share one database file, so backups left by the previous case have to go first.
    Store().Delete_All();
    for (const std::string& stored : c.Stored) {
      // Writes the text without running a frame. The Launch after it runs a single frame, enough
      // for the restore to make the backup and too short for an autosave.
      Store_Game(stored);
      Launch();
      World->Step_Frame(Frame);
    }
    std::vector<std::string> kept;
    for (const std::string& key : Backup_Keys())
      kept.push_back(Engine::Json::parse(Store().Get_String(key))["Scene_Save_Data"]);
    EXPECT_EQ(kept, c.Kept);
  }
}

// Publisher whose interstitial throws, as a failing SDK might.
class Throwing_Ads : public Ad_Service {
 public:
  // Drops its callback, so a caller waiting for a reward would get no answer.
  void Show_Rewarded(Engine::Callback<bool>) override {}
  void Show_Interstitial(Engine::Callback<>, float, bool) override { throw std::runtime_error("sdk crashed"); }
  // Zero leaves no interval that could hold the interstitial back, so the request reaches the
  // throw.
  float Interstitial_Interval_Seconds() const override { return 0; }
  bool Is_In_Sample(std::string_view) const override { return false; }
  void Game_Started(int) override {}
  void Game_Finished(bool, int) override {}
  void Show_Settings_Panel() override {}
};

TEST_F(Save_Identity, A_Throwing_Interstitial_Is_Followed_By_A_Save_On_The_Next_Request) {
  Launch();
  // Replaces the ad service before the first frame, so play never runs with the earlier one.
  World->Set_Service<Ad_Service>(std::make_unique<Throwing_Ads>());
  World->Step_Frame(Frame);
  Game().Delay_Save_Game(0.5f, true);
  Kelvar_Test::Run(*World, 1);
  // The throw costs neither this save nor the next. The save is logged once, the pending mark is
  // cleared although the routine ended with an exception, and the request below, which asks for no
  // interstitial, brings the count to two.
  EXPECT_EQ(World->Log().Count("Game Data Saved!"), 1);
  EXPECT_FALSE(Game().Delay_Saving);
  EXPECT_EQ(Errors_Containing("started by \"Game_Control\" (Game_Control) ended with an exception: sdk crashed"), 1);
  Game().Delay_Save_Game(0.5f, false);
  Kelvar_Test::Run(*World, 1);
  EXPECT_EQ(World->Log().Count("Game Data Saved!"), 2);
}

// The restore runs in the loader's first frame: after the creation hooks of active
// objects, before their first-frame hooks, and before the creation hooks of inactive
// ones. Whatever runs later must leave the restored state alone.
TEST_F(Save_Identity, A_Restored_Player_Survives_The_Hooks_That_Run_After_Its_Restore) {
  // The three places are filled with the name, the active flag and the save identifier, in that
  // order.
  const char* player = R"({"Name": "%s", "Active": %s, "Position": [0, 0, 0], "Components": [
      {"Class": "Rigid_Body"}, {"Class": "Capsule_Collider"}, {"Class": "Movement_Control"},
      {"Class": "Character_Control"}, {"Class": "Player_Control", "_ID": "%s"}]})";
  // The filled text stays well under 300 characters. A much longer template would be cut off by
  // snprintf and leave broken JSON.
  char awake[512], asleep[512];
  std::snprintf(awake, sizeof awake, player, "Awake", "true", "awake");
  std::snprintf(asleep, sizeof asleep, player, "Asleep", "false", "asleep");
  Add_Objects(std::string("[") + awake + "," + asleep + "]");
  const std::string record =
      R"({"Position":{"x":3.0,"y":0.0,"z":-4.0},"Rotation":{"x":0.0,"y":45.0,"z":0.0},"Running_Boots_Powerup":)" +
      Engine::Json(Engine::Record_To_Text(Powerup_Config{1.5f, 120, "", 30, true})).dump() + "}";
  // Both players get the same record, so the only difference between them is whether they are
  // active when the restore runs.
  Scene_Save_Data envelope{{{"awake", "Player_Control", record}, {"asleep", "Player_Control", record}}};
  Store_Game(Engine::Record_To_Text(envelope));
  Launch();

  // Compares what later hooks could reset: place, heading, the running powerup, and the speed that
  // the powerup gives to another component. Height is not compared.
  auto check = [&](const char* name) {
    SCOPED_TRACE(name);
    Engine::Scene_Object& o = *World->Find_Scene("Main")->Find(std::string("Game_Elements/") + name);
    Engine::Vector3 p = o.Transform().Position();
    EXPECT_NEAR(p.x, 3, 1e-3);
    EXPECT_NEAR(p.z, -4, 1e-3);
    EXPECT_NEAR(o.Transform().Euler_Angles().y, 45, 1e-2);
    EXPECT_TRUE(o.Get_Component<Player_Control>()->Running_Boots_Powerup.Active);
    EXPECT_FLOAT_EQ(o.Get_Component<Movement_Control>()->Move_Speed(), 9) << "the boots' speed";
  };
  Kelvar_Test::Run(*World, 0.5);  // first-frame hooks, ticks and physics steps after the restore
  check("Awake");
  World->Find_Scene("Main")->Find("Game_Elements/Asleep")->Set_Active(true);  // its creation hook now
  Kelvar_Test::Run(*World, 0.5);
  check("Asleep");
}

struct Level_Index_Case {
  const char* Name;
  int Authored;
  int Saved;
  int Saved_Version;
  // Empty when no override is set.
  std::optional<int> Development;
  int Expected;
};

class Level_Index : public Save_Identity, public ::testing::WithParamInterface<Level_Index_Case> {};

// The index is settled in the first frame: the development override comes first, then the saved
// index if its version is the running one, then the authored index.
TEST_P(Level_Index, Saved_Progress_Wins_Over_The_Authored_Index) {
  const Level_Index_Case& c = GetParam();
  Author_Game_Control("Current_Level_Index", c.Authored);
  // An empty envelope is a game that saved no world, so only the version and the index matter
  // here.
  Store_Game("", c.Saved_Version, c.Saved);
  Launch();
  // Set between Launch and the first frame: earlier there is no game control, and later the
  // restore has already run.
  Game().Development_Level_Index = c.Development;
  World->Step_Frame(Frame);
  EXPECT_EQ(Game().Current_Level_Index, c.Expected);
}

// A saved 4 wins over an authored 1 or 0 alike. Stored under version 4 it is not read and the
// authored 1 stays, and an override of 2 beats it even under version 5.
INSTANTIATE_TEST_SUITE_P(Cases, Level_Index,
                         ::testing::Values(Level_Index_Case{"Authored_1_Saved_4", 1, 4, 5, {}, 4},
                                           Level_Index_Case{"Authored_0_Saved_4", 0, 4, 5, {}, 4},
                                           Level_Index_Case{"Other_Version_Keeps_Authored", 1, 4, 4, {}, 1},
                                           Level_Index_Case{"Development_Override", 1, 4, 5, 2, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
