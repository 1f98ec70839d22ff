// What the station units share: who the player is, and the game screen's popups.
#pragma once

namespace Engine {
class Scene_Object;
}
class Craft_Station_Inlet_Popup;
class Craft_Station_Worker_Popup;

// Whether `object` is the scene object of the registry's player controller.
bool Is_Player_Object(const Engine::Scene_Object& object);
Craft_Station_Inlet_Popup* Game_Screen_Inlet_Popup();
Craft_Station_Worker_Popup* Game_Screen_Worker_Popup();
