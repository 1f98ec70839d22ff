/*
 * Ties the HUD and popup component classes to the text names under which the class registry knows
 * them, in one pass over the registry handed in.
 */
#include "game/ui/ui_classes.h"

#include "engine/core/class_registry.h"
#include "game/ui/auto_repeat_button.h"
#include "game/ui/box_popups.h"
#include "game/ui/craft_station_popups.h"
#include "game/ui/found_item_popup.h"
#include "game/ui/item_indicators.h"
#include "game/ui/merchant_popup.h"
#include "game/ui/powerup_hud.h"
#include "game/ui/progress_bar.h"
#include "game/ui/quest_info_bar.h"
#include "game/ui/quest_popup.h"
#include "game/ui/target_arrow.h"
#include "game/ui/tool_buttons_popup.h"
#include "game/ui/tutorial_elements.h"

// A new component class of this folder needs its header above and a line here. Each string repeats
// its class name exactly, so renaming a class means changing both; Tool_Buttons_Popup and
// Tool_Button differ by little and are easily mixed up.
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
  // Card_Cover, from the same header, has no line of its own: it is abstract, so no object of it
  // can be made, only of a class that implements it.
  r.Add<Tutorial_Elements>("Tutorial_Elements");
  // Crafting
  r.Add<Auto_Repeat_Button>("Auto_Repeat_Button");
  r.Add<Craft_Station_Inlet_Popup>("Craft_Station_Inlet_Popup");
  r.Add<Craft_Station_Worker_Popup>("Craft_Station_Worker_Popup");
  // The quests' bar, popup and arrow.
  r.Add<Quest_Info_Bar>("Quest_Info_Bar");
  r.Add<Quest_Req_Icon>("Quest_Req_Icon");
  r.Add<Quest_Popup>("Quest_Popup");
  r.Add<Target_Arrow>("Target_Arrow");
  // The world interactables' popups.
  r.Add<Merchant_Popup>("Merchant_Popup");
  r.Add<Merchant_List_Item>("Merchant_List_Item");
  r.Add<Item_Box_Popup>("Item_Box_Popup");
  r.Add<Powerup_Box_Popup>("Powerup_Box_Popup");
  r.Add<Found_Item_Popup>("Found_Item_Popup");
  r.Add<Talk_Bubble>("Talk_Bubble");
}
