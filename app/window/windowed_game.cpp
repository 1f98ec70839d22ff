#include "app/window/windowed_game.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include "app/audio/sdl_audio_output.h"
#include "app/headless_runner.h"
#include "app/render/gl_api.h"
#include "app/render/renderer.h"
#include "app/render/screenshot.h"
#include "app/window/frame_stats.h"
#include "app/window/player_presence.h"
#include "app/window/pointer_input.h"
#include "app/window/scripted_devices.h"
#include "app/window/x11_window.h"
#include "engine/audio/audio_mixer.h"
#include "game/services/notice_card.h"

namespace {

// Mesa's renderers that draw on the processor (llvmpipe, softpipe) name themselves so.
bool Is_Software_Renderer() {
  using Get_String = const GLubyte* (*)(GLenum);
  auto get = reinterpret_cast<Get_String>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = get ? reinterpret_cast<const char*>(get(GL_RENDERER)) : nullptr;
  std::string_view renderer = name ? name : "";
  return renderer.find("llvmpipe") != std::string_view::npos || renderer.find("softpipe") != std::string_view::npos;
}

// The longest a real-time frame may step, so a stall does not fling the game forward.
constexpr double Max_Frame_Seconds = 0.1;
// How long a paused window waits for the window system before it looks again, ms.
constexpr Uint32 Away_Wait_Milliseconds = 100;
// The end of every message about a window that cannot be had.
constexpr const char* Headless_Hint = "; 'kelvar --headless' plays without a window";

// SDL's stand-in video drivers draw nowhere: a game there runs unseen.
bool Is_Invisible_Driver(const char* driver) {
  std::string_view name = driver ? driver : "";
  return name == "offscreen" || name == "dummy";
}

// SDL's window and context, ended in the right order whatever way the run ends.
class Window {
 public:
  ~Window() {
    if (Context_) SDL_GL_DeleteContext(Context_);
    if (Window_) SDL_DestroyWindow(Window_);
    SDL_Quit();
  }

  bool Open(const Window_Options& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
      error = std::string("the window system cannot start: ") + SDL_GetError() + Headless_Hint;
      return false;
    }
    // Hidden until its first picture is drawn, so the player never sees an empty window.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    // Smooth edges where the display offers them; a plain context where it does not, and
    // on a software renderer, where four samples a pixel would cost more than the picture.
    for (int samples : {4, 0}) {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
      Window_ = SDL_CreateWindow("Kelvar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                                 options.Height, flags);
      if (Window_) Context_ = SDL_GL_CreateContext(Window_);
      if (Context_ && (samples == 0 || !Is_Software_Renderer())) break;
      if (Context_) SDL_GL_DeleteContext(Context_);
      Context_ = nullptr;
      if (Window_) SDL_DestroyWindow(Window_);
      Window_ = nullptr;
    }
    if (!Context_) {
      error = std::string("no OpenGL 3.3 window can be made: ") + SDL_GetError() + Headless_Hint;
      return false;
    }
    std::string missing;
    if (!Gl::Load_Functions(&SDL_GL_GetProcAddress, missing)) {
      error = "the OpenGL driver lacks " + missing + Headless_Hint;
      return false;
    }
    if (options.Vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.Vsync) SDL_GL_SetSwapInterval(0);
    return true;
  }

  SDL_Window* Get() const { return Window_; }
  Engine::Vector2 Window_Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(Window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  Engine::Vector2 Drawable_Size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  // Shows the window, fullscreen when asked: only a shown window can learn whether a
  // window manager runs. Until the first picture drawn reaches the screen, the window
  // system paints the window with that picture's corner colour, not black.
  void Show(bool fullscreen) {
    uint8_t corner[4] = {};
    Gl::glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    Set_Window_Background(Window_, corner[0], corner[1], corner[2]);
    SDL_ShowWindow(Window_);
    if (fullscreen) Set_Fullscreen(true);
  }

  // Fullscreen is asked of the window manager, which knows the panels and the display
  // (SDL's fullscreen-desktop). With no window manager nobody would answer the request,
  // so the game places the window itself: borderless over the whole display, and back.
  void Set_Fullscreen(bool on) {
    if (on == (Fullscreen_ != e_Fullscreen::Off)) return;
    const bool managed = Has_Window_Manager(Window_);
    if (on) {
      SDL_GetWindowPosition(Window_, &Windowed_.x, &Windowed_.y);
      SDL_GetWindowSize(Window_, &Windowed_.w, &Windowed_.h);
      SDL_Rect display{};
      if (managed) {
        SDL_SetWindowFullscreen(Window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        Fullscreen_ = e_Fullscreen::Asked;
      } else if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(Window_), 0), &display) == 0) {
        SDL_SetWindowBordered(Window_, SDL_FALSE);
        SDL_SetWindowPosition(Window_, display.x, display.y);
        SDL_SetWindowSize(Window_, display.w, display.h);
        SDL_RaiseWindow(Window_);
        Fullscreen_ = e_Fullscreen::Placed;
      }
      return;
    }
    if (Fullscreen_ == e_Fullscreen::Asked) SDL_SetWindowFullscreen(Window_, 0);
    if (!managed) {
      SDL_SetWindowBordered(Window_, SDL_TRUE);
      SDL_SetWindowSize(Window_, Windowed_.w, Windowed_.h);
      SDL_SetWindowPosition(Window_, Windowed_.x, Windowed_.y);
    }
    Fullscreen_ = e_Fullscreen::Off;
  }
  void Toggle_Fullscreen() { Set_Fullscreen(Fullscreen_ == e_Fullscreen::Off); }

 private:
  SDL_Window* Window_ = nullptr;
  SDL_GLContext Context_ = nullptr;
  enum class e_Fullscreen { Off, Asked, Placed };  // Asked: of the window manager or SDL
  e_Fullscreen Fullscreen_ = e_Fullscreen::Off;
  SDL_Rect Windowed_{};  // where the window was before fullscreen
};

}  // namespace

namespace {

// The value of the environment variable `name`, "" when it is unset or empty.
std::string Environment(const char* name) {
  const char* value = SDL_getenv(name);
  return value ? value : "";
}

// Why no window could be had on the displays that the environment names.
std::string Display_Problem(const std::string& x11, const std::string& wayland) {
  if (x11.empty() && wayland.empty()) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  if (x11.empty() || wayland.empty()) return "the display '" + (x11.empty() ? wayland : x11) + "' could not be opened";
  return "neither the display '" + x11 + "' nor the display '" + wayland + "' could be opened";
}

}  // namespace

bool Display_Available(std::string& problem) {
  const bool chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  const std::string x11 = Environment("DISPLAY"), wayland = Environment("WAYLAND_DISPLAY");
  const bool desktop = !x11.empty() || !wayland.empty();
  // The driver of the display named, or without one the console's (KMS): trying the
  // others would only add their complaints to the one line below.
  if (!chosen && x11.empty() != wayland.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11.empty() ? "wayland" : "x11");
  if (!chosen && !desktop) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
  const std::string no_display = "no display to open a window on (";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    problem = no_display + (desktop ? Display_Problem(x11, wayland) + ": " + SDL_GetError() : Display_Problem("", "")) +
              ")" + Headless_Hint;
    return false;
  }
  // An explicit SDL_VIDEODRIVER is the user's choice, an invisible one included; SDL
  // falls back to one when the displays named do not answer.
  const bool visible = chosen || !Is_Invisible_Driver(SDL_GetCurrentVideoDriver());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!visible) problem = no_display + Display_Problem(x11, wayland) + ")" + Headless_Hint;
  return visible;
}

int Run_Windowed_Game(Game_Session& session, const Window_Options& options) {
  Engine::World& world = session.World();
  Window window;
  std::string error;
  if (!window.Open(options, error)) {
    std::fprintf(stderr, "kelvar: %s\n", error.c_str());
    return 1;
  }
  auto renderer = std::make_unique<Renderer>(world.Content_Root(), world.Log());
  if (!renderer->Init(error)) {
    std::fprintf(stderr, "kelvar: the renderer cannot start: %s\n", error.c_str());
    return 1;
  }

  Sdl_Audio_Output audio;
  auto* mixer = world.Service<Engine::Audio_Mixer>();
  // Without a sound device the game plays on in silence.
  bool sound = mixer && audio.Start(*mixer);

  Pointer_Input pointer;
  // A minimised window has no area: the game keeps the last real size meanwhile.
  auto resize = [&] {
    Engine::Vector2 drawable = window.Drawable_Size();
    if (drawable.x < 1 || drawable.y < 1) return;
    pointer.Set_Sizes(window.Window_Size(), drawable);
    session.Set_Screen_Size(drawable);
  };
  resize();

  // The first picture, before any frame runs: the loading screen is opaque from its
  // creation, so the window opens on the game's title.
  renderer->Render(world, window.Drawable_Size());
  window.Show(options.Fullscreen);
  SDL_GL_SwapWindow(window.Get());

  Scripted_Devices devices(window.Get(), world.Log());
  Input_Player script(options.Input, devices.Devices());
  Frame_Stats stats;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  // While the player is away the game does not step: its clock, routines, tweens and
  // physics stand still, and the sound is muted. The run's time goes on meanwhile.
  Player_Presence presence;
  double away_seconds = 0;  // the run's time spent away, which scripted times count
  double left_at = 0;       // away_seconds when the player last left
  auto presence_changed = [&](e_Presence_Change change) {
    if (change == e_Presence_Change::Left) {
      world.Log().Info("The player left the window: the game is saved and paused");
      // The player may not come back: leaving saves at once (a failure is logged).
      session.Save_Now();
      if (mixer) mixer->Set_Muted(true);
      left_at = away_seconds;
    } else if (change == e_Presence_Change::Returned) {
      if (mixer) mixer->Set_Muted(false);
      char line[96];
      std::snprintf(line, sizeof line, "The player is back: the game resumes after %.2f s away",
                    away_seconds - left_at);
      world.Log().Info(line);
      last = Clock::now();  // the first frame back steps an ordinary frame, not the time away
    }
  };
  bool exposed = false;  // the window system asks for the picture again
  // A fixed-step run lasts a whole number of frames, as the headless runner's does.
  long long fixed_frames = options.Seconds > 0 ? std::llround(options.Seconds / Scripted_Frame_Seconds) : -1;
  bool closed = false;
  for (long long frame = 0; !closed; ++frame) {
    // Away, a real-time window waits for the window system rather than spin.
    if (presence.Away() && !options.Fixed_Step) SDL_WaitEventTimeout(nullptr, Away_Wait_Milliseconds);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) closed = true;
      else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
        window.Toggle_Fullscreen();
      else if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resize();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed = true;
        presence_changed(presence.Handle(static_cast<SDL_WindowEventID>(event.window.event)));
      }
      // With no window manager nobody gives the focus back: a press in the window takes
      // it, as a manager would, so the player can come back.
      else if (presence.Away() && (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN) &&
               !Has_Window_Manager(window.Get()))
        SDL_SetWindowInputFocus(window.Get());
      pointer.Handle(event, world);
    }
    if (closed) break;
    const bool away = presence.Away();
    if (!away) pointer.Steer(world);

    auto start = Clock::now();
    double real = std::chrono::duration<double>(start - last).count();
    last = start;
    float dt = options.Fixed_Step ? Scripted_Frame_Seconds : static_cast<float>(std::min(real, Max_Frame_Seconds));
    // Scripted events land in the input stage of the frame whose time reaches them.
    script.Deliver_Until(world.Time() + away_seconds + dt, world);
    if (away) {
      away_seconds += dt;
    } else {
      session.Step(dt);
      // Told once, over the game, as soon as the restore knows it.
      if (std::string notice = session.Take_Save_Notice(); !notice.empty()) Notice_Card::Show(world, notice);
    }

    bool last_frame =
        options.Fixed_Step ? frame + 1 == fixed_frames : options.Seconds > 0 && world.Time() >= options.Seconds;
    // Away, the still game is drawn again only when the window system asks for it.
    const bool draw = !away || exposed || last_frame;
    exposed = false;
    Engine::Vector2 drawable = window.Drawable_Size();
    if (draw && drawable.x >= 1 && drawable.y >= 1) renderer->Render(world, drawable);
    if (last_frame && !options.Screenshot_Path.empty()) {
      if (!Write_Screenshot(options.Screenshot_Path, static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                            error)) {
        std::fprintf(stderr, "kelvar: the screenshot failed: %s\n", error.c_str());
        return 1;
      }
    }
    if (draw) SDL_GL_SwapWindow(window.Get());
    if (options.Stats && !away)
      stats.Add(real, std::chrono::duration<double>(Clock::now() - start).count(), renderer->Stats());
    if (last_frame) break;
  }
  // A save that fails is in the log; the exit code says so too.
  bool saved = !closed || session.Save_Now();
  if (sound) audio.Stop();
  renderer.reset();  // its GPU resources go while the context still exists
  return saved ? 0 : 1;
}
