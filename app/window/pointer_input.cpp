/*
 * Merges mouse, touch, keys and gamepad into one stream of Down, Drag and Up events for the
 * world's pointer dispatch, and passes focus moves and presses to Ui_Focus. Source_ says who holds
 * the single finger: a mouse or touch press takes it from the steering or the focus, and Steer
 * acts only when it is free or already its own. Handle should see a frame's events before Steer
 * runs, because Steer reads the held keys and the stick. Position_ is shared by the pointer
 * sources, and each Drag measures its delta from it.
 */
#include "app/window/pointer_input.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/ui_focus.h"

namespace {
// How far the virtual finger is dragged at full tilt, pixels.
constexpr float Steering_Reach = 100;
// Stick travel ignored around the centre, 0..1.
constexpr float Stick_Dead_Zone = 0.2f;
}  // namespace

Pointer_Input::~Pointer_Input() {
  // The pad is owned here, so this object should be destroyed before SDL's controller subsystem
  // shuts down.
  if (Pad_) SDL_GameControllerClose(Pad_);
}

void Pointer_Input::Set_Sizes(Engine::Vector2 window, Engine::Vector2 drawable) {
  // A floor of 1 keeps From_Window from dividing by zero when a size is reported as 0.
  Window_ = {std::max(window.x, 1.0f), std::max(window.y, 1.0f)};
  Drawable_ = {std::max(drawable.x, 1.0f), std::max(drawable.y, 1.0f)};
}

Engine::Vector2 Pointer_Input::From_Window(float x, float y) const {
  // In an 800 by 600 window with a 1600 by 1200 drawable, (100, 150) from the top left becomes
  // (200, 900) from the bottom left.
  return {x * Drawable_.x / Window_.x, (Window_.y - y) * Drawable_.y / Window_.y};
}

void Pointer_Input::Down(Engine::World& world, e_Source source, Engine::Vector2 at) {
  Source_ = source;
  Position_ = at;
  Engine::Pointer_Dispatch::Of(world).Queue({Engine::e_Pointer_Phase::Down, at, {}});
}

void Pointer_Input::Move_To(Engine::World& world, Engine::Vector2 at) {
  Engine::Vector2 delta = at - Position_;
  // Steer calls this every frame, so a steadily held key would otherwise queue a stream of empty
  // drags.
  if (delta.x == 0 && delta.y == 0) return;
  Position_ = at;
  Engine::Pointer_Dispatch::Of(world).Queue({Engine::e_Pointer_Phase::Drag, at, delta});
}

void Pointer_Input::Up(Engine::World& world) {
  Source_ = e_Source::None;
  Engine::Pointer_Dispatch::Of(world).Queue({Engine::e_Pointer_Phase::Up, Position_, {}});
}

void Pointer_Input::Let_Go(Engine::World& world) {
  // A focus press never queued a Down here, so it is ended through Ui_Focus and not with an Up.
  if (Source_ != e_Source::Focus) return Up(world);
  Source_ = e_Source::None;
  Engine::Ui_Focus::Of(world).Release();
}

void Pointer_Input::Handle(const SDL_Event& e, Engine::World& world) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      Take_From_Focus(world);
      // The steering's Up is queued before the mouse's Down. If a touch holds the finger, Source_
      // is not None and the click is ignored.
      if (Source_ == e_Source::Steering) Up(world);
      if (Source_ == e_Source::None)
        Down(world, e_Source::Mouse, From_Window(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || Source_ != e_Source::Mouse) return;
      Move_To(world, From_Window(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || Source_ != e_Source::Mouse)
        return;
      // Moves to the release point first, so the Up lands there even if no motion event came
      // before it.
      Move_To(world, From_Window(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      Up(world);
      return;
    case SDL_FINGERDOWN:
      Take_From_Focus(world);
      if (Source_ == e_Source::Steering) Up(world);
      // A tap of another finger while one is held (on a card over the game, say) is the
      // new finger: the game's one pointer follows it.
      if (Source_ == e_Source::Mouse) return;
      // Once the id is replaced, motion and release of the earlier finger no longer match and are
      // ignored.
      Finger_ = e.tfinger.fingerId;
      // SDL gives touches as fractions of the window with y down, so they scale straight to
      // drawable pixels without From_Window.
      Down(world, e_Source::Touch, {e.tfinger.x * Drawable_.x, (1 - e.tfinger.y) * Drawable_.y});
      return;
    case SDL_FINGERMOTION:
      if (Source_ != e_Source::Touch || e.tfinger.fingerId != Finger_) return;
      Move_To(world, {e.tfinger.x * Drawable_.x, (1 - e.tfinger.y) * Drawable_.y});
      return;
    case SDL_FINGERUP:
      if (Source_ != e_Source::Touch || e.tfinger.fingerId != Finger_) return;
      Move_To(world, {e.tfinger.x * Drawable_.x, (1 - e.tfinger.y) * Drawable_.y});
      Up(world);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      // One pad is used at a time; others are ignored while it is open. Here `which` is a device
      // index, but on removal it is an instance id, hence the lookup below.
      if (!Pad_) Pad_ = SDL_GameControllerOpen(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (Pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad_)) == e.cdevice.which) {
        SDL_GameControllerClose(Pad_);
        Pad_ = nullptr;
      }
      return;
    case SDL_WINDOWEVENT:
      // A finger held while the window loses focus would never come up.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && Source_ != e_Source::None) Let_Go(world);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The range check keeps the bitset index valid.
      if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES)
        Held_[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
      Key(world, e.key);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: Pad_Button(world, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN); return;
    default: return;
  }
}

// The pointer is the mouse's or the finger's now: the focus hides, and a press it held
// ends with the new down (the pointer dispatch lets it go without a click).
void Pointer_Input::Take_From_Focus(Engine::World& world) {
  Engine::Ui_Focus::Of(world).Hide();
  if (Source_ == e_Source::Focus) Source_ = e_Source::None;
}

void Pointer_Input::Key(Engine::World& world, const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  // Held keys repeat moves; a press or a back goes once.
  auto move = [&](Engine::e_Focus_Move to) {
    if (down) Engine::Ui_Focus::Of(world).Move(to);
  };
  auto arrow = [&](Engine::e_Focus_Move to) {
    // While the game is uncovered the arrows do nothing here; Steering_Direction reads them from
    // Held_ instead.
    if (down && Engine::Ui_Focus::Of(world).Game_Covered()) move(to);
  };
  switch (key.keysym.sym) {
    case SDLK_TAB:
      return move((key.keysym.mod & KMOD_SHIFT) ? Engine::e_Focus_Move::Previous : Engine::e_Focus_Move::Next);
    case SDLK_UP: return arrow(Engine::e_Focus_Move::Up);
    case SDLK_DOWN: return arrow(Engine::e_Focus_Move::Down);
    case SDLK_LEFT: return arrow(Engine::e_Focus_Move::Left);
    case SDLK_RIGHT: return arrow(Engine::e_Focus_Move::Right);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      // Key repeat would otherwise ask for a new press again and again while the key is held.
      if (!key.repeat) Press_Focus(world, down);
      return;
    case SDLK_ESCAPE:
      if (down && !key.repeat) Focus_Back(world);
      return;
    default: return;
  }
}

void Pointer_Input::Pad_Button(Engine::World& world, Uint8 button, bool down) {
  auto move = [&](Engine::e_Focus_Move to) {
    if (down) Engine::Ui_Focus::Of(world).Move(to);
  };
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return move(Engine::e_Focus_Move::Up);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return move(Engine::e_Focus_Move::Down);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return move(Engine::e_Focus_Move::Left);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return move(Engine::e_Focus_Move::Right);
    case SDL_CONTROLLER_BUTTON_A: return Press_Focus(world, down);
    case SDL_CONTROLLER_BUTTON_B:
      if (down) Focus_Back(world);
      return;
    default: return;
  }
}

// The press takes the finger from the steering (which takes it back once the press is
// up) and waits while a real finger is down.
void Pointer_Input::Press_Focus(Engine::World& world, bool down) {
  Engine::Ui_Focus& focus = Engine::Ui_Focus::Of(world);
  if (!down) {
    // A release counts only if the focus holds the finger, so letting go of a key whose press was
    // refused does nothing.
    if (Source_ == e_Source::Focus) Let_Go(world);
    return;
  }
  // A second press button is refused while the first is held, and releasing either one ends the
  // press.
  if (Finger_Down() || Source_ == e_Source::Focus) return;
  // Hidden, the focus only shows: the walk goes on.
  if (Source_ == e_Source::Steering && focus.Shown()) Up(world);
  // The finger is claimed only when Press reports success; otherwise the steering may have it
  // again.
  if (focus.Press()) Source_ = e_Source::Focus;
}

void Pointer_Input::Focus_Back(Engine::World& world) {
  if (Finger_Down()) return;
  // The walk ends before the focus goes back. If the keys are still held, Steer starts a new one.
  if (Source_ == e_Source::Steering) Up(world);
  Engine::Ui_Focus::Of(world).Back();
}

Engine::Vector2 Pointer_Input::Steering_Direction(Engine::World& world) {
  // The arrows walk unless a popup or card covers the game (then they move the focus).
  const bool arrows_held =
      Held_[SDL_SCANCODE_LEFT] || Held_[SDL_SCANCODE_RIGHT] || Held_[SDL_SCANCODE_UP] || Held_[SDL_SCANCODE_DOWN];
  // Only the arrows depend on this; WASD steers even when the game is covered.
  const bool arrows_walk = arrows_held && !Engine::Ui_Focus::Of(world).Game_Covered();
  auto held = [&](SDL_Scancode letter, SDL_Scancode arrow) { return Held_[letter] || (arrows_walk && Held_[arrow]); };
  Engine::Vector2 d;
  if (held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT)) d.x -= 1;
  if (held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) d.x += 1;
  if (held(SDL_SCANCODE_W, SDL_SCANCODE_UP)) d.y += 1;
  if (held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN)) d.y -= 1;
  // Normalising keeps diagonals at length 1, so W with D gives (0.71, 0.71). Opposite keys cancel
  // out, and the stick then decides.
  if (d.Sqr_Magnitude() > 0) return d.Normalized();
  if (!Pad_) return {};
  // SDL's stick y grows downwards, so it is negated to match y up.
  Engine::Vector2 stick{SDL_GameControllerGetAxis(Pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                        -SDL_GameControllerGetAxis(Pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f};
  float tilt = std::min(stick.Magnitude(), 1.0f);
  if (tilt < Stick_Dead_Zone) return {};
  // Rescales the travel beyond the dead zone to 0..1, so steering starts gently at its rim: a tilt
  // of 0.2 gives 0, 0.6 gives 0.5 and 1 gives 1.
  return stick.Normalized() * ((tilt - Stick_Dead_Zone) / (1 - Stick_Dead_Zone));
}

void Pointer_Input::Steer(Engine::World& world) {
  if (Source_ != e_Source::None && Source_ != e_Source::Steering) return;
  Engine::Vector2 direction = Steering_Direction(world);
  Engine::Vector2 center{Drawable_.x * 0.5f, Drawable_.y * 0.3f};
  if (direction.Sqr_Magnitude() == 0) {
    if (Source_ == e_Source::Steering) Up(world);
    return;
  }
  // The Down goes to the centre and the drag follows in the same call, so the offset from the
  // press point is the steering. On a 1600 by 1200 drawable, holding D presses at (800, 360) and
  // drags to (900, 360).
  if (Source_ == e_Source::None) Down(world, e_Source::Steering, center);
  Move_To(world, center + direction * Steering_Reach);
}
