// The real main scene on the real content, played until the first level is ready, with
// a publisher whose rewarded advertisements wait for the test to answer them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/player/input_control.h"
#include "game/player/player_control.h"
#include "game/services/ad_service.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"
#include "game/shell/screens.h"
#include "game/ui/item_indicators.h"
#include "game/ui/powerup_hud.h"
#include "game/ui/progress_bar.h"
#include "game/ui/tutorial_elements.h"
#include "support/game_world.h"

namespace Kelvar_Test {

// Rewarded advertisements stay on screen until Answer; the rest does nothing.
class Held_Ads final : public Ad_Service {
 public:
  int Rewarded_Asked = 0;
  int Settings_Asked = 0;
  std::deque<Engine::Callback<bool>> Showing;

  void Show_Rewarded(Engine::Callback<bool> completed) override {
    ++Rewarded_Asked;
    Showing.push_back(std::move(completed));
  }
  // Closes the oldest advertisement on screen.
  void Answer(bool watched) {
    ASSERT_FALSE(Showing.empty()) << "no advertisement is showing";
    Engine::Callback<bool> completed = Showing.front();
    Showing.pop_front();
    completed(watched);
  }
  void Show_Interstitial(Engine::Callback<> completed, float, bool) override {
    if (completed) completed();
  }
  float Interstitial_Interval_Seconds() const override { return 1e6f; }
  bool Is_In_Sample(std::string_view) const override { return false; }
  void Game_Started(int) override {}
  void Game_Finished(bool, int) override {}
  void Show_Settings_Panel() override { ++Settings_Asked; }
};

class Hud_World {
 public:
  // A world whose store is the file `store` (an in-memory one when empty).
  explicit Hud_World(const std::filesystem::path& store = {})
      : World(Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content")) {
    if (!store.empty()) {
      std::string problem;
      World->Set_Store(Engine::Key_Value_Store::Open(store, problem));
    }
    auto ads = std::make_unique<Held_Ads>();
    Ads = ads.get();
    World->Set_Service<Ad_Service>(std::move(ads));
    Load(*World, "Main");
    while (!(Kelvar::Game_Control && Kelvar::Game_Control->Playing) && World->Time() < 5) World->Step_Frame(Frame);
    EXPECT_TRUE(Kelvar::Game_Control && Kelvar::Game_Control->Playing) << "the level never became ready";
  }

  Game_Screen& Screen() { return *Kelvar::UI_Control->Game_Screen; }
  Powerup_Button& Boots() { return *Screen().Powerup_Info_Popup->Running_Boots_Button; }
  Powerup_Indicator& Axe_Gauge() { return *Screen().Powerup_Info_Popup->Golden_Axe_Indicator; }
  Player_Control& Player() { return *Kelvar::Player_Control; }
  Input_Control& Input() { return *Kelvar::Input_Control; }
  Tutorial_Elements& Hints() { return *Kelvar::UI_Control->Tutorial_Elements; }
  Item_Indicator_Control& Items() { return *Screen().Item_Indicator_Control; }
  Progress_Bar& Bar() { return *Screen().Progress_Bar; }
  void Run(double seconds) { Kelvar_Test::Run(*World, seconds); }

  std::unique_ptr<Engine::Runtime> World;
  Held_Ads* Ads = nullptr;
};

}  // namespace Kelvar_Test
