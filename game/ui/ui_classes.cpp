#include "game/ui/ui_classes.h"

#include "engine/core/class_registry.h"
#include "game/ui/item_indicators.h"
#include "game/ui/powerup_hud.h"
#include "game/ui/progress_bar.h"
#include "game/ui/tool_buttons_popup.h"
#include "game/ui/tutorial_elements.h"

void Register_Ui_Classes(Engine::Class_Registry& r) {
  // Tools
  r.Add<Tool_Buttons_Popup>("Tool_Buttons_Popup");
  r.Add<Tool_Button>("Tool_Button");
  // The HUD: power-ups, item indicators, hints
  r.Add<Powerup_Info_Popup>("Powerup_Info_Popup");
  r.Add<Powerup_Button>("Powerup_Button");
  r.Add<Powerup_Indicator>("Powerup_Indicator");
  r.Add<Item_Indicator>("Item_Indicator");
  r.Add<Item_Indicator_Control>("Item_Indicator_Control");
  r.Add<Progress_Bar>("Progress_Bar");
  r.Add<Tutorial_Elements>("Tutorial_Elements");
}
