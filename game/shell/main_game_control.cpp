/*
 * Publishes the main scene's long-lived components in the Kelvar registry and then starts the
 * game. On_Create copies each authored link into the registry and only afterwards lets the game
 * screen subscribe its popups. On_Start follows later and starts the loader section, which it
 * finds through the registry rather than through its own field.
 */
#include "game/shell/main_game_control.h"

#include "engine/core/scene_object.h"
#include "game/crafting/craft_station.h"
#include "game/items/settings.h"
#include "game/player/camera_control.h"
#include "game/player/input_control.h"
#include "game/services/analytics_control.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
#include "game/services/monetization_control.h"
#include "game/shell/game_control.h"
#include "game/shell/screens.h"
#include "game/shell/section.h"
#include "game/tools/game_elements.h"

void Main_Game_Control::Describe(Engine::Class_Builder<Main_Game_Control>& c) {
  c.Field("UI_Control", &Main_Game_Control::UI_Control)
      .Field("Input_Control", &Main_Game_Control::Input_Control)
      .Field("Audio_Control", &Main_Game_Control::Audio_Control)
      .Field("Section_Control", &Main_Game_Control::Section_Control)
      .Field("Game_Control", &Main_Game_Control::Game_Control)
      .Field("Camera_Control", &Main_Game_Control::Camera_Control)
      .Field("Game_Elements", &Main_Game_Control::Game_Elements)
      .Field("Settings", &Main_Game_Control::Settings)
      .Field("Analytics_Control", &Main_Game_Control::Analytics_Control)
      .Field("Monetization_Control", &Main_Game_Control::Monetization_Control)
      .Field("Craft_Station_Control", &Main_Game_Control::Craft_Station_Control)
      // The registry must be full before any other creation hook reads it.
      .Creation_Order(-100);
}

void Main_Game_Control::On_Create() {
  Kelvar::Main_Game_Control = this;
  Kelvar::UI_Control = UI_Control;
  Kelvar::Input_Control = Input_Control;
  Kelvar::Audio_Control = Audio_Control;
  Kelvar::Section_Control = Section_Control;
  Kelvar::Game_Control = Game_Control;
  // The same control once more, through its Game_Cycle base, for code that knows only that
  // interface. A missing link leaves this null, as Get() then returns null.
  Kelvar::Game_Cycle = Game_Control.Get();
  Kelvar::Camera_Control = Camera_Control;
  Kelvar::Game_Elements = Game_Elements;
  Kelvar::Settings = Settings;
  Kelvar::Analytics_Control = Analytics_Control;
  Kelvar::Monetization_Control = Monetization_Control;
  Kelvar::Craft_Station_Control = Craft_Station_Control;
  // Has to stay after the assignments above, so that anything the popups look up in the registry
  // while subscribing is already there. Without a UI control or game screen nothing is subscribed.
  if (::UI_Control* ui = UI_Control.Get())
    if (::Game_Screen* screen = ui->Game_Screen.Get()) screen->Subscribe_Popups();
}

void Main_Game_Control::On_Start() { Start_Game(); }

void Main_Game_Control::Start_Game() {
  // Each link is tested, so a scene without a section control or loader section simply starts
  // nothing.
  if (::Section_Control* sections = Kelvar::Section_Control.Get())
    if (Loader_Section* loader = sections->Loader_Section.Get()) loader->Start_Section();
}
