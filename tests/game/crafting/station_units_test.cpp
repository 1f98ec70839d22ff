/*
 * Checks the inlet, worker and outlet of a craft station, each test in a Crafting_World with a
 * station set away from the player. Stock enters an inlet either as a restore, which costs the
 * player nothing, or through Add_Items, which the player pays for; results are read from counts,
 * child objects, the log and the save record. Tests that need a product call Play and then step
 * the world past the process interval. Relaunches are played by carrying an outlet's record from
 * one world into a new one. What lies in an outlet is known through its trigger volume, so the
 * world must be stepped before that list is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "crafting_world.h"
#include "support/temp_content.h"

namespace {

using Kelvar_Test::Crafting_World;
using Kelvar_Test::Station_Recipe;
using Kelvar_Test::Worker_Slot;

// With the station here its outlet is centred at x = 23, so the player touches no volume until a
// test walks it there.
constexpr Engine::Vector3 Far_Away{20, 0, 0};

struct Stack_Case {
  int Index;
  Engine::Vector3 Position;
};

class Inlet_Stack : public testing::TestWithParam<Stack_Case> {};

// The expected places follow from the index: index % 3 is the height in steps of 0.5, (index / 3)
// % 3 the column along x from -0.5, and index / 9 the row along z from 0.5 downwards. For 26 that
// gives height 2, column 2 and row 2, hence (0.5, 1, -0.5).
TEST_P(Inlet_Stack, Fills_Columns_Then_Rows_Then_Layers_Centred) {
  Crafting_World w;
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.In_Count = 100});
  // With 28 items, index 27 is the last that has a place. The restore path is not held to the
  // limit of 24 that Add_Items keeps, otherwise 27 would have no place either.
  station.Inlet()->Add_Items_On_Set_Save_Data(28);
  Engine::Vector3 at = station.Inlet()->Get_Stacked_Item_Position(GetParam().Index);
  EXPECT_NEAR(at.x, GetParam().Position.x, 1e-5);
  EXPECT_NEAR(at.y, GetParam().Position.y, 1e-5);
  EXPECT_NEAR(at.z, GetParam().Position.z, 1e-5);
}

// The cases sit on the edges of the pattern: the top of a column (2), the start of the next (3),
// the end of a row (8), the start of the next (9) and of the fourth (27). Index 28 lies past the
// stack and gives the zero position, not the (0, 0, -1) that the pattern would yield.
INSTANTIATE_TEST_SUITE_P(Craft_Station_Inlet, Inlet_Stack,
                         testing::Values(Stack_Case{0, {-0.5f, 0, 0.5f}}, Stack_Case{2, {-0.5f, 1, 0.5f}},
                                         Stack_Case{3, {0, 0, 0.5f}}, Stack_Case{8, {0.5f, 1, 0.5f}},
                                         Stack_Case{9, {-0.5f, 0, 0}}, Stack_Case{26, {0.5f, 1, -0.5f}},
                                         Stack_Case{27, {-0.5f, 0, -1}}, Stack_Case{28, {0, 0, 0}}),
                         [](const auto& info) { return "Item_" + std::to_string(info.param.Index); });

TEST(Craft_Station_Inlet, Adds_Are_Paid_By_The_Player_All_Or_Nothing) {
  Crafting_World w;
  // An In_Count of 100 is far above what the test stacks, so the station cannot consume anything
  // and the counts change only through the adds.
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.In_Count = 100});
  Craft_Station_Inlet& inlet = *station.Inlet();
  inlet.Add_Items_On_Set_Save_Data(20);
  w.Give(e_Item_Type::Wood_Item, 6);
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 6) << "the restore took nothing from the player";

  // 20 + 5 is 25, one over the limit. Nothing is added and nothing is charged; the inlet does not
  // take the 4 that would have fitted.
  inlet.Add_Items(5);
  EXPECT_EQ(inlet.Get_Stacked_Count(), 20) << "5 do not fit in 24";
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 6);
  inlet.Add_Items(4);
  EXPECT_EQ(inlet.Get_Stacked_Count(), 24);
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 2);
  // At 24 the inlet is full, so even one is refused although the player still holds 2.
  EXPECT_FALSE(inlet.Can_Add_Items(1));
}

// The station may consume items that are still flying in; they must stop flying first,
// and the rest must still land in their places.
TEST(Craft_Station_Inlet, Items_Consumed_In_Flight_Leave_The_Rest_Landing_In_Place) {
  Crafting_World w;
  // One cycle needs 2, so of 3 items exactly one is left and no second cycle can start. The roomy
  // outlet keeps a full outlet from holding the station back.
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.In_Count = 2, .Outlet_Capacity = 50});
  Craft_Station_Inlet& inlet = *station.Inlet();
  w.Play();
  w.Give(e_Item_Type::Wood_Item, 3);
  // The count is read before the world is stepped, so the station takes its 2 items within this
  // very call, while all three copies have only just set off.
  inlet.Add_Items(3);
  EXPECT_EQ(inlet.Get_Stacked_Count(), 1) << "the station took the two newest at once";
  // Long enough for the remaining copy to finish its flight, so its position can be compared with
  // its place in the stack.
  Kelvar_Test::Run_For(*w.World, 1.5);
  ASSERT_EQ(inlet.Get_Stacked_Items().size(), 1u);
  Engine::Scene_Object* left = inlet.Get_Stacked_Items()[0].Get();
  ASSERT_NE(left, nullptr);
  Engine::Vector3 at = left->Transform().Local_Position();
  Engine::Vector3 place = inlet.Get_Stacked_Item_Position(0);
  EXPECT_NEAR((at - place).Magnitude(), 0, 1e-4);
  EXPECT_EQ(w.Errors(), 0);
  // With an Item the copy could be collected like any other item, and with a rigid body physics
  // would move it out of the stack.
  EXPECT_EQ(left->Get_Component<Item>(), nullptr) << "a display copy is no item";
  EXPECT_EQ(left->Get_Component<Engine::Rigid_Body>(), nullptr);
}

// Spending works from the end of the list: 3 less 2 leaves 1, and the object at index 0 is still
// the one that was stacked first. With 1 left and 2 needed, Can_Spend_Items is false and a further
// Spend_Item changes nothing, so the count cannot go negative.
TEST(Craft_Station_Inlet, A_Spend_Takes_The_Newest_And_The_Save_Keeps_The_Count) {
  Crafting_World w;
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.In_Count = 2});
  Craft_Station_Inlet& inlet = *station.Inlet();
  inlet.Add_Items_On_Set_Save_Data(3);
  Engine::Scene_Object* oldest = inlet.Get_Stacked_Items()[0].Get();
  inlet.Spend_Item();
  ASSERT_EQ(inlet.Get_Stacked_Count(), 1);
  EXPECT_EQ(inlet.Get_Stacked_Items()[0].Get(), oldest);
  EXPECT_FALSE(inlet.Can_Spend_Items());
  inlet.Spend_Item();
  EXPECT_EQ(inlet.Get_Stacked_Count(), 1) << "a short inlet gives nothing";
  EXPECT_EQ(inlet.Get_Save_Data(), R"({"Item_Count":1})");
}

TEST(Craft_Station_Worker, Saves_Count_Then_Fraction_And_A_Restore_Sets_Not_Adds_The_Count) {
  Crafting_World w;
  Worker_Slot slot{.Count = 2, .Capacity = 10};
  Craft_Station& station = w.Add_Station("Mill", Far_Away, {}, &slot);
  Craft_Station_Worker& worker = *station.Worker();
  // The record is later compared as text, so both the order of the keys and the way the numbers
  // are written are part of what is checked.
  ASSERT_TRUE(worker.Restore(R"({"Item_Count":3,"Float_Spend_Amount":0.5})"));
  EXPECT_EQ(worker.Get_Item_Count(), 3) << "not the authored 2 plus the saved 3";
  EXPECT_EQ(worker.Get_Save_Data(), R"({"Item_Count":3,"Float_Spend_Amount":0.5})");
  // The fraction gathers what has been used of the next item: 0.5 + 0.25 is 0.75 and takes
  // nothing, and another 0.25 reaches 1, which takes one item and returns the fraction to 0.
  // Quarters are exact in a float, so the sum hits 1 without rounding.
  worker.Spend_Item(0.25f);
  EXPECT_EQ(worker.Get_Item_Count(), 3);
  worker.Spend_Item(0.25f);
  EXPECT_EQ(worker.Get_Item_Count(), 2) << "two more quarter steps take the next item";
  EXPECT_FLOAT_EQ(worker.Get_Float_Spend_Amount(), 0);

  // Too large a count is cut to the capacity and the restore still succeeds, unlike a record that
  // asks for more objects than the limit.
  ASSERT_TRUE(worker.Restore(R"({"Item_Count":50,"Float_Spend_Amount":0})"));
  EXPECT_EQ(worker.Get_Item_Count(), 10) << "clamped to the capacity";
}

TEST(Craft_Station_Worker, States_Redraw_Once_And_A_Disabled_Worker_Shows_Idle) {
  Crafting_World w;
  Worker_Slot slot{.Count = 1};
  Craft_Station& station = w.Add_Station("Mill", Far_Away, {}, &slot);
  Craft_Station_Worker& worker = *station.Worker();
  Engine::Animator& animator = *worker.Worker_Animator;
  worker.Set_State(e_Worker_State::Working);
  EXPECT_TRUE(animator.Get_Bool("Working"));
  // Cleared by hand as a probe: if setting the same state drew it again, the flag would come back
  // to true.
  animator.Set_Bool("Working", false);
  worker.Set_State(e_Worker_State::Working);
  EXPECT_FALSE(animator.Get_Bool("Working")) << "the same state again does not redraw";

  worker.Set_Enabled(false);
  // With the worker disabled the new state is neither stored nor shown: Get_State stays at
  // Working, and the Sad flag and the warning icon stay off.
  worker.Set_State(e_Worker_State::Cant_Work);
  EXPECT_EQ(worker.Get_State(), e_Worker_State::Working) << "a disabled worker keeps its stored state";
  EXPECT_FALSE(animator.Get_Bool("Sad"));
  EXPECT_FALSE(worker.Warning_Icon->Active_Self());
}

TEST(Craft_Station_Outlet, Saves_Where_Its_Items_Lie_And_Restores_Them_As_Collectable_Items) {
  Kelvar_Test::Temp_Content content;
  std::string record;
  Engine::Vector3 first;
  {
    Crafting_World w;
    Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.In_Count = 2, .Out_Count = 2});
    // Two inputs are exactly one cycle, which yields two planks, and a run of 3 covers the
    // interval of 2. The empty inlet then keeps more from being made.
    station.Inlet()->Add_Items_On_Set_Save_Data(2);
    w.Play();
    Kelvar_Test::Run_For(*w.World, 3);
    auto lying = station.Outlet()->Get_Out_Items();
    ASSERT_EQ(lying.size(), 2u);
    // Copied as a value, since the item dies with this world at the end of the block. Only the
    // position and the text of the record reach the second world.
    first = lying[0]->Transform().Local_Position();
    record = station.Outlet()->Get_Save_Data();
  }
  Engine::Json json = Engine::Json::parse(record);
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json.begin().key(), "Item_Positions");
  EXPECT_EQ(json["Item_Positions"].size(), 2u);
  EXPECT_EQ(json["Item_Rotations"].size(), 2u);

  Crafting_World w;
  w.Give_Player_A_Body();
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.Out_Count = 2});
  ASSERT_TRUE(station.Outlet()->Restore(record));
  Engine::Scene_Object& outlet = station.Outlet()->Object();
  // Restored items become children of the outlet after its warning icon, so the first saved
  // position belongs to child 1.
  ASSERT_EQ(outlet.Child_Count(), 3u) << "its warning icon and two items";
  EXPECT_NEAR((outlet.Child(1)->Transform().Local_Position() - first).Magnitude(), 0, 1e-4);
  // A restored item exists at once but is listed only after physics has seen it in the volume.
  Kelvar_Test::Run_For(*w.World, 0.2);
  EXPECT_EQ(station.Outlet()->Get_Out_Items().size(), 2u) << "they join the outlet through its volume";
  w.Walk_To(outlet.Transform().Position());
  Kelvar_Test::Run_For(*w.World, 2);
  EXPECT_EQ(w.Held(e_Item_Type::Plank_Item), 2);
}

// Only the outlet's own products are saved, each where it lies relative to the outlet:
// an item placed in its volume keeps its own record, so relaunch after relaunch the
// outlet holds the one brick it made and no more.
TEST(Craft_Station_Outlet, Saves_Only_Its_Own_Products_So_Relaunches_Make_None) {
  const Station_Recipe cutter{.In = e_Item_Type::Stone_Item, .Out = e_Item_Type::Stone_Brick_Item};
  const auto saved_positions = [](const std::string& record) {
    const Engine::Json json = Engine::Json::parse(record);
    std::vector<Engine::Vector3> positions;
    for (const Engine::Json& p : json["Item_Positions"])
      positions.push_back({p["x"].get<float>(), p["y"].get<float>(), p["z"].get<float>()});
    return positions;
  };
  std::string record;  // as the previous launch saved it
  for (int launch = 1; launch <= 6; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    Crafting_World w;
    Craft_Station& station = w.Add_Station("Stone_Cutter", Far_Away, cutter);
    // Turning the station makes the outlet's axes differ from the world's, so a position saved or
    // restored without the rotation would miss the 1e-4 tolerance.
    station.Transform().Set_Euler_Angles({0, -30, 0});
    Craft_Station_Outlet& outlet = *station.Outlet();
    // Well inside the volume but spawned apart from the station, so it is listed by Get_Out_Items
    // without being a product.
    w.Spawn("Berry_Item", outlet.Transform().Transform_Point({0.6f, 0.05f, -0.6f}));
    // Only the first launch makes a brick. Later ones get theirs from the record alone, so any
    // growth in number has to come from saving and restoring.
    if (launch == 1) {
      station.Inlet()->Add_Items_On_Set_Save_Data(1);
      w.Play();
      Kelvar_Test::Run_For(*w.World, 2);
    } else {
      ASSERT_TRUE(outlet.Restore(record));
      // The restore has just appended its item, so the newest child is the brick.
      Engine::Scene_Object& made = *outlet.Object().Child(outlet.Object().Child_Count() - 1);
      EXPECT_NEAR((outlet.Transform().Inverse_Transform_Point(made.Transform().Position()) - saved_positions(record)[0])
                      .Magnitude(),
                  0, 1e-4)
          << "made again where it lay in the outlet";
      Kelvar_Test::Run_For(*w.World, 0.2);
    }
    ASSERT_EQ(outlet.Get_Out_Items().size(), 2u) << "the brick and the berry lie in the volume";
    Engine::Scene_Object* brick = nullptr;
    // Picked by component because the list also holds the berry, and its order is not relied on.
    for (Engine::Scene_Object* item : outlet.Get_Out_Items())
      if (item->Get_Component<Stone_Brick_Item>()) brick = item;
    ASSERT_NE(brick, nullptr);
    // Each launch saves anew for the next, so one item too many in a record would be carried on
    // and add up over the six launches.
    record = outlet.Get_Save_Data();
    const std::vector<Engine::Vector3> positions = saved_positions(record);
    ASSERT_EQ(positions.size(), 1u) << record;
    EXPECT_NEAR((outlet.Transform().Inverse_Transform_Point(brick->Transform().Position()) - positions[0]).Magnitude(),
                0, 1e-4)
        << "saved relative to the outlet";
  }
}

// A product that has rolled out of the volume, or flies to the player's magnet, is the
// outlet's until it is collected: a save then keeps it, where a relaunch would lose it.
TEST(Craft_Station_Outlet, Saves_A_Product_That_Has_Left_Its_Volume_Until_It_Is_Collected) {
  Crafting_World w;
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.In_Count = 2, .Out_Count = 2});
  station.Inlet()->Add_Items_On_Set_Save_Data(2);
  w.Play();
  Kelvar_Test::Run_For(*w.World, 3);
  Craft_Station_Outlet& outlet = *station.Outlet();
  const std::vector<Engine::Scene_Object*> made = outlet.Get_Out_Items();
  ASSERT_EQ(made.size(), 2u);
  // The volume reaches 1.5 units along z, so 12 is well outside it.
  made[0]->Transform().Set_Local_Position({0, 0.5f, 12});  // on its way to the player
  Kelvar_Test::Run_For(*w.World, 0.1);
  ASSERT_EQ(outlet.Get_Out_Items().size(), 1u) << "it has left the volume";
  const Engine::Json json = Engine::Json::parse(outlet.Get_Save_Data());
  ASSERT_EQ(json["Item_Positions"].size(), 2u);
  // Only z is compared, and loosely, since the item is free to move during the step. The outlet
  // keeps its products in the order they were made, so the moved one is still first.
  EXPECT_NEAR(json["Item_Positions"][0]["z"].get<float>(), 12, 0.1);
  // No step follows: collecting takes the product out of the next record at once.
  made[1]->Get_Component<Item>()->Collected();
  EXPECT_EQ(Engine::Json::parse(outlet.Get_Save_Data())["Item_Positions"].size(), 1u) << "a collected one is gone";
}

// A hostile record cannot make the launch build objects without end: past the limit a
// unit's record makes nothing and says so in one line; up to it, every item is made.
TEST(Craft_Station_Units, A_Record_That_Asks_For_More_Objects_Than_A_Record_May_Make_Makes_None) {
  const long long limit = Saveable::Max_Restored_Objects;
  // These records carry positions but no rotations, and the outlet still accepts them when their
  // number is within the limit.
  const auto positions = [](long long count) {
    std::string list;
    for (long long i = 0; i < count; ++i) list += (i ? "," : "") + std::string(R"({"x":0,"y":0,"z":0})");
    return R"({"Item_Positions":[)" + list + "]}";
  };
  Crafting_World w;
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.In_Count = 100});
  Craft_Station_Inlet& inlet = *station.Inlet();
  Engine::Scene_Object& outlet = station.Outlet()->Object();
  const size_t outlet_children = outlet.Child_Count();
  w.World->Log().Clear();
  // One over the limit refuses the whole record instead of cutting it down, so the count stays at
  // 0 and the outlet gains no children.
  EXPECT_FALSE(inlet.Restore("{\"Item_Count\":" + std::to_string(limit + 1) + "}"));
  EXPECT_EQ(inlet.Get_Stacked_Count(), 0);
  EXPECT_FALSE(station.Outlet()->Restore(positions(limit + 1)));
  EXPECT_EQ(outlet.Child_Count(), outlet_children);
  // One line from the inlet and one from the outlet. The log was cleared just before, so nothing
  // from building the world is counted.
  EXPECT_EQ(w.World->Log().Lines().size(), 2u);

  EXPECT_TRUE(inlet.Restore("{\"Item_Count\":" + std::to_string(limit) + "}"));
  EXPECT_EQ(inlet.Get_Stacked_Count(), limit);
  EXPECT_TRUE(station.Outlet()->Restore(positions(limit)));
  EXPECT_EQ(outlet.Child_Count(), outlet_children + limit);
}

TEST(Craft_Station_Outlet, A_Body_Without_An_Item_Is_Not_Listed_But_Still_Notifies) {
  Crafting_World w;
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away);
  int heard = 0;
  station.Outlet()->Add_Action_Listener(Engine::Callback<>::From_Function([&heard] { ++heard; }));
  w.Give_Player_A_Body();
  // Entering the volume notifies once and leaving it notifies again, giving 1 and then 2. The
  // player carries no Item, so the list stays empty all the same.
  w.Walk_To(station.Outlet()->Transform().Position());
  EXPECT_EQ(heard, 1);
  w.Walk_To({0, 0, 0});
  EXPECT_EQ(heard, 2);
  EXPECT_TRUE(station.Outlet()->Get_Out_Items().empty());
}

}  // namespace
