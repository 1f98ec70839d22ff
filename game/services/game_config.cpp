/*
 * Turns the settings file into a Game_Config in stages: parse the JSON, check that it is an
 * object, then read the described fields. The first stage that fails ends the load through one
 * shared exit.
 */
#include "game/services/game_config.h"

#include "engine/core/json_read.h"
#include "engine/core/log.h"

Game_Config Game_Config::Load(const std::filesystem::path& file, Engine::Log& log, std::string& refused) {
  const std::string prefix = "Game configuration " + file.string() + " refused, using defaults: ";
  // `refused` names the file first, as the content check's lines do.
  auto refuse = [&](const std::string& why) {
    log.Error(prefix + why);
    // An error that already starts with the path is kept as it is, so the path is not named twice.
    refused = why.starts_with(file.string()) ? why : file.string() + ": " + why;
    return Game_Config{};
  };
  std::string error;
  std::optional<Engine::Json> json = Engine::Read_Json_File(file, error);
  if (!json) return refuse(error);
  if (!json->is_object()) return refuse("expected a JSON object");
  Game_Config config;
  Engine::Read_Context context;
  // Some fields may be filled before an error turns up, so a failure returns fresh defaults
  // instead of this object.
  Engine::Read_Fields(Engine::Record_Fields<Game_Config>(), &config, *json, context);
  if (context.Failed()) return refuse(context.First_Error());
  return config;
}
