// The game's configuration, authored in content/settings.json (not the player's
// settings, which live in the store: user_settings.h):
//
//   {
//     "Interstitial_Interval_Seconds": 30,  at least 0: the shortest time between two
//                                           interstitial advertisements, and after a
//                                           rewarded one (read as "Interstitial_Interval"
//                                           too, its name before)
//     "Sample": ""                          the A/B sample this build's players are in,
//                                           "" none
//   }
//
// Both keys are optional. A file that is missing, not JSON, has an unknown key or a bad
// value is refused whole: one log line names the file and the problem, and the defaults
// hold. `--sample NAME` on the command line overrides "Sample".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/fields.h"

namespace Engine {
class Log;
}

struct Game_Config {
  float Interstitial_Interval_Seconds = 30;  // seconds
  std::string Sample;                        // A/B sample name, "" for none

  // Whether the player is in the sample `name` (never in the empty one).
  bool Is_In_Sample(std::string_view name) const { return !Sample.empty() && name == Sample; }

  // Reads `file`; on any problem logs one error line, sets `refused` to it and returns
  // the defaults.
  static Game_Config Load(const std::filesystem::path& file, Engine::Log& log, std::string& refused);
  static Game_Config Load(const std::filesystem::path& file, Engine::Log& log) {
    std::string refused;
    return Load(file, log, refused);
  }

  static void Describe(Engine::Record_Builder<Game_Config>& r) {
    r.Field("Interstitial_Interval_Seconds", &Game_Config::Interstitial_Interval_Seconds, Engine::At_Least(0))
        .Old_Name("Interstitial_Interval")
        .Field("Sample", &Game_Config::Sample);
  }
};
