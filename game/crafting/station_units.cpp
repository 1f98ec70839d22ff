/*
 * Tests the registry's current player controller by address; without a controller, no object is
 * the player.
 */
#include "game/crafting/station_units.h"

#include "engine/core/scene_object.h"
#include "game/player/player_control.h"
#include "game/services/kelvar.h"

bool Is_Player_Object(const Engine::Scene_Object& object) {
  const ::Player_Control* player = Kelvar::Player_Control.Get();
  return player && &player->Object() == &object;
}
