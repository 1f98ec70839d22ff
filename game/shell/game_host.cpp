#include "game/shell/game_host.h"

#include "game/shell/game_control.h"
#include "game/shell/kelvar.h"

namespace Game_Host {

bool Save_Now() {
  Game_Control* game = Kelvar::Game_Control.Get();
  return !game || game->Save_Now();
}

void Start_At_Level(int index) {
  if (Game_Control* game = Kelvar::Game_Control.Get()) game->Development_Level_Index = index;
}

}  // namespace Game_Host
