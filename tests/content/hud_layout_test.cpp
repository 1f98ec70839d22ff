// The game screen's layout on portrait screens from narrow phones to tablets and on
// landscape windows from 4:3 to 21:9: with every tile (but the coins', which the coins
// panel counts) and widget shown at once, each lies inside the screen and none covers
// another; a hint over a popup leaves the popup readable; and every popup, opened over
// the whole HUD, reads at 16 pixels or more and keeps its buttons clear of the HUD and of
// each other.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/translations.h"
#include "engine/ui/ui_walk.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/crafting/craft_station_worker.h"
#include "game/items/item.h"
#include "game/quests/quest.h"
#include "game/quests/quest_control.h"
#include "game/tools/game_elements.h"
#include "game/tools/melee_tools.h"
#include "game/ui/auto_repeat_button.h"
#include "game/ui/box_popups.h"
#include "game/ui/craft_station_popups.h"
#include "game/ui/found_item_popup.h"
#include "game/ui/hud_world.h"
#include "game/ui/merchant_popup.h"
#include "game/ui/quest_info_bar.h"
#include "game/ui/quest_popup.h"
#include "game/ui/tool_buttons_popup.h"
#include "game/world/boxes.h"
#include "game/world/merchant.h"

namespace {

// One screen to test. Name becomes part of the test's name, so it must be unique and use only
// letters, digits and underscores; Pixels is width, then height.
struct Screen_Case {
  const char* Name;
  Engine::Vector2 Pixels;
};

class Hud_Layout : public ::testing::TestWithParam<Screen_Case> {};

// The comparisons are strict, so rectangles that only share an edge do not overlap: with one
// spanning x 0 to 100 and the other 100 to 200, 100 < 100 is false. Both axes must overlap for a
// hit.
bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
  return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

using Named_Rects = std::vector<std::pair<std::string, Engine::Rect>>;

Engine::Rect Rect_Of(const Engine::Scene_Object& o) { return o.Get_Component<Engine::Rect_Transform>()->Screen_Rect(); }

// Every tile held, the first quest on the quest bar and both power-up widgets shown; the
// pop-ins end.
void Show_Whole_Hud(Kelvar_Test::Hud_World& w) {
  for (int kind = 0; kind < Item_Type_Count; ++kind)  // every kind held: every tile shown
    w.Player().Earn_Item(Item::Get_Item_Type(static_cast<e_Item_Type>(kind)), 100 + kind);
  w.Bar().Object().Set_Active(true);
  w.Screen().Quest_Info_Bar->Show(*Kelvar::Quest_Control->Quests.front());
  w.Boots().Show_Button(w.Player().Running_Boots_Powerup, {});
  w.Axe_Gauge().Show_Indicator();
  w.Run(0.5);  // pop-ins end, layouts run
}

// The HUD's groups where they lie on the screen.
Named_Rects Hud_Groups(Kelvar_Test::Hud_World& w) {
  Engine::Scene_Object& screen = w.Screen().Object();
  Named_Rects groups{
      {"coins", Rect_Of(*screen.Find("Coins_Panel"))}, {"settings", Rect_Of(*screen.Find("Settings_Button"))},
      {"progress bar", Rect_Of(w.Bar().Object())},     {"quest bar", Rect_Of(*screen.Find("Quest_Info_Bar"))},
      {"boots", Rect_Of(w.Boots().Object())},          {"golden axe", Rect_Of(w.Axe_Gauge().Object())}};
  for (size_t i = 0; i < w.Items().Object().Child_Count(); ++i)  // the coins' tile stays hidden: the panel counts them
    if (w.Items().Object().Child(i)->Active_Self())
      groups.emplace_back("tile " + std::to_string(i), Rect_Of(*w.Items().Object().Child(i)));
  return groups;
}

// Each rectangle lies on the screen and covers none of the others.
void Expect_Apart_On_The_Screen(const Named_Rects& rects, Engine::Vector2 pixels, const std::string& where) {
  Engine::Rect whole{{0, 0}, pixels};
  for (size_t i = 0; i < rects.size(); ++i) {
    const auto& [name, rect] = rects[i];
    EXPECT_TRUE(whole.Contains(rect.Min) && whole.Contains(rect.Max)) << where << name << " leaves the screen";
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(Overlap(rect, rects[j].second)) << where << name << " covers " << rects[j].first;
  }
}

TEST_P(Hud_Layout, Every_Widget_Fits_The_Screen_Without_Covering_Another) {
  Kelvar_Test::Hud_World w;
  Engine::Pointer_Dispatch::Of(*w.World).Set_Screen_Size(GetParam().Pixels);
  w.Hints().Swipe_Freely->Set_Active(true);
  Show_Whole_Hud(w);
  Named_Rects widgets = Hud_Groups(w);
  widgets.emplace_back("swipe hint", Rect_Of(*w.Hints().Swipe_Freely));
  Expect_Apart_On_The_Screen(widgets, GetParam().Pixels, "");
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

    const Engine::Rect words = Rect_Of(*w.Hints().Hold_To_Auto_Tap_Label);
    const Engine::Rect whole{{0, 0}, GetParam().Pixels};
    EXPECT_TRUE(whole.Contains(words.Min) && whole.Contains(words.Max)) << c.Name << ": the words leave the screen";
    EXPECT_FALSE(Overlap(words, Rect_Of(opened.Popup->Object()))) << c.Name << ": the words cover the popup";
    EXPECT_TRUE(Rect_Of(*w.Hints().Hold_To_Auto_Tap_Focus).Contains(Rect_Of(opened.Button->Object()).Center()))
        << c.Name << ": the ring is on the button";
  }
}

// A popup of the game screen opened on the island; the object that holds its buttons.
struct Shown_Popup_Case {
  const char* Name;
  std::function<Engine::Scene_Object*(Kelvar_Test::Hud_World&)> Open;
};

const Shown_Popup_Case Shown_Popup_Cases[] = {
    {"First_Quest",
     [](Kelvar_Test::Hud_World& w) {
       auto& popup = *w.Screen().Quest_Popup;
       popup.Show({}, {}, *Kelvar::Quest_Control->Quests.front());
       return &popup.Object();
     }},
    {"Inlet",
     [](Kelvar_Test::Hud_World& w) {
       auto& popup = *w.Screen().Craft_Station_Inlet_Popup;
       popup.Show(First_On_The_Island<Craft_Station_Inlet>());
       return &popup.Object();
     }},
    {"Worker",
     [](Kelvar_Test::Hud_World& w) {
       auto& popup = *w.Screen().Craft_Station_Worker_Popup;
       popup.Show(First_On_The_Island<Craft_Station_Worker>());
       return &popup.Object();
     }},
    {"Merchant",
     [](Kelvar_Test::Hud_World& w) {
       auto& popup = *w.Screen().Merchant_Popup;
       popup.Show(First_On_The_Island<Merchant>());
       return &popup.Object();
     }},
    {"Item_Box",
     [](Kelvar_Test::Hud_World& w) {
       auto& popup = *w.Screen().Item_Box_Popup;
       popup.Show(First_On_The_Island<Item_Box>());
       return &popup.Object();
     }},
    {"Powerup_Box",
     [](Kelvar_Test::Hud_World& w) {
       auto& popup = *w.Screen().Powerup_Box_Popup;
       popup.Show(First_On_The_Island<Powerup_Box>());
       return &popup.Object();
     }},
    {"Found_Item",
     [](Kelvar_Test::Hud_World& w) {
       auto& popup = *w.Screen().Found_Item_Popup;
       popup.Show({}, "Axe_Tool", "A new axe!");
       return &popup.Object();
     }},
    {"Tool_Choice",
     [](Kelvar_Test::Hud_World& w) {
       auto& popup = *w.Screen().Tool_Buttons_Popup;
       popup.Show(First_On_The_Island<Axe_Tool>(), {}, nullptr);
       return &popup.Object();
     }},
};

// On landscape screens every popup, opened over the whole HUD, reads at 16 pixels or
// more (a text is drawn at its font size times the pixels per unit where it lies), and
// its buttons cover neither the HUD (whose taps they would steal) nor each other.
class Landscape_Popups : public ::testing::TestWithParam<Screen_Case> {};

TEST_P(Landscape_Popups, Read_At_Sixteen_Pixels_With_Their_Buttons_Clear_Of_The_Hud) {
  constexpr float Least_Text_Pixels = 16;
  for (const Shown_Popup_Case& c : Shown_Popup_Cases) {
    Kelvar_Test::Hud_World w;
    Engine::Pointer_Dispatch::Of(*w.World).Set_Screen_Size(GetParam().Pixels);
    Show_Whole_Hud(w);
    Engine::Scene_Object* popup = c.Open(w);
    w.Run(1.0);  // the opening animations end
    ASSERT_TRUE(popup && popup->Active_In_Hierarchy()) << c.Name << " did not open";

    int texts = 0;
    Engine::For_Each_Ui_Element(*w.World, [&](const Engine::Ui_Element& e) {
      const auto* text = dynamic_cast<const Engine::Text*>(e.Graphic);
      if (!text || e.Groups.Alpha <= 0 || Engine::Translations::Display(*w.World, text->Text).empty()) return;
      ++texts;
      EXPECT_GE(text->Font_Size * e.Frame.Scale.y, Least_Text_Pixels)
          << c.Name << ": \"" << text->Text << "\" on " << e.Object->Name() << " is too small";
    });
    EXPECT_GT(texts, 0) << c.Name;

    Named_Rects rects = Hud_Groups(w);
    std::vector<Engine::Tap_Control*> buttons;  // buttons of every kind
    popup->Get_Components_In_Children(buttons);
    ASSERT_FALSE(buttons.empty()) << c.Name << " shows no button";
    for (Engine::Tap_Control* button : buttons) {
      const Engine::Scene_Object& object = dynamic_cast<Engine::Component&>(*button).Object();
      rects.emplace_back(object.Name() + " button", Rect_Of(object));
    }
    Expect_Apart_On_The_Screen(rects, GetParam().Pixels, std::string(c.Name) + ": ");
  }
}

// Small_Phone has the same 9:16 shape as Phone_16_By_9 (720/1280 = 1080/1920), so it varies the
// size alone, while the others vary the shape as well. The lambda puts the case's name in the test
// name in place of an index.
INSTANTIATE_TEST_SUITE_P(Portrait, Hud_Layout,
                         ::testing::Values(Screen_Case{"Narrow_Phone_20_By_9", {1080, 2400}},
                                           Screen_Case{"Phone_16_By_9", {1080, 1920}},
                                           Screen_Case{"Small_Phone", {720, 1280}},
                                           Screen_Case{"Tablet_4_By_3", {1536, 2048}},
                                           Screen_Case{"Tablet_3_By_2", {1600, 2400}}),
                         [](const auto& info) { return std::string(info.param.Name); });

const Screen_Case Landscape_Screens[] = {Screen_Case{"Laptop_16_By_9", {1280, 720}},
                                         Screen_Case{"Wide_21_By_9", {2560, 1080}},
                                         Screen_Case{"Desktop_4_By_3", {1024, 768}}};

INSTANTIATE_TEST_SUITE_P(Landscape, Hud_Layout, ::testing::ValuesIn(Landscape_Screens),
                         [](const auto& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(Landscape, Landscape_Popups, ::testing::ValuesIn(Landscape_Screens),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
