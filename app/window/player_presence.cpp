#include "app/window/player_presence.h"

e_Presence_Change Player_Presence::Handle(SDL_WindowEventID event) {
  const bool was_away = Away();
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED: Minimised_ = true; break;
    // A minimised window comes back restored, or maximised straight from the task bar.
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: Minimised_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Focused_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Focused_ = true; break;
    default: break;
  }
  if (Away() == was_away) return e_Presence_Change::None;
  return Away() ? e_Presence_Change::Left : e_Presence_Change::Returned;
}
