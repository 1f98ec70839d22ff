// Item kinds and their lookups, world items (ghost period, water, collection, save),
// the collector's slots and save record, and the magnet's pull.
#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "game/items/collect_set.h"
#include "game/items/item.h"
#include "game/items/settings.h"
#include "support/items_world.h"

namespace {

using Kelvar_Test::Frame;
using Kelvar_Test::Items_World;

Item_Kind Kind(e_Item_Type t) { return Item::Get_Item_Type(t); }

// Stands in for whoever listens to the collector: it keeps a copy of each report in the order
// heard, so tests can check both the number and the content.
class Action_Recorder : public Engine::Component {
 public:
  std::vector<Action_Info> Heard;
  void Hear(Action_Info info) { Heard.push_back(info); }
};

TEST(Item_Lookups, Values_Names_And_Kinds_Map_Both_Ways) {
  for (int i = 0; i < Item_Type_Count; ++i) {
    Item_Kind kind = Kind(static_cast<e_Item_Type>(i));
    ASSERT_NE(kind, nullptr);
    // Both directions are checked against the enum's own order: position i must give the kind with
    // the i-th name, and that kind must lead back to i.
    EXPECT_EQ(kind->Name, Engine::Enum_Names<e_Item_Type>::Names[i]);
    EXPECT_EQ(static_cast<int>(Item::Get_Item_Type_Enum(kind)), i);
  }
  EXPECT_EQ(Item::Get_Item_Type_Enum(Kind(e_Item_Type::Stone_Brick_Item)), e_Item_Type::Stone_Brick_Item);
  // There are eleven kinds, 0 to 10, so 11 is the first value past the end and -1 the last before
  // the start. Both give null instead of reading outside the table.
  EXPECT_EQ(Item::Get_Item_Type(static_cast<e_Item_Type>(11)), nullptr);
  EXPECT_EQ(Item::Get_Item_Type(static_cast<e_Item_Type>(-1)), nullptr);
  // A kind outside the table still gets an enum value, so a Wood_Item answer alone does not prove
  // the kind is wood. Has_Item_Type_Enum tells the two apart.
  static constexpr Item_Kind_Info Trigger_Item_Kind{"Trigger_Item"};
  EXPECT_EQ(Item::Get_Item_Type_Enum(&Trigger_Item_Kind), e_Item_Type::Wood_Item) << "the fallback";
  EXPECT_FALSE(Item::Has_Item_Type_Enum(&Trigger_Item_Kind));
  Collect_Set set{e_Item_Type::Berry_Item, 3};
  EXPECT_EQ(set.Collect_Item_Type(), Kind(e_Item_Type::Berry_Item));
}

TEST(Item_Lookups, Icons_Match_Exactly_And_Templates_By_Their_Item_Class) {
  Items_World w;
  auto& settings = w.World->Create_Object("Settings").Add_Component<Settings>();
  // The lookups below read the lists through this global pointer, so it has to be set before they
  // are called.
  Kelvar::Settings = &settings;
  // The lower-case name stands first on purpose: a search that ignored case would stop there and
  // return it for Wood_Item.
  settings.Item_Icons = {"wood_item", "Stone_Item", "Wood_Item"};
  // Tree_Entity stands before Wood_Item, so the search for wood has to get past a template that
  // holds no item.
  settings.Item_Prefabs = {{"Stone_Item"}, {"Tree_Entity"}, {"Wood_Item"}};
  EXPECT_EQ(Item::Get_Item_Icon(e_Item_Type::Wood_Item), "Wood_Item");
  EXPECT_EQ(Item::Get_Item_Icon(e_Item_Type::Meat_Item), "");
  EXPECT_EQ(Item::Get_Item_Icon(static_cast<e_Item_Type>(11)), "");
  EXPECT_EQ(Item::Get_Item_Prefab(e_Item_Type::Wood_Item).Name, "Wood_Item") << "a template without an item is skipped";
  EXPECT_EQ(Item::Get_Item_Prefab(e_Item_Type::Stone_Item).Name, "Stone_Item");
  EXPECT_TRUE(Item::Get_Item_Prefab(e_Item_Type::Water_Item).Empty());
  EXPECT_TRUE(Item::Get_Item_Prefab(static_cast<e_Item_Type>(-1)).Empty());
}

TEST(World_Items, A_Dropped_Water_Item_Ghosts_Briefly_And_Runs_Away) {
  Items_World w;
  auto& o = w.Spawn("Water_Item", {0, 1, 0});
  // The reference o cannot be used once the object is destroyed, while this Ref then reads as
  // empty. That is why the last checks ask water and not o.
  Engine::Ref<Engine::Scene_Object> water = &o;
  EXPECT_EQ(o.Layer(), w.Layer("Item"));
  o.Get_Component<Item>()->Dropped();
  EXPECT_EQ(o.Layer(), w.Layer("Item_Ghost"));
  // The runs add up to 0.15, 0.25, 1.15 and 1.25 s after the drop. The ghost layer must therefore
  // end between the first two, and the item must go between the last two.
  Kelvar_Test::Run(*w.World, 0.15);
  EXPECT_EQ(o.Layer(), w.Layer("Item_Ghost"));
  Kelvar_Test::Run(*w.World, 0.1);
  EXPECT_EQ(o.Layer(), w.Layer("Item"));
  Kelvar_Test::Run(*w.World, 0.9);
  EXPECT_TRUE(water) << "still there at 1.15 s";
  Kelvar_Test::Run(*w.World, 0.1);
  EXPECT_FALSE(water) << "gone 1.2 s after the drop";
}

TEST(World_Items, A_Placed_Item_Is_Only_Hidden_When_Taken_A_Dropped_One_Is_Gone) {
  Items_World w;
  // The player stands far from both items, so neither is taken by touch and the two Collect_Item
  // calls below are the only collections.
  auto& collector = w.Add_Player({50, 0, 50});
  auto& placed = w.Spawn("Wood_Item", {0, 0.05f, 0});
  auto& dropped = w.Spawn("Wood_Item", {5, 0.05f, 0});
  Engine::Ref<Engine::Scene_Object> dropped_ref = &dropped;
  dropped.Get_Component<Item>()->Dropped();
  collector.Collect_Item(*placed.Get_Component<Item>());
  collector.Collect_Item(*dropped.Get_Component<Item>());
  // The dropped item is checked after a frame, through its Ref. The placed one is only inactive,
  // so its reference stays good for the rest of the test.
  w.World->Step_Frame(Frame);
  EXPECT_FALSE(placed.Active_Self());
  EXPECT_FALSE(dropped_ref);
  Item* item = placed.Get_Component<Item>();
  EXPECT_EQ(item->Get_Save_Data(), R"({"Active":false})");
  // Shown again first, so that the restore has something to change; otherwise the check would pass
  // even if the record were ignored.
  placed.Set_Active(true);
  item->Set_Save_Data(R"({"Active":false})");
  EXPECT_FALSE(placed.Active_Self()) << "a restore keeps it hidden";
  EXPECT_EQ(collector.Get_Collected_Item_Count_In_Type(Kind(e_Item_Type::Wood_Item)), 2);
}

TEST(Item_Collector_Slots, Grants_Spends_And_Reports) {
  Items_World w;
  auto& collector = w.Add_Player({0, 0, 0});
  auto& recorder = w.World->Create_Object("Recorder").Add_Component<Action_Recorder>();
  // Hooks the recorder up before the first grant, since the test counts the reports from the
  // start.
  collector.Init_Item_Collector(Engine::Bind<&Action_Recorder::Hear>(&recorder));
  Item_Kind coin = Kind(e_Item_Type::Coin_Item), stone = Kind(e_Item_Type::Stone_Item);
  collector.Collect_Item(coin, 5);
  ASSERT_EQ(collector.Get_Inventory().size(), 1u);
  EXPECT_EQ(collector.Get_Inventory()[0].Type_Name, "Coin_Item");
  EXPECT_EQ(collector.Get_Inventory()[0].Count, 5);
  ASSERT_EQ(recorder.Heard.size(), 1u) << "one report per grant, whatever the count";
  EXPECT_EQ(recorder.Heard[0].Action_Type, e_Action_Perform_Type::Collect);
  EXPECT_EQ(recorder.Heard[0].Type_Info, "Coin_Item");
  EXPECT_FALSE(recorder.Heard[0].Target);
  // Five coins are held, so six cannot be paid. The spend is refused whole, not cut down to five.
  EXPECT_FALSE(collector.Spend_Item(coin, 6));
  EXPECT_EQ(collector.Get_Collected_Item_Count_In_Type(coin), 5) << "a refused spend changes nothing";
  EXPECT_TRUE(collector.Spend_Item(stone, 0)) << "nothing of nothing";
  EXPECT_TRUE(collector.Spend_Item(coin, 5));
  EXPECT_TRUE(collector.Has_Item(coin, 0));
  EXPECT_FALSE(collector.Has_Item(coin, 1));
  EXPECT_EQ(collector.Get_Inventory().size(), 1u) << "an emptied slot stays";
  std::string saved = collector.Get_Save_Data();
  // The record names all eleven kinds, not just those with a slot, and pairs Types with Counts by
  // position. The spent coins are the fifth name and the fifth 0.
  EXPECT_EQ(saved, R"({"Types":["Wood_Item","Stone_Item","Meat_Item","Water_Item","Coin_Item","Plank_Item",)"
                   R"("Stone_Brick_Item","Wheat_Item","Flour_Pack_Item","Bread_Item","Berry_Item"],)"
                   R"("Counts":[0,0,0,0,0,0,0,0,0,0,0]})");
  // A second world gives a collector without slots, so the empty inventory after the restore comes
  // from the record and not from earlier grants.
  Items_World next;
  auto& restored = next.Add_Player({0, 0, 0});
  restored.Set_Save_Data(saved);
  EXPECT_TRUE(restored.Get_Inventory().empty()) << "a 0 count makes no slot";
}

struct Restore_Case {
  const char* Name;
  std::string Record;
  std::vector<std::pair<e_Item_Type, int>> Counts;  // expected slots, in order
  int Broken_Lines;                                 // "Inventory data is broken!" lines
};

class Collector_Restore : public ::testing::TestWithParam<Restore_Case> {};

TEST_P(Collector_Restore, Each_Kind_From_Its_Own_Position) {
  const Restore_Case& c = GetParam();
  Items_World w;
  auto& collector = w.Add_Player({0, 0, 0});
  collector.Set_Save_Data(c.Record);
  std::vector<std::pair<e_Item_Type, int>> got;
  // Slots are compared as a list, so their order counts as well as their kinds and numbers.
  for (const Item_Slot& slot : collector.Get_Inventory())
    got.emplace_back(Item::Get_Item_Type_Enum(slot.Item_Type), slot.Count);
  EXPECT_EQ(got, c.Counts);
  int broken = 0;
  // rfind with position 0 can match only at the start of the line, which makes it a test for the
  // prefix.
  for (const auto& line : w.World->Log().Lines())
    if (line.Text.rfind("Inventory data is broken!: item_type=", 0) == 0) ++broken;
  EXPECT_EQ(broken, c.Broken_Lines);
}

// Ten of the eleven names in enum order, without Berry_Item, as a record would look that does not
// know that kind.
const char* All_But_Berry =
    R"("Wood_Item","Stone_Item","Meat_Item","Water_Item","Coin_Item","Plank_Item","Stone_Brick_Item",)"
    R"("Wheat_Item","Flour_Pack_Item","Bread_Item")";

// A kind the record does not name logs one line: two names out of eleven leave 9, ten leave 1.
// Slots follow the enum's order, so Reordered gives wood before coins though the record lists
// coins first. In Counts_Short stone is named but has no count: it gets no slot and no line, so 9
// stays 9. Without a Counts list, or with unreadable text, nothing is restored and no line is
// logged.
INSTANTIATE_TEST_SUITE_P(Cases, Collector_Restore,
                         ::testing::Values(Restore_Case{"Reordered",
                                                        R"({"Types":["Coin_Item","Wood_Item"],"Counts":[40,12]})",
                                                        {{e_Item_Type::Wood_Item, 12}, {e_Item_Type::Coin_Item, 40}},
                                                        9},
                                           Restore_Case{"No_Berry",
                                                        std::string(R"({"Types":[)") + All_But_Berry +
                                                            R"(],"Counts":[1,0,0,3,0,0,0,0,0,0]})",
                                                        {{e_Item_Type::Wood_Item, 1}, {e_Item_Type::Water_Item, 3}},
                                                        1},
                                           Restore_Case{"Counts_Short",
                                                        R"({"Types":["Wood_Item","Stone_Item"],"Counts":[2]})",
                                                        {{e_Item_Type::Wood_Item, 2}},
                                                        9},
                                           Restore_Case{"No_Counts", R"({"Types":["Wood_Item"]})", {}, 0},
                                           Restore_Case{"Not_Json", R"({"Types":)", {}, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct Pull_Case {
  const char* Name;
  Engine::Vector3 Offset;    // of the body from the magnet's centre
  Engine::Vector3 Velocity;  // the body's velocity before the tick
  Engine::Vector3 Capped;    // its velocity right after the tick: the cap, before the pull
  Engine::Vector3 Stepped;   // after the simulation step: the queued pull applied
};

class Magnet_Pull : public ::testing::TestWithParam<Pull_Case> {};

TEST_P(Magnet_Pull, Caps_Then_Pulls_Towards_The_Centre) {
  const Pull_Case& c = GetParam();
  Items_World w;
  w.Add_Player({0, 5, 0});
  w.Physics_Quiet();
  // An active collector could take the item near the player before its velocity is read.
  w.Collector->Object().Set_Active(false);  // only the pull is looked at here
  auto& item = w.Spawn("Stone_Item", Engine::Vector3{0, 5, 0} + c.Offset);
  auto* body = item.Get_Component<Engine::Rigid_Body>();
  // With gravity and damping off, the cap and the pull are all that should change the velocity.
  body->Set_Use_Gravity(false);
  body->Set_Damping(0, 0);
  body->Set_Velocity(c.Velocity);
  // The list is filled by hand and the tick called directly, so the velocity can be read between
  // the cap and the simulation step.
  w.Magnet->Pulled_Items = {body};
  w.Magnet->On_Fixed_Update(Engine::Fixed_Step_Seconds);
  EXPECT_NEAR((body->Velocity() - c.Capped).Magnitude(), 0, 1e-4);
  // The pull is only queued by the tick and shows in the velocity after this step. The length of
  // the difference is checked, so an error along any axis counts.
  w.World->Physics().Step(Engine::Fixed_Step_Seconds);
  EXPECT_NEAR((body->Velocity() - c.Stepped).Magnitude(), 0, 1e-3);
}

// Speed is capped at 4 and the pull then adds 2 towards the centre. In Fast_Is_Capped_First, 10
// along x becomes 4, and the body 2 units off along z gains -2 there. The result is about 4.5,
// above the cap, because the cap comes before the pull. At the centre there is no direction to
// pull in, so only the cap acts: 8 becomes 4, while 3 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, Magnet_Pull,
    ::testing::Values(Pull_Case{"Far_And_Still", {2, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-2, 0, 0}},
                      Pull_Case{"Fast_Is_Capped_First", {0, 0, 2}, {10, 0, 0}, {4, 0, 0}, {4, 0, -2}},
                      Pull_Case{"At_The_Centre_No_Pull", {0, 0, 0}, {0, 0, 3}, {0, 0, 3}, {0, 0, 3}},
                      Pull_Case{"At_The_Centre_Still_Capped", {0, 0, 0}, {0, 8, 0}, {0, 4, 0}, {0, 4, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Item_Collection, Walking_Takes_What_It_Touches_And_What_The_Magnet_Brings) {
  Items_World w;
  auto& collector = w.Add_Player({-4, 0, 0});
  auto& recorder = w.World->Create_Object("Recorder").Add_Component<Action_Recorder>();
  collector.Init_Item_Collector(Engine::Bind<&Action_Recorder::Hear>(&recorder));
  auto& on_path = w.Spawn("Wood_Item", {0, 0.05f, 0});
  auto& beside = w.Spawn("Berry_Item", {1, 0.05f, 2.4f});
  auto& far = w.Spawn("Stone_Item", {0, 0.05f, 7});
  auto& unpulled = w.Spawn("Coin_Item", {3, 0.05f, 2});
  // Set before the first frame, so the magnet never gets a chance at the coin.
  unpulled.Get_Component<Item>()->Dont_Pull = true;
  for (double t = 0; t < 3; t += Frame) {  // 8 units east over 2 s, then stand
    Engine::Vector3 p = w.Player->Transform().Position();
    // Moves 4 units a second along x from -4 and stops at about 4. The remaining second gives
    // pulled items time to arrive.
    if (p.x < 4) w.Player->Transform().Set_Position(p + Engine::Vector3{4 * Frame, 0, 0});
    w.World->Step_Frame(Frame);
  }
  EXPECT_FALSE(on_path.Active_Self());
  EXPECT_FALSE(beside.Active_Self()) << "pulled in from beside the path";
  EXPECT_TRUE(far.Active_Self());
  EXPECT_TRUE(unpulled.Active_Self()) << "never pulled, and the path passes 2 units from it";
  ASSERT_EQ(recorder.Heard.size(), 2u);
  EXPECT_EQ(recorder.Heard[0].Type_Info, "Wood_Item");
  // An item taken from the world is named as the report's target, unlike a plain grant by kind and
  // count, whose target is empty.
  EXPECT_EQ(recorder.Heard[0].Target.Get(), on_path.Get_Component<Item>());
  EXPECT_EQ(collector.Get_Collected_Item_Count_In_Type(Kind(e_Item_Type::Berry_Item)), 1);
  EXPECT_EQ(w.Audio()->SFX_Play_Time.count("Collect_Item"), 1u);
  // Walking into the unpulled coin takes it.
  for (int i = 0; i < 60 && unpulled.Active_Self(); ++i) {
    // Puts the player on the coin again each frame. The loop gives up after 60 frames, so a coin
    // that is not taken fails the check below instead of hanging the test.
    w.Player->Transform().Set_Position({3, 0, 2});
    w.World->Step_Frame(Frame);
  }
  EXPECT_FALSE(unpulled.Active_Self());
}

TEST(Item_Collection, A_Fresh_Drop_Is_Not_Taken_Before_Its_Ghost_Period_Ends) {
  Items_World w;
  auto& collector = w.Add_Player({0, 0, 0});
  auto& drop = w.Spawn("Meat_Item", {0, 0.05f, 0});
  Engine::Ref<Engine::Scene_Object> ref = &drop;
  drop.Get_Component<Item>()->Dropped();
  // Meat is still a ghost at 0.6 s, while the water item above is back on its layer by 0.25 s, so
  // the period is not the same for every item. After 1.1 s in all it must be over.
  Kelvar_Test::Run(*w.World, 0.6);
  // ref is tested first, so drop is not touched if the object is already gone.
  EXPECT_TRUE(ref && drop.Active_Self()) << "a ghost meets only the ground";
  Kelvar_Test::Run(*w.World, 0.5);
  EXPECT_FALSE(ref) << "taken, and gone because it was dropped";
  EXPECT_EQ(collector.Get_Collected_Item_Count_In_Type(Kind(e_Item_Type::Meat_Item)), 1);
}

}  // namespace
