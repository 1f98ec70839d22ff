// The one reader and writer of save records: every class's record holds the keys its
// Describe marks as saved, in that order, and reads back whole; a bad or missing key of
// a record costs that key only; the envelope, written straight as text, is the text of
// its tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/save/save_envelope.h"
#include "game/save/saveable.h"
#include "game/services/kelvar.h"
#include "game/tools/game_elements.h"
#include "game/world/structure.h"
#include "support/game_world.h"

namespace {

struct Saveables_Fixture {
  Saveables_Fixture() {
    World = Kelvar_Test::Make_Game_World(Kelvar_Test::Game_Fixtures());
    Kelvar_Test::Load(*World, "Main");
    Root = World->Find_Scene("Main")->Find_Root("Game_Elements");
  }
  // A fresh component of the class on an inactive object of its own, as a restore may
  // find it.
  Saveable& Make(const Engine::Class_Info& info) {
    Engine::Scene_Object& holder = World->Create_Object(info.Name, Root);
    holder.Set_Active(false);
    return *dynamic_cast<Saveable*>(World->Classes().Create(info, holder));
  }
  // The lines that refuse (part of) a record.
  int Refusals() const {
    int count = 0;
    for (const auto& line : World->Log().Lines()) count += line.Text.starts_with("Save record of") ? 1 : 0;
    return count;
  }
  std::unique_ptr<Engine::Runtime> World;
  Engine::Scene_Object* Root = nullptr;
};

TEST(Saved_Fields, Every_Record_Holds_Its_Marked_Keys_In_Order_And_Reads_Back_Whole) {
  Saveables_Fixture f;
  int classes = 0;
  for (const auto& info : f.World->Classes().All()) {
    if (!info->Find_Field("_ID")) continue;  // not a saveable
    SCOPED_TRACE(info->Name);
    ++classes;
    std::vector<std::string> marked;
    for (const Engine::Saved_Info& part : info->Saved) marked.insert(marked.end(), part.Keys.begin(), part.Keys.end());
    EXPECT_FALSE(marked.empty()) << "a saveable that saves nothing";
    const std::string record = f.Make(*info).Get_Save_Data();
    std::vector<std::string> written;
    const Engine::Json parsed = Engine::Json::parse(record);
    for (const auto& item : parsed.items()) written.push_back(item.key());
    EXPECT_EQ(written, marked) << record;
    EXPECT_EQ(parsed.dump(), record) << "the text a tree of the record writes";
    f.World->Log().Clear();
    EXPECT_TRUE(f.Make(*info).Restore(record)) << record;
    EXPECT_EQ(f.Refusals(), 0);
  }
  EXPECT_GT(classes, 10);
}

// A structure authored inactive and unbuilt, given records that are partly bad.
TEST(Saved_Fields, A_Bad_Or_Missing_Key_Costs_Only_Itself) {
  const struct {
    const char* Name;
    const char* Record;
    bool Taken;   // Restore's answer: the record taken whole
    bool Active;  // the object's own flag after it
    Structure::e_Structure_State State;
  } cases[] = {
      {"whole", R"({"Active":true,"State":2})", true, true, Structure::e_Structure_State::Built},
      {"a state out of range", R"({"Active":true,"State":7})", false, true, Structure::e_Structure_State::Unbuilt},
      {"a state of the wrong type", R"({"Active":true,"State":[2]})", false, true,
       Structure::e_Structure_State::Unbuilt},
      {"a bad flag", R"({"Active":"yes","State":2})", false, false, Structure::e_Structure_State::Built},
      {"the state missing", R"({"Active":true})", true, true, Structure::e_Structure_State::Unbuilt},
      {"the state by name", R"({"Active":false,"State":"Active"})", true, false, Structure::e_Structure_State::Active},
      {"none of its keys", R"({"Enabled":true,"Health":2})", false, false, Structure::e_Structure_State::Unbuilt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Saveables_Fixture f;
    auto& structure = static_cast<Structure&>(f.Make(*f.World->Classes().Find<Structure>()));
    f.World->Log().Clear();
    EXPECT_EQ(structure.Restore(c.Record), c.Taken);
    EXPECT_EQ(f.Refusals(), c.Taken ? 0 : 1) << "one line a refused key";
    EXPECT_EQ(structure.Object().Active_Self(), c.Active);
    EXPECT_EQ(structure.State, c.State);
  }
}

// The shipped island a second into play: quests with their action flags, the player
// with its powerup nested as text, the collector, stations.
TEST(Saved_Fields, The_Envelope_Is_The_Text_Of_Its_Tree_Save_After_Save) {
  auto world = Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content");
  Kelvar_Test::Load(*world, "Main");
  Kelvar_Test::Run(*world, 1);
  const Engine::Scene_Object& root = Kelvar::Game_Elements->Object();
  Scene_Save_Data tree;
  for (Saveable* s : Collect_Saveables(root))
    if (!s->Get_ID().empty()) tree.Saveables.push_back({s->Get_ID(), s->Class_Name(), s->Get_Save_Data()});
  ASSERT_GT(tree.Saveables.size(), 50u);
  const std::string expected = Engine::Record_To_Json(tree).dump();
  int stored_asked = 0;
  const auto stored = [&stored_asked] {
    ++stored_asked;
    return std::string();
  };
  for (int save = 0; save < 2; ++save) EXPECT_EQ(Write_Envelope(root, stored, world->Log()), expected);
  EXPECT_EQ(stored_asked, 0) << "the stored envelope is read only for a record that cannot be written";
}

}  // namespace
