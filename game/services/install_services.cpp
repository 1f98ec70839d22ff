/*
 * Wires the outside services into a world at launch: it reads the game configuration, picks an
 * advertisement and an analytics implementation from the setup, adds haptics when the app supplies
 * them, and finally shows the player's language. The configuration comes first because the
 * advertisement service takes it over. A refused file does not stop the installation; the reason
 * is handed back for the caller to judge.
 */
#include "game/services/install_services.h"

#include "engine/core/world.h"
#include "game/services/desktop_ad_service.h"
#include "game/services/desktop_analytics.h"
#include "game/services/game_config.h"
#include "game/services/languages.h"
#include "game/services/scripted_ad_service.h"
#include "game/services/scripted_analytics.h"

namespace {

std::unique_ptr<Ad_Service> Make_Ad_Service(Engine::World& world, const std::string& mode, Game_Config config) {
  if (mode.empty() || mode == "demo")
    return std::make_unique<Desktop_Ad_Service>(world, std::move(config), mode == "demo");
  std::optional<e_Ad_Outcome> outcome = Scripted_Ad_Service::Parse_Outcome(mode);
  // A mistyped mode still yields a working service, so code that asks the world for an Ad_Service
  // finds one.
  if (!outcome) {
    world.Log().Error("Unknown advertisement mode \"" + mode + "\": advertisements are unavailable");
    outcome = e_Ad_Outcome::Unavailable;
  }
  return std::make_unique<Scripted_Ad_Service>(world, *outcome, std::move(config));
}

std::unique_ptr<Analytics_Service> Make_Analytics(Engine::World& world, const Services_Setup& setup) {
  // An explicit file wins even in a headless run; the window's default file needs both a window
  // and a data folder.
  if (!setup.Analytics_File.empty()) return std::make_unique<Desktop_Analytics>(setup.Analytics_File, world.Log());
  if (setup.Windowed && !setup.Data_Dir.empty())
    return std::make_unique<Desktop_Analytics>(setup.Data_Dir / Desktop_Analytics::File_Name, world.Log());
  return std::make_unique<Scripted_Analytics>();
}

}  // namespace

std::string Install_Services(Engine::World& world, const Services_Setup& setup) {
  std::string refused;
  Game_Config config = Game_Config::Load(world.Content_Root() / "settings.json", world.Log(), refused);
  // Must happen before the configuration is moved into the advertisement service, which answers
  // the sample questions from its own copy.
  if (!setup.Sample.empty()) config.Sample = setup.Sample;
  world.Set_Service<Ad_Service>(Make_Ad_Service(world, setup.Ads_Mode, std::move(config)));
  world.Set_Service<Analytics_Service>(Make_Analytics(world, setup));
  // The factory may itself return null, and then no haptics service is set.
  if (setup.Make_Haptics)
    if (std::unique_ptr<Haptics> haptics = setup.Make_Haptics()) world.Set_Service<Haptics>(std::move(haptics));
  // Reads the saved choice from the world's store, so the store must be usable by now.
  Languages::Apply(world);
  return refused;
}
