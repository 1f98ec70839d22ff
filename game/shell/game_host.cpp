#include "game/shell/game_host.h"

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "game/shell/game_control.h"
#include "game/shell/kelvar.h"

namespace Game_Host {

bool Check_Level_Scenes(Engine::World& world, std::string& error) {
  const Game_Control* game = Kelvar::Game_Control.Get();
  Engine::Scene_Loader* loader = world.Service<Engine::Scene_Loader>();
  if (!game || !loader) return true;
  for (const std::string& level : game->Levels)
    if (!loader->Read_Scene(level, error)) return false;
  return true;
}

bool Save_Now() {
  Game_Control* game = Kelvar::Game_Control.Get();
  return !game || game->Save_Now();
}

std::string Take_Save_Notice() {
  Game_Control* game = Kelvar::Game_Control.Get();
  return game ? game->Take_Save_Notice() : std::string();
}

void Start_At_Level(int index) {
  if (Game_Control* game = Kelvar::Game_Control.Get()) game->Development_Level_Index = index;
}

}  // namespace Game_Host
