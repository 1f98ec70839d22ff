// Hostile save data: every case of the JSON parsing corpus (tests/fixtures/json) as the
// stored envelope and as one component's record, and records with wrong types, missing
// keys, huge numbers, deep nesting, very long strings and many keys. The game launches,
// logs one line for what it could not read, keeps the authored state of that part and
// loses nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/frame/runtime.h"
#include "engine/store/key_value_store.h"
#include "game/save/save_envelope.h"
#include "game/save/saveable.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"
#include "support/game_world.h"

namespace {

namespace fs = std::filesystem;

std::string Read_Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Repeat(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

struct Hostile_Text {
  std::string Name;
  std::string Text;
};

// Every corpus file, and the two large nesting cases that are made here.
std::vector<Hostile_Text> Corpus() {
  std::vector<Hostile_Text> cases;
  for (const auto& entry : fs::directory_iterator(fs::path(KELVAR_FIXTURES_DIR) / "json"))
    if (entry.path().extension() == ".json")
      cases.push_back({entry.path().filename().string(), Read_Bytes(entry.path())});
  std::sort(cases.begin(), cases.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
  cases.push_back({"100000 opening arrays", Repeat("[", 100000)});
  cases.push_back({"open array object", Repeat("[{\"\":", 50000) + "\n"});
  return cases;
}

// An envelope with a good record (on) for the door and `lamp_record` for the lamp, which
// is authored on, so a record taken wrongly shows. The record is carried as a JSON
// string, so bytes that are not UTF-8 arrive replaced.
std::string Envelope_With_Lamp_Record(const std::string& lamp_record) {
  Engine::Json envelope = {{"Saveables",
                            {{{"ID", "door"}, {"Class", "Save_Active_State"}, {"Data", "{\"Active\":true}"}},
                             {{"ID", "lamp"}, {"Class", "Save_Active_State"}, {"Data", lamp_record}}}}};
  return envelope.dump(-1, ' ', false, Engine::Json::error_handler_t::replace);
}

// What a launch over a stored game shows.
struct Launch_Result {
  bool Loaded = false;    // "Game Data Loaded!" was logged
  int Coins = 0;          // kept from the store
  int Level_Index = 0;    // kept from the store
  bool Door = false;      // authored inactive
  bool Lamp = false;      // authored active
  int Problem_Lines = 0;  // warnings and errors, backups aside
  bool Backed_Up = false;
  std::string Backup;    // the envelope as its backup gives it back
  std::string Problems;  // their text, for failure messages
};

// Launches the game fixture over a store holding `envelope`, 11 coins and level index 3,
// and runs its first frame (the restore).
Launch_Result Launch_Over(const std::string& envelope) {
  auto store = Engine::Key_Value_Store::Open_In_Memory();
  store->Set_Int("Save_Data_Version", 5);
  store->Set_Int("Coins", 11);
  store->Set_Int("Current_Level_Index", 3);
  store->Set_String("Scene_Save_Data", envelope);
  auto world = Kelvar_Test::Make_Game_World(Kelvar_Test::Game_Fixtures());
  world->Set_Store(std::move(store));
  Kelvar_Test::Load(*world, "Main");
  world->Log().Clear();  // what the fixture's loading says is not about the save
  world->Step_Frame(Kelvar_Test::Frame);

  Launch_Result result;
  result.Loaded = world->Log().Count("Game Data Loaded!") == 1;
  result.Coins = Kelvar::Game_Control->Coins;
  result.Level_Index = Kelvar::Game_Control->Current_Level_Index;
  Engine::Scene* main = world->Find_Scene("Main");
  result.Door = main->Find("Game_Elements/Door")->Active_Self();
  result.Lamp = main->Find("Game_Elements/Lamp")->Active_Self();
  for (const auto& line : world->Log().Lines()) {
    if (line.Level < Engine::e_Log_Level::Warning) continue;
    EXPECT_EQ(line.Text.find('\n'), std::string::npos) << "one line: " << line.Text.substr(0, 300);
    EXPECT_LE(line.Text.size(), 500u) << "a line to read: " << line.Text.substr(0, 300);
    if (line.Text.starts_with("The stored game was not used whole")) {
      result.Backed_Up = true;
      continue;
    }
    ++result.Problem_Lines;
    result.Problems += line.Text.substr(0, 300) + "\n";
  }
  for (const auto& entry : world->Store().All_Entries()) {
    if (!entry.Key.starts_with(Game_Control::Backup_Key_Prefix)) continue;
    const Engine::Json backup = Engine::Json::parse(std::get<std::string>(entry.Value));
    if (backup.contains("Scene_Save_Data")) {
      result.Backup = backup["Scene_Save_Data"];
    } else {  // not UTF-8: one character (U+0000 to U+00FF) a byte
      const std::string text = backup["Scene_Save_Data.latin1"];
      for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        result.Backup +=
            byte < 0x80 ? static_cast<char>(byte) : static_cast<char>(((byte & 0x03) << 6) | (text[++i] & 0x3F));
      }
    }
  }
  return result;
}

TEST(Hostile_Save, Every_Corpus_Case_As_The_Envelope_Costs_Only_The_World_s_Records) {
  for (const Hostile_Text& hostile : Corpus()) {
    SCOPED_TRACE(hostile.Name);
    const Launch_Result launch = Launch_Over(hostile.Text);
    EXPECT_TRUE(launch.Loaded);
    EXPECT_EQ(launch.Coins, 11) << "the keys beside the envelope still load";
    EXPECT_EQ(launch.Level_Index, 3);
    EXPECT_FALSE(launch.Door) << "authored state";
    EXPECT_TRUE(launch.Lamp) << "authored state";
    // An empty text is the store of a game that saved no world; anything else is read.
    const bool read_problem = !hostile.Text.empty();
    EXPECT_EQ(launch.Problem_Lines, read_problem ? 1 : 0) << launch.Problems;
    EXPECT_EQ(launch.Backed_Up, read_problem);
    EXPECT_TRUE(launch.Backup == (read_problem ? hostile.Text : "")) << "kept byte for byte";
  }
}

TEST(Hostile_Save, Every_Corpus_Case_As_A_Record_Costs_Only_That_Record) {
  for (const Hostile_Text& hostile : Corpus()) {
    SCOPED_TRACE(hostile.Name);
    const Launch_Result launch = Launch_Over(Envelope_With_Lamp_Record(hostile.Text));
    EXPECT_TRUE(launch.Loaded);
    EXPECT_EQ(launch.Coins, 11);
    EXPECT_TRUE(launch.Door) << "the good record beside it is restored";
    EXPECT_TRUE(launch.Lamp) << "authored state";
    EXPECT_EQ(launch.Problem_Lines, 1) << launch.Problems;
    EXPECT_NE(launch.Problems.find("\"lamp\""), std::string::npos) << launch.Problems;
    EXPECT_TRUE(launch.Backed_Up);
  }
}

TEST(Hostile_Save, Hostile_Records_And_Entries_Cost_Only_Themselves) {
  std::string many_keys = "{\"Active\":false";
  for (int i = 0; i < 100000; ++i) many_keys += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
  many_keys += "}";
  const std::string door = R"({"ID":"door","Class":"Save_Active_State","Data":"{\"Active\":true}"})";
  const auto envelope = [&](const std::string& lamp_entry) {
    return "{\"Saveables\":[" + door + "," + lamp_entry + "]}";
  };
  const struct {
    const char* Name;
    std::string Envelope;
    bool Lamp;  // the lamp's state after the launch (authored: on)
    int Problem_Lines;
  } cases[] = {
      {"wrong type", Envelope_With_Lamp_Record(R"({"Active":"no"})"), true, 1},
      {"a number for a flag", Envelope_With_Lamp_Record(R"({"Active":0})"), true, 1},
      {"missing key", Envelope_With_Lamp_Record(R"({"Activ":false})"), true, 1},
      {"an empty record", Envelope_With_Lamp_Record("{}"), true, 1},
      {"an array, not a record", Envelope_With_Lamp_Record(R"([false])"), true, 1},
      {"huge number", Envelope_With_Lamp_Record(R"({"Active":false,"Extra":1e999})"), true, 1},
      {"huge integer", Envelope_With_Lamp_Record(R"({"Active":123456789012345678901234567890})"), true, 1},
      {"deep nesting",
       Envelope_With_Lamp_Record("{\"Active\":false,\"Extra\":" + Repeat("[", 5000) + Repeat("]", 5000) + "}"), true,
       1},
      {"a very long string beside the flag",
       Envelope_With_Lamp_Record("{\"Active\":false,\"Note\":\"" + std::string(4 << 20, 'x') + "\"}"), false, 0},
      {"a very long string left open",
       Envelope_With_Lamp_Record("{\"Active\":false,\"Note\":\"" + std::string(1 << 20, 'x')), true, 1},
      {"100000 keys beside the flag", Envelope_With_Lamp_Record(many_keys), false, 0},
      {"entry without its record", envelope(R"({"ID":"lamp","Class":"Save_Active_State"})"), true, 1},
      {"entry with a number for its record", envelope(R"({"ID":"lamp","Data":7})"), true, 1},
      {"entry with a number for its identifier", envelope(R"({"ID":7,"Data":"{\"Active\":false}"})"), true, 1},
      {"entry that is a string", envelope(R"("lamp")"), true, 1},
      {"a very long identifier", envelope("{\"ID\":\"" + std::string(1 << 20, 'l') + "\",\"Data\":\"{}\"}"), true, 0},
  };
  for (const auto& hostile : cases) {
    SCOPED_TRACE(hostile.Name);
    const Launch_Result launch = Launch_Over(hostile.Envelope);
    EXPECT_TRUE(launch.Loaded);
    EXPECT_EQ(launch.Coins, 11);
    EXPECT_TRUE(launch.Door) << "the good record beside it is restored";
    EXPECT_EQ(launch.Lamp, hostile.Lamp);
    EXPECT_EQ(launch.Problem_Lines, hostile.Problem_Lines) << launch.Problems;
  }
}

// Every saveable refuses a record it cannot use and says why: the refusal is what keeps
// the stored game aside before the next save writes over it, and its line is all there is
// to tell what was wrong. Each is made on an inactive object, as a restore may find it.
TEST(Hostile_Save, Every_Saveable_Refuses_An_Unusable_Record_With_A_Reason) {
  auto world = Kelvar_Test::Make_Game_World(Kelvar_Test::Game_Fixtures());
  Kelvar_Test::Load(*world, "Main");
  Engine::Scene_Object* root = world->Find_Scene("Main")->Find_Root("Game_Elements");
  ASSERT_NE(root, nullptr);
  const std::string unusable[] = {"", "{}", "[]", "null", "7", "\"text\"", "{\"", R"({"Not_One_Of_Its_Fields":1})"};
  bool collector_seen = false;
  for (const auto& info : world->Classes().All()) {
    if (!info->Find_Field("_ID")) continue;  // not a saveable
    Engine::Scene_Object& holder = world->Create_Object(info->Name, root);
    holder.Set_Active(false);
    auto* saveable = dynamic_cast<Saveable*>(world->Classes().Create(*info, holder));
    ASSERT_NE(saveable, nullptr) << info->Name;
    collector_seen = collector_seen || info->Name == "Item_Collector";
    const std::string refusal = "Save record of \"\" (" + holder.Path() + ") ";
    for (const std::string& record : unusable) {
      SCOPED_TRACE(info->Name + " given " + record);
      world->Log().Clear();
      EXPECT_FALSE(saveable->Restore(record));
      bool said = false;
      for (const auto& line : world->Log().Lines()) {
        if (!line.Text.starts_with(refusal)) continue;
        said = true;
        const std::string reason = line.Text.substr(refusal.size());
        EXPECT_FALSE(reason.empty() || reason.ends_with(": ") || reason.ends_with(":")) << line.Text;
      }
      EXPECT_TRUE(said) << "no line names the refusal";
    }
  }
  EXPECT_TRUE(collector_seen);
}

TEST(Hostile_Save, An_Envelope_Beyond_The_Size_Limit_Is_Refused_Before_It_Is_Parsed) {
  std::string envelope = Envelope_With_Lamp_Record(R"({"Active":false})");
  envelope.insert(envelope.size() - 1, ",\"Padding\":\"" + std::string(Max_Envelope_Bytes, ' ') + "\"");
  const Launch_Result launch = Launch_Over(envelope);
  EXPECT_TRUE(launch.Loaded);
  EXPECT_EQ(launch.Coins, 11);
  EXPECT_FALSE(launch.Door) << "nothing of the world is restored";
  EXPECT_TRUE(launch.Lamp);
  EXPECT_EQ(launch.Problem_Lines, 1) << launch.Problems;
  EXPECT_NE(launch.Problems.find("more than the 16 MiB a save may hold"), std::string::npos) << launch.Problems;
  EXPECT_TRUE(launch.Backed_Up) << "kept for a look later";
}

}  // namespace
