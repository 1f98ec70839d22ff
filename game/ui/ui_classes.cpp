#include "game/ui/ui_classes.h"

#include "engine/core/class_registry.h"
#include "game/ui/auto_repeat_button.h"
#include "game/ui/craft_station_popups.h"
#include "game/ui/tool_buttons_popup.h"

void Register_Ui_Classes(Engine::Class_Registry& r) {
  r.Add<Tool_Buttons_Popup>("Tool_Buttons_Popup");
  r.Add<Tool_Button>("Tool_Button");
  // Crafting
  r.Add<Auto_Repeat_Button>("Auto_Repeat_Button");
  r.Add<Craft_Station_Inlet_Popup>("Craft_Station_Inlet_Popup");
  r.Add<Craft_Station_Worker_Popup>("Craft_Station_Worker_Popup");
}
