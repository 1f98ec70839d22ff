// What the windowed game asks of the X11 window system beyond SDL; elsewhere (Wayland)
// these do what fits there. Kept apart: X11's headers define names (None, Status) that
// clash with ours.
#pragma once

#include <cstdint>

struct SDL_Window;

// Whether a window manager runs that answers fullscreen requests: on X11 one that names
// itself on the root window, as those do; elsewhere a compositor always manages windows.
bool Has_Window_Manager(SDL_Window* window);

// The colour the window system paints the window with before the game's first picture
// reaches it (X11; black unless set). Does nothing elsewhere.
void Set_Window_Background(SDL_Window* window, uint8_t red, uint8_t green, uint8_t blue);
