#include <gtest/gtest.h>

#include "app/autoplay/screen_offers.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_dispatch.h"
#include "game/quests/quest.h"
#include "game/quests/quest_control.h"
#include "game/services/kelvar.h"
#include "game/shell/screens.h"
#include "game/ui/quest_popup.h"
#include "support/game_world.h"

namespace {

bool Inside(const Engine::Scene_Object* hit, const Engine::Scene_Object* object) {
  for (; hit; hit = hit->Parent())
    if (hit == object) return true;
  return false;
}

// On the shipped island the player starts in the first quest's volume: its popup opens
// and its start button is the first thing offered, at a point that lands on it, on a
// screen of any shape (the canvas scales to fit).
class Screen_Offers_On_The_Island : public testing::TestWithParam<Engine::Vector2> {};

TEST_P(Screen_Offers_On_The_Island, The_First_Quest_Start_Is_Offered_Where_It_Shows) {
  auto world = Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content");
  world->Pointers().Set_Screen_Size(GetParam());
  Kelvar_Test::Load(*world, "Main");
  Kelvar_Test::Run(*world, 1.5);
  ::Quest_Popup* popup = Kelvar::UI_Control->Game_Screen->Quest_Popup.Get();
  ASSERT_TRUE(popup && popup->Object().Active_In_Hierarchy()) << "the first giver's popup";

  Game_Face face(*world);
  const std::vector<Screen_Offer> offers = Screen_Offers(face, {});
  ASSERT_FALSE(offers.empty());
  EXPECT_EQ(offers.front().What, "start quest");
  EXPECT_FALSE(offers.front().Hold);
  const std::optional<Engine::Vector2> point = face.Press_Point(offers.front().Element);
  ASSERT_TRUE(point) << "a press lands on it";
  EXPECT_TRUE(Inside(world->Pointers().Hit_Test(*point), popup->Start_Button.Get())) << point->x << ", " << point->y;
  EXPECT_FALSE(face.Level_Completed_Showing());

  // Pressed there through the pointer, the button starts the quest and the popup closes.
  world->Pointers().Queue({Engine::e_Pointer_Phase::Down, *point, {}});
  world->Step_Frame(Kelvar_Test::Frame);
  world->Pointers().Queue({Engine::e_Pointer_Phase::Up, *point, {}});
  Kelvar_Test::Run(*world, 1);
  EXPECT_FALSE(popup->Object().Active_In_Hierarchy());
  EXPECT_NE(Kelvar::Quest_Control->Current_Quest.Get(), nullptr) << "the quest started";
  for (const Screen_Offer& offer : Screen_Offers(face, {})) EXPECT_NE(offer.What, "start quest");
}

INSTANTIATE_TEST_SUITE_P(Screens, Screen_Offers_On_The_Island,
                         testing::Values(Engine::Vector2{1080, 1920}, Engine::Vector2{720, 1600},
                                         Engine::Vector2{1920, 1080}),
                         [](const testing::TestParamInfo<Engine::Vector2>& info) {
                           return "Screen_" + std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
