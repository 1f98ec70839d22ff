/*
 * The object stays where it is when no listed variant holds.
 */
#include "game/services/move_on_remote_config.h"

void Move_On_Remote_Config::Move() {
  if (Analytics_Control::Any_Holds(World(), Remote_Config)) Transform().Set_Local_Position(Move_To);
}
