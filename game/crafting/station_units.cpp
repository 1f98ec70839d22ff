#include "game/crafting/station_units.h"

#include "engine/core/scene_object.h"
#include "game/player/player_control.h"
#include "game/services/kelvar.h"
#include "game/shell/screens.h"

bool Is_Player_Object(const Engine::Scene_Object& object) {
  const ::Player_Control* player = Kelvar::Player_Control.Get();
  return player && &player->Object() == &object;
}

namespace {
Game_Screen* The_Game_Screen() {
  ::UI_Control* ui = Kelvar::UI_Control.Get();
  return ui ? ui->Game_Screen.Get() : nullptr;
}
}  // namespace

Craft_Station_Inlet_Popup* Game_Screen_Inlet_Popup() {
  Game_Screen* screen = The_Game_Screen();
  return screen ? screen->Craft_Station_Inlet_Popup.Get() : nullptr;
}

Craft_Station_Worker_Popup* Game_Screen_Worker_Popup() {
  Game_Screen* screen = The_Game_Screen();
  return screen ? screen->Craft_Station_Worker_Popup.Get() : nullptr;
}
