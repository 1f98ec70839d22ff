// The item tiles on the real game screen: their fixed order, their counts and
// visibility from the player's inventory; and the progress bar's fill, text and hide.
#include "game/ui/item_indicators.h"

#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "game/items/item.h"
#include "game/tools/game_elements.h"
#include "game/ui/hud_world.h"
#include "game/world/merchant.h"

namespace {

// The tests name items by enum value, while tiles and the inventory go by Item_Kind, so each
// lookup is translated here first.
Item_Kind Kind(e_Item_Type type) { return Item::Get_Item_Type(type); }

class Item_Indicators : public ::testing::Test {
 protected:
  // Searches the real screen's own tile list by kind and gives null when no tile has it. The tests
  // use the result without a check, so they ask only for kinds that have a tile in the row.
  Item_Indicator* Tile_Of(e_Item_Type type) {
    for (const auto& tile : W.Items().Item_Indicators)
      if (tile->Item_Type == Kind(type)) return tile.Get();
    return nullptr;
  }
  // gtest builds the fixture anew for each test, so each one plays its own world and no count is
  // carried over from another test.
  Kelvar_Test::Hud_World W;
};

TEST_F(Item_Indicators, The_Authored_Kinds_Lead_The_Row_And_The_Rest_Follow_Behind_Existing_Children) {
  auto& node = W.World->Create_Object("Row", &W.Screen().Object());
  W.World->Create_Object("Header", &node);
  // The object is switched off while the component is added and its fields are set. The row is
  // then built on Set_Active(true), with the prefab and the order already in place.
  node.Set_Active(false);
  auto& control = node.Add_Component<Item_Indicator_Control>();
  control.Item_Indicator_Prefab = {"Item_Indicator"};
  control.Item_Order = {e_Item_Type::Coin_Item, e_Item_Type::Wood_Item};
  node.Set_Active(true);

  // Eleven tiles, one for each item kind, and the Header that was there before.
  ASSERT_EQ(node.Child_Count(), 12u);
  std::vector<std::string> row;
  for (size_t i = 0; i < node.Child_Count(); ++i) {
    auto* tile = node.Child(i)->Get_Component<Item_Indicator>();
    row.push_back(tile ? std::string(tile->Item_Type->Name) : node.Child(i)->Name());
  }
  // Coin and Wood, named in Item_Order, go in front of the Header in that order. The other nine
  // follow it in value order, and Wood and Coin are not repeated among them.
  EXPECT_EQ(row, (std::vector<std::string>{"Coin_Item", "Wood_Item", "Header", "Stone_Item", "Meat_Item", "Water_Item",
                                           "Plank_Item", "Stone_Brick_Item", "Wheat_Item", "Flour_Pack_Item",
                                           "Bread_Item", "Berry_Item"}));
  ASSERT_EQ(control.Item_Indicators.size(), 11u);
  // The list and the row are ordered differently: Coin is the first child on screen but sits at
  // index 4 of the list, so an index into one must not be used on the other.
  EXPECT_EQ(control.Item_Indicators[0]->Item_Type, Kind(e_Item_Type::Wood_Item)) << "the list keeps value order";
  EXPECT_EQ(control.Item_Indicators[4]->Item_Icon->Sprite, "Coin_Item");
  // This row was built with nothing held, so its tiles all start hidden.
  for (const auto& tile : control.Item_Indicators) EXPECT_FALSE(tile->Object().Active_Self());
}

TEST_F(Item_Indicators, Show_The_Kinds_Held_And_Hide_A_Kind_Spent_To_Nothing) {
  // No frame is stepped between earning and reading: the tiles must be refreshed within the
  // Earn_Item call itself.
  W.Player().Earn_Item(Kind(e_Item_Type::Wood_Item), 3);
  W.Player().Earn_Item(Kind(e_Item_Type::Berry_Item), 12);
  EXPECT_TRUE(Tile_Of(e_Item_Type::Wood_Item)->Object().Active_Self()) << "refreshed by the collect action";
  EXPECT_EQ(Tile_Of(e_Item_Type::Wood_Item)->Item_Count->Text, "3");
  EXPECT_EQ(Tile_Of(e_Item_Type::Berry_Item)->Item_Count->Text, "12");
  EXPECT_FALSE(Tile_Of(e_Item_Type::Stone_Item)->Object().Active_Self()) << "a kind not held";

  // Spending all 3 empties the slot. The text is still written as "0" although the tile is hidden,
  // so no old count is left for the next time it shows.
  ASSERT_TRUE(W.Player().Spend_Item(Kind(e_Item_Type::Wood_Item), 3));
  EXPECT_FALSE(Tile_Of(e_Item_Type::Wood_Item)->Object().Active_Self()) << "a slot of 0 hides its tile";
  EXPECT_EQ(Tile_Of(e_Item_Type::Wood_Item)->Item_Count->Text, "0");
  // 13 is one more than the 12 held: the spend is refused whole, not cut down to what is there.
  EXPECT_FALSE(W.Player().Spend_Item(Kind(e_Item_Type::Berry_Item), 13));
  EXPECT_EQ(Tile_Of(e_Item_Type::Berry_Item)->Item_Count->Text, "12") << "a refused spend changes nothing";
}

TEST_F(Item_Indicators, A_Pickup_Bumps_Its_Tile_And_A_Spend_Does_Not) {
  // A first piece makes the tile visible, so that the later pickups raise the count of a tile
  // already on screen.
  W.Player().Earn_Item(Kind(e_Item_Type::Wood_Item), 1);
  Engine::Scene_Object& tile = Tile_Of(e_Item_Type::Wood_Item)->Object();
  W.Run(3);  // what lies in the magnet's reach at the start is in, and its bumps are over
  // The resting size is measured and not taken to be 1, so the test holds whatever scale the tile
  // is given.
  const Engine::Vector3 rest = tile.Transform().Local_Scale();
  W.Player().Earn_Item(Kind(e_Item_Type::Wood_Item), 1);
  // Two frames let the bump move the scale. The spend below gets the same two frames, so its
  // unchanged size is a fair comparison.
  W.World->Step_Frame(Kelvar_Test::Frame);
  W.World->Step_Frame(Kelvar_Test::Frame);
  EXPECT_GT(tile.Transform().Local_Scale().x, rest.x) << "the count grew: the tile swells";
  // A bump that took the swollen size of the moment as its base would settle too large; comparing
  // with `rest` after this overlap would show it.
  W.Player().Earn_Item(Kind(e_Item_Type::Wood_Item), 1);  // a second pickup mid-bump
  W.Run(1);
  EXPECT_FLOAT_EQ(tile.Transform().Local_Scale().x, rest.x) << "and settles back to its own size";
  // At least 2 wood remain after this spend, so the tile stays shown and only its scale is in
  // question.
  ASSERT_TRUE(W.Player().Spend_Item(Kind(e_Item_Type::Wood_Item), 1));
  W.World->Step_Frame(Kelvar_Test::Frame);
  W.World->Step_Frame(Kelvar_Test::Frame);
  EXPECT_FLOAT_EQ(tile.Transform().Local_Scale().x, rest.x) << "a spend is no pickup";
}

TEST_F(Item_Indicators, A_Sale_Raises_The_Coins_Panel_The_One_Coin_Count_On_Screen) {
  std::vector<Merchant*> merchants;
  Kelvar::Game_Elements->Object().Get_Components_In_Children(merchants, true);
  ASSERT_FALSE(merchants.empty()) << "the island has a trader";
  Merchant& trader = *merchants.front();
  const Item_Price& price = trader.Item_Prices.front();
  // Starting from 5 tells adding from overwriting: with a price of 3 the panel must read "8", not
  // "3".
  Kelvar::Game_Control->Coins = 5;  // a balance that an older game stored
  W.Player().Earn_Item(price.Type(), 1);
  trader.Sell_Item(price.Type(), 1);
  EXPECT_EQ(W.Screen().Coins_Indicator->Text, std::to_string(5 + price.Price)) << "the balance and the coins paid";
  EXPECT_FALSE(Tile_Of(e_Item_Type::Coin_Item)->Object().Active_Self()) << "no second coin count in the row";
}

TEST(Progress_Bar_Test, Fills_By_Count_Of_Max_And_Hides_With_A_Blink_Unless_Shown_Again) {
  Kelvar_Test::Hud_World w;
  Progress_Bar& bar = w.Bar();
  // Show starts the count at 0 and sets the maximum, hence "0/10" before any progress is set.
  bar.Show(Kind(e_Item_Type::Stone_Item), 10);
  EXPECT_TRUE(bar.Object().Active_Self());
  EXPECT_EQ(bar.Item_Icon->Sprite, "Stone_Item");
  EXPECT_EQ(bar.Progress_Text->Text, "0/10");
  bar.Set_Progress(5);
  // The fill is the count over the maximum: 5 / 10 = 0.5.
  EXPECT_FLOAT_EQ(bar.Progress_Fill->Fill_Amount, 0.5f);
  EXPECT_EQ(bar.Progress_Text->Text, "5/10");

  // Hide only starts a timed sequence. The bar stays active meanwhile, with the check mark shown
  // at once at twice its size and shrinking to 1.
  bar.Hide();
  EXPECT_TRUE(bar.Check_Image->Object().Active_Self());
  EXPECT_EQ(bar.Check_Image->Transform().Local_Scale().x, 2);
  w.Run(0.05);
  EXPECT_LT(bar.Progress_Fill->Color.a, 1) << "the first blink fades the fill";
  // 0.65 s after the hide: the blinks are over, but the bar is still up. The colour must be back
  // to opaque white or the next Show would start with a faded fill.
  w.Run(0.6);
  EXPECT_EQ(bar.Progress_Fill->Color, Engine::Color::White()) << "three blinks end opaque white";
  EXPECT_EQ(bar.Check_Image->Transform().Local_Scale().x, 1);
  // 1.65 s after the hide in all, just past the 1.5 s at which the bar goes.
  w.Run(1);
  EXPECT_FALSE(bar.Object().Active_Self()) << "gone 1.5 s after the hide";

  bar.Show(Kind(e_Item_Type::Stone_Item), 4);
  bar.Hide();
  // Shown again 1 s into the 1.5 s hide. The next second runs to 2 s, past the moment at which the
  // old hide would have closed the bar.
  w.Run(1);
  bar.Show(Kind(e_Item_Type::Wood_Item), 4);
  w.Run(1);
  EXPECT_TRUE(bar.Object().Active_Self()) << "a show stops the hide under way";
  EXPECT_FALSE(bar.Check_Image->Object().Active_Self());
}

TEST(Progress_Bar_Test, A_Bar_Without_A_Maximum_Shows_No_Fill) {
  Kelvar_Test::Hud_World w;
  // With a maximum of 0 the fill cannot be 3 / 0: it stays 0, while the text still gives both
  // numbers.
  w.Bar().Show(Kind(e_Item_Type::Stone_Item), 0);
  w.Bar().Set_Progress(3);
  EXPECT_EQ(w.Bar().Progress_Fill->Fill_Amount, 0);
  EXPECT_EQ(w.Bar().Progress_Text->Text, "3/0");
}

}  // namespace
