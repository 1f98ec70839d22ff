/*
 * Checks how an inventory keeps counts and capacities in one slot per item kind. The tests build
 * an inventory with a single authored slot, change it through Add_Items and Spend_Items, and read
 * it back by kind. Both changes are all or nothing: an amount that does not fit or is not held
 * leaves the slot as it was. A listener counts notifications, which come from spends that really
 * take something and not from adding.
 */
#include "game/items/inventory.h"

#include <gtest/gtest.h>

namespace {

Item_Kind Kind(e_Item_Type type) { return Item::Get_Item_Type(type); }

struct Counting_Listener {
  int Heard = 0;
  void Hear() { ++Heard; }
};

// Fills the slot as authored data would, giving only the enum value; the kind is left for the
// inventory to work out.
Inventory With_Slot(e_Item_Type type, int count, int capacity) {
  Inventory inventory;
  Inventory::Item_Slot slot;
  slot.Type_Enum = type;
  slot.Count = count;
  slot.Capacity = capacity;
  inventory.Get_Item_Slots().push_back(slot);
  return inventory;
}

TEST(Inventory, An_Authored_Slot_Resolves_Its_Kind_From_Its_Value) {
  Inventory inventory = With_Slot(e_Item_Type::Plank_Item, 4, -1);
  EXPECT_EQ(inventory.Get_Item_Count_In_Type(Kind(e_Item_Type::Plank_Item)), 4);
  EXPECT_EQ(inventory.Get_Item_Slots().front().Item_Type(), Kind(e_Item_Type::Plank_Item));
  EXPECT_EQ(inventory.Get_Item_Count_In_Type(Kind(e_Item_Type::Wood_Item)), 0);
}

// Unlimited is reported as the largest int, so capacity checks need no special case for it.
TEST(Inventory, Any_Negative_Capacity_And_No_Slot_Mean_Unlimited) {
  for (int capacity : {-1, -7}) {
    Inventory inventory = With_Slot(e_Item_Type::Stone_Item, 0, capacity);
    EXPECT_EQ(inventory.Get_Capacity_In_Type(Kind(e_Item_Type::Stone_Item)), 2147483647) << capacity;
  }
  Inventory empty;
  EXPECT_EQ(empty.Get_Capacity_In_Type(Kind(e_Item_Type::Stone_Item)), 2147483647);
  EXPECT_TRUE(empty.Can_Add_Items(Kind(e_Item_Type::Stone_Item), 2147483647));
}

TEST(Inventory, Adding_Is_All_Or_Nothing_Against_The_Capacity) {
  Inventory inventory = With_Slot(e_Item_Type::Wheat_Item, 8, 10);
  Item_Kind wheat = Kind(e_Item_Type::Wheat_Item);
  // 8 + 3 = 11 is over the capacity of 10, so not even the two that would fit are added. 8 + 2 =
  // 10 reaches it exactly and is allowed.
  inventory.Add_Items(wheat, 3);
  EXPECT_EQ(inventory.Get_Item_Count_In_Type(wheat), 8) << "3 do not fit: none added";
  inventory.Add_Items(wheat, 2);
  EXPECT_EQ(inventory.Get_Item_Count_In_Type(wheat), 10);

  Item_Kind bread = Kind(e_Item_Type::Bread_Item);
  inventory.Add_Items(bread, 6);
  ASSERT_EQ(inventory.Get_Item_Slots().size(), 2u) << "a new kind gets a slot at the end";
  EXPECT_EQ(inventory.Get_Item_Count_In_Type(bread), 6);
  EXPECT_EQ(inventory.Get_Capacity_In_Type(bread), Inventory::Unlimited);
}

TEST(Inventory, A_Spend_Takes_Only_What_Is_Held_And_Notifies_Only_When_It_Takes) {
  Inventory inventory = With_Slot(e_Item_Type::Berry_Item, 3, -1);
  Item_Kind berry = Kind(e_Item_Type::Berry_Item);
  Counting_Listener listener;
  inventory.Add_Action_Listener(Engine::Callback<>::From_Function([&listener] { listener.Hear(); }));

  EXPECT_FALSE(inventory.Spend_Items(berry, 4));
  EXPECT_EQ(inventory.Get_Item_Count_In_Type(berry), 3);
  EXPECT_EQ(listener.Heard, 0);

  // Raises the count from 3 to 4, so the same spend that was just refused now goes through.
  inventory.Add_Items(berry, 1);
  EXPECT_EQ(listener.Heard, 0) << "adding counts does not notify";
  EXPECT_TRUE(inventory.Spend_Items(berry, 4));
  EXPECT_EQ(inventory.Get_Item_Count_In_Type(berry), 0);
  EXPECT_EQ(inventory.Get_Item_Slots().size(), 1u) << "an empty slot stays";
  EXPECT_EQ(listener.Heard, 1);

  // Asking for 0 succeeds even without a slot, but since nothing is taken the listener stays at 1.
  EXPECT_TRUE(inventory.Spend_Items(Kind(e_Item_Type::Coin_Item), 0)) << "nothing asked of a kind without a slot";
  EXPECT_EQ(listener.Heard, 1);
}

}  // namespace
