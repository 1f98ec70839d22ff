/*
 * Asks Analytics_Control once and gives the two targets opposite states; when Show is empty and
 * Hide is this very object, only the Hide rule touches it.
 */
#include "game/services/show_on_remote_config.h"

void Show_On_Remote_Config::Set_Visibility() {
  const bool holds = Analytics_Control::Any_Holds(World(), Remote_Config);
  if (Engine::Scene_Object* show = Show.Get()) show->Set_Active(holds);
  else if (Hide.Get() != &Object()) Object().Set_Active(holds);
  if (Engine::Scene_Object* hide = Hide.Get()) hide->Set_Active(!holds);
}
