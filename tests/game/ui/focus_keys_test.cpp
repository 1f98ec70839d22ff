// The keys' focus on the real game screen: Esc (back) opens the settings over the game
// and closes what is over it, and a held press on an auto-repeat button repeats as a
// held finger does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_focus.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/services/service_host.h"
#include "game/services/settings_panel.h"
#include "game/tools/game_elements.h"
#include "game/ui/auto_repeat_button.h"
#include "game/ui/craft_station_popups.h"
#include "game/ui/found_item_popup.h"
#include "game/ui/hud_world.h"
#include "game/ui/quest_popup.h"

namespace {

// The game at its start: the player stands at the first quest's giver, whose popup asks.
class Focus_Keys : public testing::Test {
 protected:
  // Walks away from the quest giver, as far as the popup knows.
  void Leave_The_Quest_Giver() {
    W.Screen().Quest_Popup->Hide(nullptr);
    W.Run(0.1);
  }
  Engine::Ui_Focus& Focus() { return Engine::Ui_Focus::Of(*W.World); }
  // Shows the focus and moves it on to `target`; whether it got there.
  bool Focus_On(const Engine::Scene_Object& target) {
    if (!Focus().Shown()) Focus().Move(Engine::e_Focus_Move::Next);
    for (size_t i = 0; i <= Focus().Targets().size(); ++i) {
      if (Focus().Focused() == &target) return true;
      Focus().Move(Engine::e_Focus_Move::Next);
    }
    return false;
  }
  Engine::Scene_Object* Open_Settings_Panel() {
    return Service_Host::Of(*W.World).Object().Scene()->Find_Root("Settings_Panel");
  }
  void Back() {
    Focus().Back();
    W.Run(0.1);
  }

  Kelvar_Test::Hud_World W;
};

TEST_F(Focus_Keys, Back_Opens_The_Settings_Over_The_Game_And_Closes_What_Is_Over_It) {
  EXPECT_TRUE(Focus().Game_Covered()) << "the quest popup's cover is over the game";
  Back();
  EXPECT_EQ(W.Ads->Settings_Asked, 0) << "the quest popup has no close: it waits for an answer or a walk";
  Leave_The_Quest_Giver();
  EXPECT_FALSE(Focus().Game_Covered()) << "playing: the arrows walk";
  Back();
  EXPECT_EQ(W.Ads->Settings_Asked, 1) << "the settings button was tapped";

  Settings_Panel& panel = Settings_Panel::Show(*W.World);
  W.Run(0.1);
  EXPECT_TRUE(Focus().Game_Covered()) << "the panel covers the game: the arrows move the focus";
  EXPECT_EQ(Focus().Focused(), &panel.Sound_Button->Object()) << "the panel takes the focus";
  panel.Reset_Button->Click();
  Back();
  EXPECT_TRUE(panel.Close_Button->Object().Active_In_Hierarchy()) << "back from the reset's question";
  EXPECT_FALSE(panel.Confirm_Button->Object().Active_In_Hierarchy());
  Back();
  EXPECT_EQ(Open_Settings_Panel(), nullptr) << "closed";
  EXPECT_EQ(W.Ads->Settings_Asked, 1) << "the settings button lay under the panel";
  EXPECT_FALSE(Focus().Game_Covered());

  Found_Item_Popup& found = *W.Screen().Found_Item_Popup;
  found.Show({}, "Axe", "An axe!");
  W.Run(0.1);
  EXPECT_TRUE(Focus().Game_Covered());
  Back();
  EXPECT_FALSE(found.Object().Active_Self()) << "its button closes it";
  EXPECT_EQ(W.Ads->Settings_Asked, 1);
}

TEST_F(Focus_Keys, A_Held_Press_On_An_Auto_Repeat_Button_Repeats_Until_It_Goes_Up) {
  std::vector<Craft_Station_Inlet*> inlets;
  Kelvar::Game_Elements->Object().Get_Components_In_Children(inlets, true);
  ASSERT_FALSE(inlets.empty());
  Leave_The_Quest_Giver();
  Craft_Station_Inlet& inlet = *inlets.front();
  W.Player().Earn_Item(inlet.In_Item_Type(), 50);
  Craft_Station_Inlet_Popup& popup = *W.Screen().Craft_Station_Inlet_Popup;
  popup.Show(&inlet);
  W.Run(0.1);
  ASSERT_TRUE(Focus_On(popup.Add_One_Button->Object()));

  const int before = inlet.Get_Stacked_Count();
  ASSERT_TRUE(Focus().Press());
  W.Run(0.05);
  EXPECT_EQ(inlet.Get_Stacked_Count(), before + 1) << "the touch adds one at once";
  W.Run(0.6);
  const int held = inlet.Get_Stacked_Count();
  EXPECT_GT(held, before + 3) << "then again and again while held";
  Focus().Release();
  W.Run(0.5);
  EXPECT_EQ(inlet.Get_Stacked_Count(), held) << "let go, nothing more";
  EXPECT_FALSE(popup.Add_One_Button->Button_Down());
}

}  // namespace
