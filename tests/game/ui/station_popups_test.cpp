/*
 * Puts craft stations into a test world and checks the popups of their inlets and workers, with
 * the button that repeats while held. A popup is shown for one unit; pressing or clicking in it
 * moves items from the player into that unit, and the tests read the unit, the texts and the
 * buttons back. Repeats run on world time, so the tests advance the world by measured spans.
 * Several units share one popup, which has to remember those the player stands in and show the
 * newest.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/crafting/crafting_world.h"
#include "game/ui/craft_station_popups.h"

namespace {

using Kelvar_Test::Crafting_World;
using Kelvar_Test::Worker_Slot;

// Twenty units from the origin, so that a popup opens through a test's own Show or walk and not
// because a station stands at the start.
constexpr Engine::Vector3 Far_Away{20, 0, 0};

// The times at which a unit's count went up.
struct Add_Times {
  // Hooks a listener to the unit that keeps `this`, the world and the unit by reference. The
  // object must therefore not be copied or moved, and must live as long as the unit can still act.
  // `count` is copied, so a temporary lambda may be passed.
  template <class Unit, class Count>
  Add_Times(Crafting_World& w, Unit& unit, Count count) {
    unit.Add_Action_Listener(Engine::Callback<>::From_Function([this, &w, &unit, count] {
      int now = count(unit);
      // The listener hears of other actions too, so only a higher count is noted. Last follows
      // every change, which lets a rise after a fall count again.
      if (now > Last) Times.push_back(w.World->Time());
      Last = now;
    }));
  }
  // Starts from 0: a unit that already holds something would have its first action noted as an
  // add.
  int Last = 0;
  std::vector<double> Times;
};

TEST(Auto_Repeat_Button, Holding_Add_One_Adds_What_The_Player_Has_Then_Turns_Grey) {
  Crafting_World w;
  Craft_Station& station = w.Add_Station("Sawmill", Far_Away, {.In_Count = 10});
  Craft_Station_Inlet& inlet = *station.Inlet();
  Add_Times adds(w, inlet, [](Craft_Station_Inlet& i) { return i.Get_Stacked_Count(); });
  // Three wood is less than a second of holding would add, so the supply runs out while the button
  // is still down.
  w.Give(e_Item_Type::Wood_Item, 3);
  w.Inlet_Popup->Show(&inlet);
  Auto_Repeat_Button& button = *w.Inlet_Popup->Add_One_Button;
  ASSERT_TRUE(button.Enabled());

  double pressed = w.World->Time();
  button.On_Pointer_Down({});
  Kelvar_Test::Run_For(*w.World, 1);
  ASSERT_EQ(adds.Times.size(), 3u);
  // The first item goes in with the press itself, before any frame is stepped.
  EXPECT_NEAR(adds.Times[0] - pressed, 0, 1e-6);
  // Then comes a pause of 0.2 s, and after it one item each 0.066 s. Repeats can only happen on a
  // frame, hence the tolerance of one and a half frames.
  EXPECT_NEAR(adds.Times[1] - pressed, 0.2, 1.5 * Kelvar_Test::Frame);
  EXPECT_NEAR(adds.Times[2] - pressed, 0.266, 1.5 * Kelvar_Test::Frame);
  EXPECT_FALSE(button.Enabled());
  EXPECT_FALSE(button.Button_Down()) << "disabling lets go";
  Engine::Image& image = *button.Target_Image();
  EXPECT_FALSE(image.Raycast_Target) << "a disabled button lets touches through";
  EXPECT_NEAR(image.Color.a, 128 / 255.0f, 1e-6);

  // The player has wood again, so if nothing is added it is the disabled button that refuses and
  // not an empty inventory.
  w.Give(e_Item_Type::Wood_Item, 5);
  button.On_Pointer_Down({});
  EXPECT_EQ(inlet.Get_Stacked_Count(), 3) << "a touch on a disabled button does nothing";
}

TEST(Auto_Repeat_Button, Speeds_Up_While_Held_And_Starts_Over_On_A_New_Press) {
  Crafting_World w;
  Worker_Slot slot{.Capacity = -1};
  Craft_Station& station = w.Add_Station("Mill", Far_Away, {}, &slot);
  // Enough for the whole hold: even at the shortest interval, 3.5 s / 0.0165 s is only about 212
  // items.
  w.Give(e_Item_Type::Berry_Item, 10000);
  w.Worker_Popup->Show(station.Worker());
  Auto_Repeat_Button& button = *w.Worker_Popup->Add_One_Button;

  struct Sample {
    double At;
    float Interval;
  };
  button.On_Pointer_Down({});
  // Held for 1 s the interval is still the first one; by 2.5 s it has halved, and by 3.5 s halved
  // again.
  std::vector<Sample> expected = {{1.0, 0.066f}, {2.5, 0.033f}, {3.5, 0.0165f}};
  double pressed = w.World->Time();
  for (const Sample& sample : expected) {
    // Each wait is counted from the press and not from the last sample, so overshoot by part of a
    // frame does not add up.
    Kelvar_Test::Run_For(*w.World, pressed + sample.At - w.World->Time());
    EXPECT_NEAR(button.Repeat_Interval(), sample.Interval, 1e-6) << "held " << sample.At << " s";
  }
  EXPECT_NEAR(button.Target_Image()->Color.r, 200 / 255.0f, 1e-6) << "drawn down while held";

  button.On_Pointer_Up({});
  EXPECT_NEAR(button.Target_Image()->Color.r, 1, 1e-6);
  // Read after the release: what was added during the hold is not in question, only whether more
  // follows.
  int before = station.Worker()->Get_Item_Count();
  Kelvar_Test::Run_For(*w.World, 1);
  EXPECT_EQ(station.Worker()->Get_Item_Count(), before) << "let go, nothing more";

  button.On_Pointer_Down({});
  // Adds fall at 0, 0.2 and 0.266 s and the next would be due at 0.332 s, so 0.3 s gives exactly
  // three. Had the fast pace been kept from the last hold, there would be more.
  Kelvar_Test::Run_For(*w.World, 0.3);
  EXPECT_NEAR(button.Repeat_Interval(), 0.066f, 1e-6);
  EXPECT_EQ(station.Worker()->Get_Item_Count(), before + 3) << "0 s, 0.2 s and 0.266 s";
}

TEST(Craft_Station_Worker_Popup, Shows_Count_Over_Capacity_And_Refuses_Feeds_That_Do_Not_Fit) {
  Crafting_World w;
  Worker_Slot slot{.Count = 9, .Capacity = 10};
  Craft_Station& station = w.Add_Station("Mill", Far_Away, {}, &slot);
  Craft_Station_Worker& worker = *station.Worker();
  w.Give(e_Item_Type::Berry_Item, 8);
  w.Worker_Popup->Show(&worker);
  EXPECT_EQ(w.Worker_Popup->In_Item_Count->Text, "9/10");
  EXPECT_EQ(w.Worker_Popup->Worker_Text->Text, "Happy");

  // 9 + 5 = 14 goes over the capacity of 10. The feed is refused whole: it is not filled up with
  // the one item that would fit.
  w.Worker_Popup->Add_Five_Clicked();
  EXPECT_EQ(worker.Get_Item_Count(), 9);
  EXPECT_EQ(w.Held(e_Item_Type::Berry_Item), 8) << "the player keeps the items";
  // One more still fits, so Add One stays usable until the count reads 10/10.
  EXPECT_TRUE(w.Worker_Popup->Add_One_Button->Enabled());
  w.Worker_Popup->Add_One_Clicked();
  EXPECT_EQ(w.Worker_Popup->In_Item_Count->Text, "10/10");
  EXPECT_FALSE(w.Worker_Popup->Add_One_Button->Enabled());

  // The newest child is the last one. It carries no Item component, so it is there for show and
  // cannot count as a second berry.
  Engine::Scene_Object& flying = *worker.Object().Child(worker.Object().Child_Count() - 1);
  EXPECT_EQ(flying.Get_Component<Item>(), nullptr) << "one display copy flies in";
  Kelvar_Test::Run_For(*w.World, 0.5);
  EXPECT_EQ(worker.Object().Child_Count(), 2u) << "and is gone once it arrived: warning and model stay";
}

TEST(Craft_Station_Popups, A_Popup_Follows_Only_The_Unit_It_Shows) {
  Crafting_World w;
  Craft_Station& a = w.Add_Station("Sawmill", Far_Away);
  Craft_Station& b = w.Add_Station("Stone_Cutter", {20, 0, 10}, {.In = e_Item_Type::Stone_Item});
  Craft_Station_Inlet_Popup& popup = *w.Inlet_Popup;
  popup.Update_Popup();  // nothing shown: nothing to refresh

  popup.Show(a.Inlet());
  // The second Show takes the popup over without a Hide for the first.
  popup.Show(b.Inlet());
  EXPECT_EQ(popup.Shown_Inlet(), b.Inlet());
  EXPECT_EQ(popup.Station_Name->Text, "Stone_Cutter");
  popup.Hide(a.Inlet());
  EXPECT_TRUE(popup.Object().Active_Self()) << "closing for A leaves B's popup open";
  // Hiding A while B was shown must also have struck A from the units to return to; otherwise the
  // popup would go back to A here instead of closing.
  popup.Hide(b.Inlet());
  EXPECT_FALSE(popup.Object().Active_Self());
  EXPECT_EQ(popup.Shown_Inlet(), nullptr);
}

// Two inlets whose volumes overlap: stepping from the first into the second and then out
// of the first must leave the second's popup open.
TEST(Craft_Station_Popups, Walking_From_One_Inlet_Into_The_Next_Keeps_The_Popup_Of_Where_The_Player_Stands) {
  Crafting_World w;
  // This test walks into the inlets' volumes instead of calling Show, so the player needs a body
  // for them to notice.
  w.Give_Player_A_Body();
  Craft_Station& a = w.Add_Station("Sawmill", Far_Away);
  Craft_Station& b = w.Add_Station("Stone_Cutter", {22, 0, 0}, {.In = e_Item_Type::Stone_Item});
  // The inlets stand at x = 20 and 22. The walk passes 19.5 (in A only), 21 (in both), 22.5 (in B
  // only) and 26 (in neither).
  w.Walk_To({19.5f, 0, 0});
  EXPECT_EQ(w.Inlet_Popup->Shown_Inlet(), a.Inlet());
  w.Walk_To({21, 0, 0});
  EXPECT_EQ(w.Inlet_Popup->Shown_Inlet(), b.Inlet()) << "in both volumes: the newest";
  w.Walk_To({22.5f, 0, 0});
  EXPECT_EQ(w.Inlet_Popup->Shown_Inlet(), b.Inlet()) << "out of A only";
  EXPECT_TRUE(w.Inlet_Popup->Object().Active_Self());
  w.Walk_To({26, 0, 0});
  EXPECT_FALSE(w.Inlet_Popup->Object().Active_Self());
}

// Stepping back out of the newer of two overlapping inlets, the player still stands in
// the older one: its popup comes back.
TEST(Craft_Station_Popups, Stepping_Back_Out_Of_The_Newer_Inlet_Shows_The_Older_One) {
  Crafting_World w;
  w.Give_Player_A_Body();
  Craft_Station& a = w.Add_Station("Sawmill", Far_Away);
  Craft_Station& b = w.Add_Station("Stone_Cutter", {22, 0, 0}, {.In = e_Item_Type::Stone_Item});
  w.Walk_To({19.5f, 0, 0});
  w.Walk_To({21, 0, 0});
  ASSERT_EQ(w.Inlet_Popup->Shown_Inlet(), b.Inlet());
  // Back at 19.5 the player has left B but never left A, so no new entry into A happens: the popup
  // must have remembered it.
  w.Walk_To({19.5f, 0, 0});
  EXPECT_TRUE(w.Inlet_Popup->Object().Active_Self()) << "still in A";
  EXPECT_EQ(w.Inlet_Popup->Shown_Inlet(), a.Inlet());
  // The text is checked too, since a popup could return to A and still carry B's name.
  EXPECT_EQ(w.Inlet_Popup->Station_Name->Text, "Sawmill");
  w.Walk_To({16, 0, 0});
  EXPECT_FALSE(w.Inlet_Popup->Object().Active_Self());
}

TEST(Craft_Station_Popups, Leaving_The_Newer_Worker_Shows_The_Older_One_Still_Stood_In) {
  Crafting_World w;
  // The two counts differ, so the text tells whose popup it is: "1/10" can only be A's.
  Worker_Slot slot_a{.Count = 1, .Capacity = 10}, slot_b{.Count = 2, .Capacity = 10};
  Craft_Station& a = w.Add_Station("Mill", Far_Away, {}, &slot_a);
  Craft_Station& b = w.Add_Station("Oven", {20, 0, 10}, {}, &slot_b);
  Craft_Station_Worker_Popup& popup = *w.Worker_Popup;
  // Show and Hide are called directly here, as if the player had stepped into A, then into B, then
  // out of B.
  popup.Show(a.Worker());
  popup.Show(b.Worker());
  popup.Hide(b.Worker());
  EXPECT_EQ(popup.Shown_Worker(), a.Worker());
  EXPECT_EQ(popup.In_Item_Count->Text, "1/10");
  popup.Hide(a.Worker());
  EXPECT_FALSE(popup.Object().Active_Self());
}

}  // namespace
