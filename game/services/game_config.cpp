/*
 * Loads the configuration in stages, file and JSON first, then the object's shape, the fields and
 * the range, and any failure logs its reason and returns a default Game_Config.
 */
#include "game/services/game_config.h"

#include "engine/core/json_read.h"
#include "engine/core/log.h"

Game_Config Game_Config::Load(const std::filesystem::path& file, Engine::Log& log) {
  const std::string refused = "Game configuration " + file.string() + " refused, using defaults: ";
  std::string error;
  std::optional<Engine::Json> json = Engine::Read_Json_File(file, error);
  if (!json) {
    log.Error(refused + error);
    return {};
  }
  if (!json->is_object()) {
    log.Error(refused + "expected a JSON object");
    return {};
  }
  Game_Config config;
  Engine::Read_Context context;
  Engine::Read_Fields(Engine::Record_Fields<Game_Config>(), &config, *json, context);
  // Written as a negation so that NaN, which fails every comparison, is refused along with
  // negative numbers.
  if (!context.Failed() && !(config.Interstitial_Interval >= 0))
    context.Error("Interstitial_Interval: must be at least 0");
  // Fields may already have been filled in, so a fresh default is returned instead of `config`.
  if (context.Failed()) {
    log.Error(refused + context.First_Error());
    return {};
  }
  return config;
}
