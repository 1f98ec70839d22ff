// The game screen's layout on portrait screens from narrow phones to tablets: with
// every tile (but the coins', which the coins panel counts) and widget shown at once, each
// lies inside the screen and none covers another.
#include <gtest/gtest.h>

#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"
#include "game/items/item.h"
#include "game/ui/hud_world.h"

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

INSTANTIATE_TEST_SUITE_P(Portrait, Hud_Layout,
                         ::testing::Values(Screen_Case{"Narrow_Phone_20_By_9", {1080, 2400}},
                                           Screen_Case{"Phone_16_By_9", {1080, 1920}},
                                           Screen_Case{"Small_Phone", {720, 1280}},
                                           Screen_Case{"Tablet_4_By_3", {1536, 2048}},
                                           Screen_Case{"Tablet_3_By_2", {1600, 2400}}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
