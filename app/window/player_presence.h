// Whether the player is at the window. The player is away while the window is minimised
// or has lost the keyboard focus, and back once it is neither: restored and focused
// again. The windowed game asks this on every window event; leaving saves, stops the
// game clock and mutes the sound, and coming back resumes the game where it stopped.
// A window starts with the player present: a window manager that never gives the new
// window the focus does not stop the game before the player has left it.
#pragma once

#include <SDL.h>

enum class e_Presence_Change { None, Left, Returned };

class Player_Presence {
 public:
  // Takes one window event (SDL_WINDOWEVENT_*); says whether the player left or came
  // back with it. Events that change nothing, a second minimise say, are None.
  e_Presence_Change Handle(SDL_WindowEventID event);
  bool Away() const { return Minimised_ || !Focused_; }

 private:
  bool Minimised_ = false;
  bool Focused_ = true;
};
