// Whether a window manager runs that answers fullscreen requests. Kept apart: X11's
// headers define names (None, Status) that clash with ours.
#pragma once

struct SDL_Window;

// On X11, whether a window manager names itself on the root window, as the ones that
// take fullscreen requests do; elsewhere (Wayland) a compositor always manages windows.
bool Has_Window_Manager(SDL_Window* window);
