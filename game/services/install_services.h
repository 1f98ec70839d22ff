// Installs the game's outside services into a world: the publisher SDK (Ad_Service),
// the analytics SDK (Analytics_Service) and the haptics, each as a world service; and
// shows the player's language (languages.h).
//
//   Ads_Mode ""             desktop sponsor cards and settings popup (Desktop_Ad_Service),
//                           interstitial cards only when the player's settings turn them on
//            "demo"         the same, interstitial cards on
//            "success", "fail", "unavailable"
//                           every advertisement has that outcome (Scripted_Ad_Service);
//                           any other mode is logged and treated as "unavailable"
//   Analytics_File          analytics are appended to this file (Desktop_Analytics);
//   Windowed                else a window's go to <Data_Dir>/analytics.jsonl, and
//                           otherwise they are kept in memory (Scripted_Analytics)
//   Make_Haptics            the app's haptics (SDL rumble); none installed when null
//
// The game configuration is read from <content root>/settings.json (game_config.h);
// a non-empty Sample overrides its sample.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/services/haptics.h"

namespace Engine {
class World;
}

struct Services_Setup {
  std::string Ads_Mode;                                    // "", "demo", "success", "fail" or "unavailable"
  std::string Sample;                                      // A/B sample from the command line, "" for the file's
  bool Windowed = false;                                   // a player's session, not a headless run
  std::filesystem::path Data_Dir;                          // the user's data folder, for the analytics file
  std::function<std::unique_ptr<Haptics>()> Make_Haptics;  // the app's haptics, or null
  std::filesystem::path Analytics_File;                    // where the analytics lines go, "" as above
};

// Sets the world's Ad_Service, Analytics_Service and (when made) Haptics services.
// Returns why settings.json was refused (the defaults then hold, and the line is
// logged), or empty: the launch and the content check refuse such content.
std::string Install_Services(Engine::World& world, const Services_Setup& setup);
