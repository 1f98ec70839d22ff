// The game screen's layout on portrait screens from narrow phones to tablets: with
// every tile (but the coins', which the coins panel counts) and widget shown at once, each
// lies inside the screen and none covers another; and a hint over a popup leaves the
// popup readable.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/crafting/craft_station_worker.h"
#include "game/items/item.h"
#include "game/tools/game_elements.h"
#include "game/ui/auto_repeat_button.h"
#include "game/ui/craft_station_popups.h"
#include "game/ui/hud_world.h"
#include "game/ui/merchant_popup.h"
#include "game/world/merchant.h"

namespace {

struct Screen_Case {
  const char* Name;
  Engine::Vector2 Pixels;
};

class Hud_Layout : public ::testing::TestWithParam<Screen_Case> {};

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
  return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

TEST_P(Hud_Layout, Every_Widget_Fits_The_Screen_Without_Covering_Another) {
  Kelvar_Test::Hud_World w;
  Engine::Pointer_Dispatch::Of(*w.World).Set_Screen_Size(GetParam().Pixels);
  Engine::Scene_Object& screen = w.Screen().Object();
  for (int kind = 0; kind < Item_Type_Count; ++kind)  // every kind held: every tile shown
    w.Player().Earn_Item(Item::Get_Item_Type(static_cast<e_Item_Type>(kind)), 100 + kind);
  w.Bar().Object().Set_Active(true);
  w.Boots().Show_Button(w.Player().Running_Boots_Powerup, {});
  w.Axe_Gauge().Show_Indicator();
  w.Hints().Swipe_Freely->Set_Active(true);
  w.Run(0.5);  // pop-ins end, layouts run

  std::vector<std::pair<std::string, Engine::Rect>> widgets;
  auto add = [&](const std::string& name, const Engine::Scene_Object& o) {
    widgets.emplace_back(name, o.Get_Component<Engine::Rect_Transform>()->Screen_Rect());
  };
  add("coins", *screen.Find("Coins_Panel"));
  add("settings", *screen.Find("Settings_Button"));
  add("progress bar", w.Bar().Object());
  add("quest bar", *screen.Find("Quest_Info_Bar"));
  add("boots", w.Boots().Object());
  add("golden axe", w.Axe_Gauge().Object());
  for (size_t i = 0; i < w.Items().Object().Child_Count(); ++i)  // the coins' tile stays hidden: the panel counts them
    if (w.Items().Object().Child(i)->Active_Self()) add("tile " + std::to_string(i), *w.Items().Object().Child(i));
  add("swipe hint", *w.Hints().Swipe_Freely);

  Engine::Rect whole{{0, 0}, GetParam().Pixels};
  for (size_t i = 0; i < widgets.size(); ++i) {
    const auto& [name, rect] = widgets[i];
    EXPECT_TRUE(whole.Contains(rect.Min) && whole.Contains(rect.Max)) << name << " leaves the screen";
    for (size_t j = i + 1; j < widgets.size(); ++j)
      EXPECT_FALSE(Overlap(rect, widgets[j].second)) << name << " covers " << widgets[j].first;
  }
}

// A popup of the island opened for its first unit, and its repeating button.
struct Opened_Popup {
  Engine::Component* Popup = nullptr;
  Auto_Repeat_Button* Button = nullptr;
};

struct Popup_Case {
  const char* Name;
  std::function<Opened_Popup(Kelvar_Test::Hud_World&)> Open;
};

template <class Unit>
Unit* First_On_The_Island() {
  std::vector<Unit*> units;
  Kelvar::Game_Elements->Object().Get_Components_In_Children(units, true);
  return units.empty() ? nullptr : units.front();
}

const Popup_Case Popup_Cases[] = {
    {"Inlet_Add_One",
     [](Kelvar_Test::Hud_World& w) {
       auto& popup = *w.Screen().Craft_Station_Inlet_Popup;
       popup.Show(First_On_The_Island<Craft_Station_Inlet>());
       return Opened_Popup{&popup, popup.Add_One_Button.Get()};
     }},
    {"Worker_Add_One",
     [](Kelvar_Test::Hud_World& w) {
       auto& popup = *w.Screen().Craft_Station_Worker_Popup;
       popup.Show(First_On_The_Island<Craft_Station_Worker>());
       return Opened_Popup{&popup, popup.Add_One_Button.Get()};
     }},
    {"Merchant_Sell",
     [](Kelvar_Test::Hud_World& w) {
       auto& popup = *w.Screen().Merchant_Popup;
       popup.Show(First_On_The_Island<Merchant>());
       return Opened_Popup{&popup, popup.Rows().empty() ? nullptr : popup.Rows().front()->Sell_Button.Get()};
     }},
};

// The hold hint points at a popup's repeating button; its words must not hide the
// popup they speak of (its title, its counts).
TEST_P(Hud_Layout, The_Hold_Hint_Words_Lie_On_The_Screen_Clear_Of_The_Popup_They_Point_Into) {
  for (const Popup_Case& c : Popup_Cases) {
    Kelvar_Test::Hud_World w;
    Engine::Pointer_Dispatch::Of(*w.World).Set_Screen_Size(GetParam().Pixels);
    const Opened_Popup opened = c.Open(w);
    ASSERT_NE(opened.Button, nullptr) << c.Name;
    w.Run(0.1);  // layouts run
    w.Hints().Hold_To_Auto_Tap_Shown = 0;
    opened.Button->Show_Hold_Hint();
    ASSERT_TRUE(w.Hints().Hold_To_Auto_Tap->Active_Self()) << c.Name;

    auto rect_of = [](const Engine::Scene_Object& o) {
      return o.Get_Component<Engine::Rect_Transform>()->Screen_Rect();
    };
    const Engine::Rect words = rect_of(*w.Hints().Hold_To_Auto_Tap_Label);
    const Engine::Rect whole{{0, 0}, GetParam().Pixels};
    EXPECT_TRUE(whole.Contains(words.Min) && whole.Contains(words.Max)) << c.Name << ": the words leave the screen";
    EXPECT_FALSE(Overlap(words, rect_of(opened.Popup->Object()))) << c.Name << ": the words cover the popup";
    EXPECT_TRUE(rect_of(*w.Hints().Hold_To_Auto_Tap_Focus).Contains(rect_of(opened.Button->Object()).Center()))
        << c.Name << ": the ring is on the button";
  }
}

INSTANTIATE_TEST_SUITE_P(Portrait, Hud_Layout,
                         ::testing::Values(Screen_Case{"Narrow_Phone_20_By_9", {1080, 2400}},
                                           Screen_Case{"Phone_16_By_9", {1080, 1920}},
                                           Screen_Case{"Small_Phone", {720, 1280}},
                                           Screen_Case{"Tablet_4_By_3", {1536, 2048}},
                                           Screen_Case{"Tablet_3_By_2", {1600, 2400}}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
