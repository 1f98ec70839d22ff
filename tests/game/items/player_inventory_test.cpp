// The player's inventory calls reach the character's collector, and the collector's
// reports reach the player's listeners once the level plays.
#include <gtest/gtest.h>

#include "game/player/character_control.h"
#include "game/player/player_control.h"
#include "support/items_world.h"

namespace {

// Takes one player from an unwired start through earning, spending and walking over an item, with
// the character passing inventory calls down to the collector and the reports coming back up. The
// recorder is a component, so its method can be bound as a listener, and it keeps reports in
// arrival order: the grant is at index 0 and the pickup at index 1.
class Action_Recorder : public Engine::Component {
 public:
  std::vector<Action_Info> Heard;
  void Hear(Action_Info info) { Heard.push_back(info); }
};

TEST(Player_Inventory, Passes_Through_To_The_Collector_And_Hears_Its_Reports) {
  Kelvar_Test::Items_World w;
  Item_Collector& collector = w.Add_Player({0, 0, 0});
  collector.Object().Set_Active(false);  // as authored: off until the level plays
  auto& character = w.Player->Add_Component<Character_Control>();
  auto& player = w.Player->Add_Component<Player_Control>();
  Item_Kind wood = Item::Get_Item_Type(e_Item_Type::Wood_Item);
  EXPECT_TRUE(player.Get_Inventory().empty()) << "no collector wired: nothing held";
  character.Item_Collector = &collector;
  auto& recorder = w.World->Create_Object("Recorder").Add_Component<Action_Recorder>();
  // Joins before the grant below; added later, it would miss the first of the two reports.
  player.Add_Action_Listener(Engine::Bind<&Action_Recorder::Hear>(&recorder));
  player.Init_Player();
  EXPECT_TRUE(collector.Object().Active_Self()) << "the level start switches the collector on";
  player.Earn_Item(wood, 4);
  EXPECT_TRUE(player.Inventory_Has_Item(wood, 4));
  EXPECT_FALSE(player.Inventory_Has_Item(wood, 5));
  EXPECT_FALSE(player.Spend_Item(wood, 5));
  // 4 earned minus 3 leaves 1, so the refused spend of 5 took nothing. The log walked over later
  // makes 2.
  EXPECT_TRUE(player.Spend_Item(wood, 3));
  EXPECT_EQ(player.Item_Count_In_Inventory(wood), 1);
  EXPECT_EQ(&player.Get_Inventory(), &collector.Get_Inventory()) << "the list itself, not a copy";
  auto& log = w.Spawn("Wood_Item", {0, 0.05f, 0});
  Kelvar_Test::Run(*w.World, 0.2);
  EXPECT_FALSE(log.Active_Self());
  ASSERT_EQ(recorder.Heard.size(), 2u) << "the grant and the walked-over item";
  EXPECT_EQ(recorder.Heard[1].Target.Get(), log.Get_Component<Item>());
  EXPECT_EQ(player.Item_Count_In_Inventory(wood), 2);
}

}  // namespace
