/*
 * Drives the game's flow from one full-screen section to the next. A section ends by hiding its
 * screen and then starts its successor through the section control, prompted by a screen's button,
 * a level callback or a short wait. The path runs loader, home, game, then complete or failed, and
 * both of those return to home, which passes straight on to the game.
 */
#include "game/shell/section.h"

#include "game/player/camera_control.h"
#include "game/player/input_control.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"
#include "game/shell/screens.h"
#include "game/ui/tutorial_elements.h"

namespace {
::UI_Control* UI() { return Kelvar::UI_Control.Get(); }
::Section_Control* Sections() { return Kelvar::Section_Control.Get(); }

// A null section is accepted and leaves the flow where it is, so callers can pass on an unset
// reference.
void Start(Section* section) {
  if (section) section->Start_Section();
}

void Disable_Input() {
  if (::Input_Control* input = Kelvar::Input_Control.Get()) input->Disable_Input();
}
}  // namespace

void Section_Control::Start_Entry_Section() { Start(Loader_Section.Get()); }

// --- Loader ----------------------------------------------------------------------

void Loader_Section::Start_Section() {
  // A zero fade instead of Fade_Duration, so the cover isn't still fading in while the state
  // loads.
  if (UI() && UI()->Loading_Screen) UI()->Loading_Screen->Show(0);
  if (::Game_Control* game = Kelvar::Game_Control.Get()) game->Load_Game_State();
  // The view follows the restored player from the first picture on.
  if (::Camera_Control* cameras = Kelvar::Camera_Control.Get()) cameras->Place_Game_Camera();
  End_Section();
}

// Ending this section also hands over to the next: the routine hides the screen and starts home,
// so Start_Section makes no Start call of its own.
void Loader_Section::End_Section() { Start_Routine(Hide_Loader()); }

Engine::Routine Loader_Section::Hide_Loader() {
  co_await Engine::Wait_Seconds(0.1f);
  if (UI() && UI()->Loading_Screen) UI()->Loading_Screen->Hide();
  if (Sections()) Start(Sections()->Home_Section.Get());
}

// --- Home ------------------------------------------------------------------------

void Home_Section::On_Play_Clicked() {
  End_Section();
  if (Sections()) Start(Sections()->Game_Section.Get());
}

void Home_Section::End_Section() {
  if (UI() && UI()->Home_Screen) UI()->Home_Screen->Hide();
}

// --- Game ------------------------------------------------------------------------

void Game_Section::Start_Section() { Start_Routine(Level_Start_Sequence()); }

Engine::Routine Game_Section::Level_Start_Sequence() {
  Disable_Input();
  // Coming from the loader, the loading screen's fade-out has only just begun, and this wait lets
  // it run out: by default 0.1 s in the loader, then 0.25 s here. Without a loading screen the
  // wait is zero.
  float fade = UI() && UI()->Loading_Screen ? UI()->Loading_Screen->Fade_Duration : 0.0f;
  co_await Engine::Wait_Seconds(fade);
  if (::Game_Control* game = Kelvar::Game_Control.Get())
    game->Start_Level(Engine::Bind<&Game_Section::On_Level_Ready>(this),
                      Engine::Bind<&Game_Section::On_Level_Completed>(this),
                      Engine::Bind<&Game_Section::On_Level_Failed>(this));
}

void Game_Section::On_Level_Ready() {
  if (::Camera_Control* cameras = Kelvar::Camera_Control.Get()) {
    cameras->Set_Game_Camera();
    cameras->Set_Game_Camera_Default();
  }
  if (UI() && UI()->Game_Screen) UI()->Game_Screen->Show();
  // Play begins only after the camera and the game screen are set up.
  if (::Game_Control* game = Kelvar::Game_Control.Get()) game->Play_Level();
  if (UI() && UI()->Tutorial_Elements) UI()->Tutorial_Elements->Show_Swipe_Freely();
}

void Game_Section::On_Level_Completed() {
  Disable_Input();
  End_Section();
  if (Sections()) Start(Sections()->Level_Complete_Section.Get());
}

void Game_Section::On_Level_Failed() {
  End_Section();
  if (Sections()) Start(Sections()->Level_Failed_Section.Get());
}

void Game_Section::End_Section() {
  if (UI() && UI()->Game_Screen) UI()->Game_Screen->Hide();
}

// --- Level complete and failed ---------------------------------------------------

void Level_Complete_Section::Start_Section() {
  if (UI() && UI()->Level_Completed_Screen)
    UI()->Level_Completed_Screen->Show(Engine::Bind<&Level_Complete_Section::Next_Clicked>(this));
}

void Level_Complete_Section::Next_Clicked() {
  // Must come before the handover, because home runs straight on into the game section, which
  // starts a level. The failed section makes no such call and so replays the same level.
  if (::Game_Control* game = Kelvar::Game_Control.Get()) game->Finish_Current_Level();
  End_Section();
  if (Sections()) Start(Sections()->Home_Section.Get());
}

void Level_Complete_Section::End_Section() {
  if (UI() && UI()->Level_Completed_Screen) UI()->Level_Completed_Screen->Hide();
}

void Level_Failed_Section::Start_Section() {
  if (UI() && UI()->Level_Failed_Screen)
    UI()->Level_Failed_Screen->Show(Engine::Bind<&Level_Failed_Section::Next_Clicked>(this));
}

void Level_Failed_Section::Next_Clicked() {
  End_Section();
  if (Sections()) Start(Sections()->Home_Section.Get());
}

void Level_Failed_Section::End_Section() {
  if (UI() && UI()->Level_Failed_Screen) UI()->Level_Failed_Screen->Hide();
}
