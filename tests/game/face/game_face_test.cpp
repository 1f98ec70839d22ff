// The face as the bot reads it on the shipped island: the first giver's popup and its
// start button, seen on screens of several shapes, then the quest it starts.
#include "game/face/game_face.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/pointer_dispatch.h"
#include "game/items/item.h"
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

// The shipped island on a screen of `screen` pixels, 1.5 s in: the player stands in the
// first giver's volume.
std::unique_ptr<Engine::Runtime> Island(Engine::Vector2 screen) {
  auto world = Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content");
  world->Pointers().Set_Screen_Size(screen);
  Kelvar_Test::Load(*world, "Main");
  Kelvar_Test::Run(*world, 1.5);
  return world;
}

class Game_Face_On_The_Island : public testing::TestWithParam<Engine::Vector2> {
 protected:
  std::unique_ptr<Engine::Runtime> World = Island(GetParam());
};

TEST_P(Game_Face_On_The_Island, A_Popup_Button_Is_Seen_Where_A_Press_Reaches_It) {
  Game_Face face(*World);
  const Engine::Scene_Object* start = Kelvar::UI_Control->Game_Screen->Quest_Popup->Start_Button.Get();
  const Button_Seen button = face.Screen().Quest_Start;
  ASSERT_TRUE(button.Takes_Press) << "the popup shows and its start button answers a tap";
  EXPECT_FALSE(button.Hold);
  EXPECT_FALSE(face.Screen().Quest_Complete.Takes_Press) << "nothing to complete yet";

  // Its rectangle lies on this screen, and the press point is in it and reaches it.
  const std::optional<Engine::Rect> rect = face.Screen_Rect(button.Id);
  const std::optional<Engine::Vector2> point = face.Press_Point(button.Id);
  ASSERT_TRUE(rect && point);
  const Engine::Vector2 screen = GetParam();
  EXPECT_TRUE(rect->Min.x >= 0 && rect->Min.y >= 0 && rect->Max.x <= screen.x && rect->Max.y <= screen.y)
      << rect->Min.x << ", " << rect->Min.y << " to " << rect->Max.x << ", " << rect->Max.y;
  EXPECT_GT(rect->Size().x * rect->Size().y, 0);
  EXPECT_TRUE(rect->Contains(*point));
  EXPECT_TRUE(Inside(World->Pointers().Hit_Test(*point), start));

  // Tapped there, the quest starts; the popup goes, and its button with it.
  World->Pointers().Queue({Engine::e_Pointer_Phase::Down, *point, {}});
  World->Step_Frame(Kelvar_Test::Frame);
  World->Pointers().Queue({Engine::e_Pointer_Phase::Up, *point, {}});
  Kelvar_Test::Run(*World, 1);
  EXPECT_FALSE(face.Screen().Quest_Start.Takes_Press);
  EXPECT_FALSE(face.Screen_Rect(button.Id)) << "hidden";
  EXPECT_FALSE(face.Press_Point(button.Id));
  int started = 0;
  for (int i = 0; i < face.Quest_Count(); ++i) started += face.Quest_State(i) == e_Quest_Seen::Started;
  EXPECT_EQ(started, 1);
  const std::optional<Quest_Bar_Seen> bar = face.Quest_Bar();
  ASSERT_TRUE(bar) << "the bar shows the quest";
  EXPECT_TRUE(bar->Quest);
}

INSTANTIATE_TEST_SUITE_P(Screens, Game_Face_On_The_Island,
                         testing::Values(Engine::Vector2{1080, 1920}, Engine::Vector2{1920, 1080}),
                         [](const testing::TestParamInfo<Engine::Vector2>& info) {
                           return "Screen_" + std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

// The bot tells a new target from the last by its id: an item picked up (destroyed) must
// not look like one made later, perhaps where it lay in memory.
TEST(Game_Face, An_Id_Reads_Empty_Once_Its_Thing_Is_Gone) {
  std::unique_ptr<Engine::Runtime> world = Island({1080, 1920});
  Game_Face face(*world);
  const Seen_Thing item = face.Nearest_Item();
  ASSERT_TRUE(item) << "items lie about the island";
  EXPECT_EQ(item.Kind, e_Seen_Kind::Item);
  EXPECT_TRUE(face.Nearest_Item().Id == item.Id) << "the same item, seen again";

  const std::vector<Item*> items = world->All<Item>();
  for (Item* lying : items) world->Destroy(lying->Object());
  world->Step_Frame(Kelvar_Test::Frame);
  EXPECT_FALSE(item.Id);
  EXPECT_FALSE(face.Nearest_Item());
  EXPECT_TRUE(face.Name_Of(item.Id).empty());
}

}  // namespace
