/*
 * Tests selling to merchants, first by calling Sell_Item and then through the popup that opens
 * when the player walks into a merchant's volume. A sale passes from a row's button to the
 * inventory, and the tests follow it by counting goods and coins, the actions heard by the
 * recorder and the copies flying under the merchant. Market_World starts play in its constructor,
 * so merchants join a running world, and prices are set after the merchant's object is active.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/pointer_handlers.h"
#include "game/ui/auto_repeat_button.h"
#include "game/world/interactables_world.h"

using Kelvar_Test::Interactables_World;
using Kelvar_Test::Kind;

namespace {

constexpr Engine::Vector3 Away{20, 0, 0};

struct Market_World : Interactables_World {
  Market_World() {
    Kelvar::Settings->Item_Prefabs = {{"Wood_Item"}, {"Stone_Item"}, {"Coin_Item"}};
    Kelvar::Settings->Item_Icons = {"Wood_Item", "Stone_Item", "Berry_Item", "Coin_Item"};
    // The player is moved out of the way before play starts, so that no merchant is met until a
    // test walks there.
    Player->Transform().Set_Position(Away);
    Play();
  }
  Merchant& Add_Merchant(const std::string& name, Engine::Vector3 at, std::vector<Item_Price> prices) {
    Merchant& m = Add_Volume<Merchant>(name, at);
    m.Item_Prices = std::move(prices);
    return m;
  }
  // The rows' objects still in the popup.
  std::vector<Merchant_List_Item*> Rows() {
    std::vector<Merchant_List_Item*> rows;
    // The popup's list can hold references whose row is gone; those give null and are skipped.
    for (const auto& r : Merchant_Popup->Rows())
      if (r.Get()) rows.push_back(r.Get());
    return rows;
  }
  // Counts the popup's children rather than its list, leaving out those already marked for
  // destruction. Together with Rows this shows that rebuilding leaves no stray rows behind.
  size_t Row_Objects() {
    size_t n = 0;
    for (size_t i = 0; i < Merchant_Popup->Object().Child_Count(); ++i)
      n += !Merchant_Popup->Object().Child(i)->Destroy_Pending();
    return n;
  }
  bool Popup_Open() { return Merchant_Popup->Object().Active_Self(); }
};

TEST(Merchant, A_Sale_Takes_One_Item_Pays_The_First_Price_Once_And_Flies_Stripped_Copies) {
  Market_World w;
  Merchant& m = w.Add_Merchant("Trader", {5, 0, 0}, {{e_Item_Type::Wood_Item, 3}, {e_Item_Type::Wood_Item, 9}});
  w.Give(e_Item_Type::Wood_Item, 4);
  size_t heard = w.Recorder->Heard.size();
  // Two wood go for one payment: 4 held become 2, and the coins rise by 3, not by 6 for two units
  // or by 9 for the second entry.
  m.Sell_Item(Kind(e_Item_Type::Wood_Item), 2);
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 2);
  EXPECT_EQ(w.Held(e_Item_Type::Coin_Item), 3) << "the first entry's price, once per sale";
  // Stops the test if nothing was heard, since the last entry is read next. The one new action is
  // the coins coming in; the wood going out is not reported.
  ASSERT_EQ(w.Recorder->Heard.size(), heard + 1);
  const Action_Info& paid = w.Recorder->Heard.back().Info;
  EXPECT_EQ(paid.Action_Type, e_Action_Perform_Type::Collect);
  EXPECT_EQ(paid.Type_Info, "Coin_Item");
  EXPECT_EQ(paid.Target.Get(), nullptr);

  // Two copies although two wood were sold: one stands for the goods, whatever their count, and
  // one for the payment.
  ASSERT_EQ(m.Object().Child_Count(), 2u) << "the sold wood and the coin";
  for (size_t i = 0; i < 2; ++i) {
    Engine::Scene_Object& copy = *m.Object().Child(i);
    EXPECT_EQ(copy.Get_Component_In_Children<Item>(true), nullptr);
    EXPECT_EQ(copy.Get_Component_In_Children<Engine::Rigid_Body>(true), nullptr);
    EXPECT_EQ(copy.Get_Component_In_Children<Engine::Collider>(true), nullptr);
  }
  Kelvar_Test::Run_For(*w.World, 0.2);
  EXPECT_EQ(w.Held(e_Item_Type::Coin_Item), 3) << "a flying coin is never collected again";
  Kelvar_Test::Run_For(*w.World, 0.2);
  EXPECT_EQ(m.Object().Child_Count(), 0u) << "both copies gone after their flight";
}

TEST(Merchant, What_It_Does_Not_Buy_Or_The_Player_Lacks_Is_No_Sale) {
  Market_World w;
  Merchant& m = w.Add_Merchant("Trader", {5, 0, 0}, {{e_Item_Type::Wood_Item, 3}});
  w.Give(e_Item_Type::Stone_Item, 1);
  // Can_Sell_Item answers from what the player holds and not from the price list, so a true here
  // does not promise a sale.
  EXPECT_TRUE(m.Can_Sell_Item(Kind(e_Item_Type::Stone_Item), 1)) << "held, though not bought here";
  // The two refusals differ: stone is held but has no price here, wood has a price but none is
  // held.
  m.Sell_Item(Kind(e_Item_Type::Stone_Item), 1);
  m.Sell_Item(Kind(e_Item_Type::Wood_Item), 1);
  EXPECT_EQ(w.Held(e_Item_Type::Stone_Item), 1);
  EXPECT_EQ(w.Held(e_Item_Type::Coin_Item), 0);
  EXPECT_EQ(m.Object().Child_Count(), 0u) << "no flight";
}

TEST(Merchant_Popup, Shows_One_Row_Per_Price_Sells_Row_By_Row_While_Held_And_Disables_What_Runs_Out) {
  Market_World w;
  w.Add_Merchant("Trader", {5, 0, 0},
                 {{e_Item_Type::Stone_Item, 2}, {e_Item_Type::Wood_Item, 3}, {e_Item_Type::Berry_Item, 1}});
  w.Give(e_Item_Type::Wood_Item, 4);
  w.Give(e_Item_Type::Stone_Item, 1);
  w.Walk_To({5, 0, 0});
  ASSERT_TRUE(w.Popup_Open());
  // Leaving and coming back makes the popup fill its list twice, which the row counts below rely
  // on.
  w.Walk_To(Away);
  EXPECT_FALSE(w.Popup_Open());
  w.Walk_To({5, 0, 0});
  std::vector<Merchant_List_Item*> rows = w.Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(w.Row_Objects(), 3u) << "showing again rebuilds, it does not add";
  const char* kinds[] = {"Stone_Item", "Wood_Item", "Berry_Item"};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(rows[i]->Item_Type->Name, kinds[i]) << "row " << i;
  EXPECT_FALSE(rows[2]->Sell_Button->Enabled()) << "no berries held";

  // Held: sales at 0, 0.2, 0.266 and 0.332 s, then the row runs out and lets go.
  rows[1]->Sell_Button->On_Pointer_Down(Engine::Pointer_Event{});
  // The waits add up to 0.1, 0.25, 0.316, 0.382 and 0.882 s, so each check but the last two falls
  // between two sales: at 0.25 s the sales at 0 and 0.2 have left 2 of the 4 wood. The last wait
  // shows that nothing more happens once the row has run out.
  struct Check {
    double After;
    int Wood_Left;
  } checks[] = {{0.1, 3}, {0.15, 2}, {0.066, 1}, {0.066, 0}, {0.5, 0}};
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 3) << "the first sale on touch";
  for (const Check& c : checks) {
    Kelvar_Test::Run_For(*w.World, c.After);
    EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), c.Wood_Left) << "at " << w.World->Time();
  }
  // Four separate sales of one wood at 3 coins, so the price is paid four times.
  EXPECT_EQ(w.Held(e_Item_Type::Coin_Item), 12);
  EXPECT_FALSE(rows[1]->Sell_Button->Enabled()) << "the wood ran out";
  EXPECT_FALSE(rows[1]->Sell_Button->Button_Down());
  EXPECT_TRUE(rows[0]->Sell_Button->Enabled());

  w.Player_Control->Init_Player();  // as the level's start wires it: pickups are broadcast
  w.Give(e_Item_Type::Berry_Item, 1);
  EXPECT_TRUE(rows[2]->Sell_Button->Enabled()) << "a berry picked up with the popup open can be sold";
  rows[2]->Sell_Button->On_Pointer_Down(Engine::Pointer_Event{});
  // Pressing sells the one berry at once; the release only ends the hold.
  rows[2]->Sell_Button->On_Pointer_Up(Engine::Pointer_Event{});
  EXPECT_FALSE(rows[2]->Sell_Button->Enabled()) << "sold";
}

TEST(Merchant_Popup, Only_The_Merchant_Shown_Closes_It) {
  Market_World w;
  Merchant& a = w.Add_Merchant("Trader_A", {5, 0, 0}, {{e_Item_Type::Wood_Item, 1}});
  Merchant& b = w.Add_Merchant("Trader_B", {5, 0, 6}, {{e_Item_Type::Wood_Item, 1}});
  w.Walk_To({5, 0, 0});
  // One move takes the player out of A and into B, so A's leaving and B's entering fall into the
  // same short run. Whatever their order, B's popup must remain.
  w.Walk_To({5, 0, 6});
  ASSERT_EQ(w.Merchant_Popup->Shown_Merchant(), &b) << "walking from A's volume into B's";
  EXPECT_TRUE(w.Popup_Open()) << "leaving A does not close B's popup";
  a.Set_Enabled(false);
  EXPECT_TRUE(w.Popup_Open()) << "disabling A does not either";
  b.Set_Enabled(false);
  EXPECT_FALSE(w.Popup_Open());
}

TEST(Merchant, Saves_Only_Its_Switch_And_A_Restored_Off_Switch_Closes_Its_Volume) {
  Market_World w;
  Merchant& m = w.Add_Merchant("Trader", {5, 0, 0}, {{e_Item_Type::Wood_Item, 1}});
  EXPECT_EQ(m.Get_Save_Data(), R"({"Enabled":true})");
  m.Set_Save_Data(R"({"Enabled":false})");
  // Restoring the switch also turns off the collider, so walking in below meets no volume and
  // opens no popup.
  EXPECT_FALSE(m.Object().Get_Component<Engine::Collider>()->Enabled());
  w.Walk_To({5, 0, 0});
  EXPECT_FALSE(w.Popup_Open());
  EXPECT_EQ(m.Get_Save_Data(), R"({"Enabled":false})");
}

}  // namespace
