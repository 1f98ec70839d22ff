/*
 * Reaches the X11 window beneath an SDL window to look for a window manager and to set the
 * background colour. Both public functions start with X11_Of; when it returns false, one answers
 * true and the other does nothing.
 */
#include "app/window/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The window's X11 connection and window, or false when it has none.
bool X11_Of(SDL_Window* window, Display*& display, Window& x_window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads this version and fails if it is not filled in.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  x_window = info.info.x11.window;
  return true;
}

// `value` (0..255) placed in the bits of `mask`.
unsigned long In_Mask(uint8_t value, unsigned long mask) {
  // The loop below would never find a set bit in an empty mask.
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask & 1ul << shift)) ++shift;
  const unsigned long top = mask >> shift;
  // For mask 0xff00 the shift is 8 and top is 255, so 128 becomes 0x8000; a five-bit mask has top
  // 31, so 255 becomes 31.
  return (value * top / 255) << shift;
}

}  // namespace

bool Has_Window_Manager(SDL_Window* window) {
  Display* display = nullptr;
  Window x_window = 0;
  if (!X11_Of(window, display, x_window)) return true;
  // True means the atom is not created: None shows that no client has ever used the name.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data) == Success &&
                     count > 0;
  if (data) XFree(data);
  return found;
}

void Set_Window_Background(SDL_Window* window, uint8_t red, uint8_t green, uint8_t blue) {
  Display* display = nullptr;
  Window x_window = 0;
  XWindowAttributes attributes;
  if (!X11_Of(window, display, x_window) || !XGetWindowAttributes(display, x_window, &attributes) || !attributes.visual)
    return;
  const Visual& visual = *attributes.visual;
  XSetWindowBackground(
      display, x_window,
      In_Mask(red, visual.red_mask) | In_Mask(green, visual.green_mask) | In_Mask(blue, visual.blue_mask));
  // Xlib buffers requests; flushing sends the colour without waiting for a later call.
  XFlush(display);
}
