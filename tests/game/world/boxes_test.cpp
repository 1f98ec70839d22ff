/*
 * Checks the boxes that pay out items or power-ups, from walking up to one, through its popup and
 * an advertisement, to the payout, the save and the hiding. Box_World adds analytics to the shared
 * world and keeps the player off the sites until a test walks him in. A rewarded button's
 * advertisement waits in Ads->Pending until the test calls Finish, so a test decides what happens
 * in between. Collecting sets a flag that blocks a second payout and travels in the save string.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/particle_system.h"
#include "game/services/analytics_control.h"
#include "game/services/analytics_service.h"
#include "game/services/scripted_analytics.h"
#include "game/tools/melee_tools.h"
#include "game/world/interactables_world.h"

using Kelvar_Test::Interactables_World;
using Kelvar_Test::Run_For;

namespace {

constexpr Engine::Vector3 Away{20, 0, 0};
constexpr Engine::Vector3 Box_Site{5, 0, 0};
// Six units from Box_Site, so that walking from one to the other leaves the first box and enters
// the second.
constexpr Engine::Vector3 Other_Site{5, 0, 6};

struct Box_World : Interactables_World {
  Box_World() {
    auto& analytics_object = World->Create_Object("Analytics_Control");
    Kelvar::Analytics_Control = &analytics_object.Add_Component<Analytics_Control>();
    Kelvar::Settings->Item_Icons = {"Wood_Item", "Stone_Item"};
    // Keeps him out of the boxes' volumes while they are being set up.
    Player->Transform().Set_Position(Away);
  }
  Item_Box& Add_Item_Box(const std::string& name, Engine::Vector3 at, std::vector<Collect_Set> items) {
    Item_Box& box = Add_Volume<Item_Box>(name, at);
    box.Items = std::move(items);
    return box;
  }
  Powerup_Box& Add_Powerup_Box(const std::string& name, Engine::Vector3 at, e_Powerup_Type type) {
    Powerup_Box& box = Add_Volume<Powerup_Box>(name, at);
    box.Powerup_Type = type;
    return box;
  }
  bool Rewarded_Sent_For(const std::string& reward) {
    // Relies on the world's analytics service being the scripted one, which keeps the events it
    // was sent.
    auto* analytics = dynamic_cast<Scripted_Analytics*>(World->Service<Analytics_Service>());
    // Searches the whole text of each event, whichever field holds the name. It matches parts of
    // words too: "Boots" would also be found in "Boots_Box".
    for (const Service_Event& e : analytics->Events())
      if (e.Fields.dump().find(reward) != std::string::npos) return true;
    return false;
  }
};

TEST(Item_Box, Collecting_Gives_Its_Items_Once_Asks_For_A_Save_And_Hides_After_The_Opening) {
  Box_World w;
  Item_Box& box = w.Add_Item_Box("Crate", Box_Site, {{e_Item_Type::Wood_Item, 5}, {e_Item_Type::Stone_Item, 2}});
  box.Collect();
  // The second call must pay nothing: the counts below stay at 5 and 2, not 10 and 4.
  box.Collect();
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 5);
  EXPECT_EQ(w.Held(e_Item_Type::Stone_Item), 2);
  EXPECT_TRUE(w.Game->Delay_Saving);
  EXPECT_TRUE(w.Rewarded_Sent_For("Crate"));
  // The two runs bracket the opening: the box is still shown after 1.7 seconds and gone by 2.0.
  Run_For(*w.World, 1.7);
  EXPECT_TRUE(box.Object().Active_Self()) << "still opening";
  Run_For(*w.World, 0.3);
  EXPECT_FALSE(box.Object().Active_Self());
  EXPECT_EQ(box.Get_Save_Data(), R"({"Active":false,"Collected":true})");
}

TEST(Item_Box, Walking_Into_A_Collected_Box_Still_Opening_Hides_It_Without_A_Popup) {
  Box_World w;
  w.Play();
  Item_Box& box = w.Add_Item_Box("Crate", Box_Site, {{e_Item_Type::Wood_Item, 1}});
  // Collected directly, so the player walks in while the opening is still under way and the box is
  // still active.
  box.Collect();
  w.Walk_To(Box_Site);
  EXPECT_FALSE(box.Object().Active_Self());
  EXPECT_FALSE(w.Item_Box_Popup->Object().Active_Self());
}

TEST(Item_Box, A_Saved_Collected_Box_Stays_Hidden_Whatever_Its_Active_Flag) {
  Box_World w;
  Item_Box& box = w.Add_Item_Box("Crate", Box_Site, {{e_Item_Type::Wood_Item, 1}});
  // Collected but still active is what a save made during the opening would hold. On restoring,
  // the collected flag outweighs the active one.
  box.Set_Save_Data(R"({"Active":true,"Collected":true})");
  EXPECT_FALSE(box.Object().Active_Self());
  box.Collect();
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 0) << "a restored box never pays again";
}

TEST(Item_Box_Popup, A_Watched_Advertisement_Opens_The_Box_It_Was_Asked_For) {
  Box_World w;
  w.Play();
  Item_Box& first = w.Add_Item_Box("Crate_1", Box_Site, {{e_Item_Type::Wood_Item, 3}});
  Item_Box& second = w.Add_Item_Box("Crate_2", Other_Site, {{e_Item_Type::Stone_Item, 4}});
  w.Walk_To(Box_Site);
  ASSERT_EQ(w.Item_Box_Popup->Shown_Box(), &first);
  EXPECT_EQ(w.Item_Box_Popup->Content_Group->Child_Count(), 1u);
  w.Item_Box_Popup->Button->Click();
  w.Item_Box_Popup->Button->Click();
  EXPECT_EQ(w.Ads->Pending.size(), 1u) << "the locked button starts no second advertisement";
  // The advertisement for the first box is left unfinished while the player changes boxes.
  w.Walk_To(Away);
  w.Walk_To(Other_Site);
  ASSERT_EQ(w.Item_Box_Popup->Shown_Box(), &second) << "the popup moved on to another box";
  // The reward goes to the box that was shown when the button was clicked. Paying Shown_Box()
  // instead would open the second crate.
  w.Ads->Finish(true);
  EXPECT_TRUE(first.Collected());
  EXPECT_FALSE(second.Collected());
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 3);
  EXPECT_EQ(w.Held(e_Item_Type::Stone_Item), 0);
  EXPECT_TRUE(w.Item_Box_Popup->Object().Active_Self()) << "the other box's popup stays";
}

TEST(Item_Box_Popup, A_Failed_Advertisement_Leaves_The_Box_And_Unlocks_The_Button_After_Five_Seconds) {
  Box_World w;
  w.Play();
  Item_Box& box = w.Add_Item_Box("Crate", Box_Site, {{e_Item_Type::Wood_Item, 3}});
  w.Walk_To(Box_Site);
  w.Item_Box_Popup->Button->Click();
  w.Ads->Finish(false);
  EXPECT_FALSE(box.Collected());
  EXPECT_TRUE(w.Item_Box_Popup->Object().Active_Self());
  // Together the runs make 5.1 seconds, with the lock still on at 4.8. The failure alone does not
  // release the button.
  Run_For(*w.World, 4.8);
  EXPECT_FALSE(w.Item_Box_Popup->Button->Interactable);
  Run_For(*w.World, 0.3);
  EXPECT_TRUE(w.Item_Box_Popup->Button->Interactable);
  // Unlocking has to be a full reset: a new click starts another advertisement, and this one can
  // succeed.
  w.Item_Box_Popup->Button->Click();
  w.Ads->Finish(true);
  EXPECT_TRUE(box.Collected());
  EXPECT_FALSE(w.Item_Box_Popup->Object().Active_Self()) << "closed over the box it opened";
}

TEST(Powerup_Box, A_Golden_Axe_Box_Grants_The_Axes_Upgrade) {
  Box_World w;
  Axe_Tool& axe = w.Add_Tool<Axe_Tool>("Axe", {});
  axe.RV_Upgrade_Timeout = 90;
  w.Play();
  Powerup_Box& box = w.Add_Powerup_Box("Golden", Box_Site, e_Powerup_Type::Golden_Axe);
  w.Walk_To(Box_Site);
  w.Powerup_Box_Popup->Button->Click();
  w.Ads->Finish(true);
  EXPECT_TRUE(box.Collected());
  EXPECT_TRUE(axe.RV_Upgrade_Active);
  // No frame runs after Finish, so the countdown still holds the full 90 taken from
  // RV_Upgrade_Timeout.
  EXPECT_FLOAT_EQ(axe.RV_Upgrade_Countdown, 90);
}

TEST(Powerup_Box, Collecting_Hides_It_Runs_The_Boots_Asks_For_A_Save_And_Throws_Confetti_From_Outside) {
  Box_World w;
  w.Player_Control->Running_Boots_Powerup.Timeout = 60;
  Powerup_Box& box = w.Add_Powerup_Box("Boots", Box_Site, e_Powerup_Type::Running_Boots);
  // The confetti begins as a child of the box, which is hidden on collection and would hide it
  // too. Collect() therefore has to move it up to the box's own parent before the burst can be
  // seen.
  auto& confetti_object = w.World->Create_Object("Confetti", &box.Object());
  auto& confetti = confetti_object.Add_Component<Engine::Particle_System>();
  // Switched off so that any particles found later come from Collect() and not from the system
  // starting by itself.
  confetti.Play_On_Awake = false;
  confetti.Count = 6;
  box.Confetti_Particles = &confetti;
  box.Collect();
  EXPECT_FALSE(box.Object().Active_Self());
  EXPECT_TRUE(w.Player_Control->Running_Boots_Powerup.Active);
  EXPECT_TRUE(w.Game->Delay_Saving) << "a restart must not offer the box again";
  EXPECT_TRUE(w.Rewarded_Sent_For("Boots"));
  EXPECT_EQ(confetti_object.Parent(), box.Object().Parent());
  EXPECT_TRUE(confetti_object.Active_In_Hierarchy());
  Run_For(*w.World, 0.05);
  EXPECT_FALSE(confetti.Particles().empty());
  EXPECT_EQ(box.Get_Save_Data(), R"({"Active":false,"Collected":true})");

  Powerup_Box& bare = w.Add_Powerup_Box("Bare", Other_Site, e_Powerup_Type::Running_Boots);
  bare.Collect();
  EXPECT_TRUE(bare.Collected()) << "no confetti, no burst, no fault";
  // Unlike an item box, which hides whenever its save says collected, this one follows the saved
  // active flag even against the collected one.
  bare.Set_Save_Data(R"({"Active":true,"Collected":true})");
  EXPECT_TRUE(bare.Object().Active_Self()) << "the power-up box restores its flag as saved";
}

// Opening a box is what a quest waiting for it hears of: its actions run at the first
// collection only, and not at all for a box restored as collected.
TEST(Boxes, Collecting_Runs_The_Opened_Actions_Once_And_A_Restored_Box_Runs_None) {
  // Lets both kinds of box run through one test as plain Saveable references. The casts in a row
  // hold because that row's Add creates exactly the type its other functions cast to.
  struct Case {
    const char* Kind;
    std::function<Saveable&(Box_World&, const std::string&, Engine::Vector3)> Add;
    std::function<void(Saveable&)> Collect;
    std::function<std::vector<Game_Action>&(Saveable&)> Actions;
  };
  const Case cases[] = {
      {"item box",
       [](Box_World& w, const std::string& n, Engine::Vector3 at) -> Saveable& {
         return w.Add_Item_Box(n, at, {{e_Item_Type::Wood_Item, 1}});
       },
       [](Saveable& b) { static_cast<Item_Box&>(b).Collect(); },
       [](Saveable& b) -> std::vector<Game_Action>& { return static_cast<Item_Box&>(b).Opened_Actions; }},
      {"power-up box",
       [](Box_World& w, const std::string& n, Engine::Vector3 at) -> Saveable& {
         return w.Add_Powerup_Box(n, at, e_Powerup_Type::Running_Boots);
       },
       [](Saveable& b) { static_cast<Powerup_Box&>(b).Collect(); },
       [](Saveable& b) -> std::vector<Game_Action>& { return static_cast<Powerup_Box&>(b).Opened_Actions; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    // A new world for each kind, so that nothing held or shown by the first box carries over to
    // the second.
    Box_World w;
    auto& sign = w.World->Create_Object("Sign");
    sign.Set_Active(false);
    auto show_sign = [&sign] {
      Game_Action show;
      show.Action_Type = e_Game_Action_Type::Show_Object;
      show.Show_Object = &sign;
      return std::vector<Game_Action>{show};
    };
    Saveable& box = c.Add(w, "Box", Box_Site);
    // Set after the box is added but before it is collected; the actions are read at collection.
    c.Actions(box) = show_sign();
    c.Collect(box);
    EXPECT_TRUE(sign.Active_Self());
    // Hidden again, so that a second run of the actions would show.
    sign.Set_Active(false);
    c.Collect(box);
    EXPECT_FALSE(sign.Active_Self()) << "a second collection runs nothing";

    Saveable& restored = c.Add(w, "Restored", Other_Site);
    c.Actions(restored) = show_sign();
    // The collected flag arrives from the save, without Collect() having run here, so the call
    // below has to stop at the flag.
    restored.Set_Save_Data(R"({"Active":false,"Collected":true})");
    c.Collect(restored);
    EXPECT_FALSE(sign.Active_Self()) << "a box opened in an earlier session";
  }
}

// A box that opens for free never waits on an advertisement: its free button opens it
// at once, with no advertisement and no reward reported, and the rewarded button stays
// only while the advertisement gives more (an item box's rewarded items). A box that
// does not open for free offers no free button and ignores a free opening.
TEST(Boxes, A_Free_Box_Opens_Without_An_Advertisement_Which_Is_Offered_Only_For_More) {
  struct Case {
    const char* Kind;
    bool Free_Open;
    bool Rewarded_Offered;
  };
  // Covers the two reasons to offer the advertisement: it gives more than the free opening, as in
  // the first case, or it is the only way in, as in the third. The power-up box has neither, so
  // its rewarded button is hidden.
  for (const Case& c : {Case{"item box with rewarded items", true, true}, Case{"power-up box", true, false},
                        Case{"item box, not free", false, true}}) {
    SCOPED_TRACE(c.Kind);
    Box_World w;
    w.Play();
    // The kind is read from the start of the label, so a new case for an item box must have a
    // label that begins with "item".
    bool item_box = std::string(c.Kind).starts_with("item");
    Item_Box* crate = nullptr;
    Powerup_Box* boots = nullptr;
    Box_Popup* popup = nullptr;
    if (item_box) {
      crate = &w.Add_Item_Box("Crate", Box_Site, {{e_Item_Type::Wood_Item, 3}});
      crate->Rewarded_Items = {{e_Item_Type::Stone_Item, 2}};
      crate->Free_Open = c.Free_Open;
      popup = w.Item_Box_Popup;
    } else {
      boots = &w.Add_Powerup_Box("Boots_Box", Box_Site, e_Powerup_Type::Running_Boots);
      boots->Free_Open = c.Free_Open;
      popup = w.Powerup_Box_Popup;
    }
    // Exactly one of the two pointers is set in each pass, so a null crate means the box is the
    // power-up one.
    auto opened = [&] { return crate ? crate->Collected() : boots->Collected(); };
    w.Walk_To(Box_Site);
    ASSERT_TRUE(popup->Object().Active_Self());
    EXPECT_EQ(popup->Free_Button->Object().Active_Self(), c.Free_Open);
    EXPECT_EQ(popup->Button->Object().Active_Self(), c.Rewarded_Offered);
    if (!c.Free_Open) {
      // Uses crate without a check because the one case that is not free is an item box; a
      // power-up case of that sort would need its own call here.
      crate->Open_Free();
      EXPECT_FALSE(opened()) << "a box that is not free opens only after an advertisement";
      continue;
    }
    popup->Free_Button->Click();
    EXPECT_TRUE(opened());
    // An empty list shows that the free button bypassed the advertisement altogether, not merely
    // that one finished quickly.
    EXPECT_TRUE(w.Ads->Pending.empty()) << "no advertisement was asked for";
    EXPECT_FALSE(w.Rewarded_Sent_For(crate ? "Crate" : "Boots_Box")) << "no reward to report";
    EXPECT_FALSE(popup->Object().Active_Self());
    if (crate) {
      EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 3);
      EXPECT_EQ(w.Held(e_Item_Type::Stone_Item), 0) << "the rewarded items come only with the advertisement";
    }
  }
}

TEST(Item_Box_Popup, A_Watched_Advertisement_Gives_The_Rewarded_Items_And_Locks_The_Free_Opening_Meanwhile) {
  Box_World w;
  w.Play();
  Item_Box& box = w.Add_Item_Box("Crate", Box_Site, {{e_Item_Type::Wood_Item, 3}});
  box.Free_Open = true;
  box.Rewarded_Items = {{e_Item_Type::Wood_Item, 3}, {e_Item_Type::Stone_Item, 2}};
  w.Walk_To(Box_Site);
  w.Item_Box_Popup->Button->Click();
  // With an advertisement pending the free button must do nothing; otherwise the box would be
  // spent before its reward came.
  w.Item_Box_Popup->Free_Button->Click();
  EXPECT_FALSE(box.Collected()) << "the free opening waits while the advertisement runs";
  w.Ads->Finish(true);
  // The rewarded items come on top of the ordinary ones: 3 wood from Items and 3 from
  // Rewarded_Items make 6, while both stones come from the reward.
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 6);
  EXPECT_EQ(w.Held(e_Item_Type::Stone_Item), 2);
  EXPECT_TRUE(w.Rewarded_Sent_For("Crate"));
}

}  // namespace
