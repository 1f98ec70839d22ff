#include "app/window/pointer_input.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/pointer_dispatch.h"

namespace {
// How far the virtual finger is dragged at full tilt, pixels.
constexpr float Steering_Reach = 100;
// Stick travel ignored around the centre, 0..1.
constexpr float Stick_Dead_Zone = 0.2f;
}  // namespace

Pointer_Input::~Pointer_Input() {
  if (Pad_) SDL_GameControllerClose(Pad_);
}

void Pointer_Input::Set_Sizes(Engine::Vector2 window, Engine::Vector2 drawable) {
  Window_ = {std::max(window.x, 1.0f), std::max(window.y, 1.0f)};
  Drawable_ = {std::max(drawable.x, 1.0f), std::max(drawable.y, 1.0f)};
}

Engine::Vector2 Pointer_Input::From_Window(float x, float y) const {
  return {x * Drawable_.x / Window_.x, (Window_.y - y) * Drawable_.y / Window_.y};
}

void Pointer_Input::Down(Engine::World& world, e_Source source, Engine::Vector2 at) {
  Source_ = source;
  Position_ = at;
  Engine::Pointer_Dispatch::Of(world).Queue({Engine::e_Pointer_Phase::Down, at, {}});
}

void Pointer_Input::Move_To(Engine::World& world, Engine::Vector2 at) {
  Engine::Vector2 delta = at - Position_;
  if (delta.x == 0 && delta.y == 0) return;
  Position_ = at;
  Engine::Pointer_Dispatch::Of(world).Queue({Engine::e_Pointer_Phase::Drag, at, delta});
}

void Pointer_Input::Up(Engine::World& world) {
  Source_ = e_Source::None;
  Engine::Pointer_Dispatch::Of(world).Queue({Engine::e_Pointer_Phase::Up, Position_, {}});
}

void Pointer_Input::Handle(const SDL_Event& e, Engine::World& world) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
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
      Move_To(world, From_Window(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      Up(world);
      return;
    case SDL_FINGERDOWN:
      if (Source_ == e_Source::Steering) Up(world);
      // A tap of another finger while one is held (on a card over the game, say) is the
      // new finger: the game's one pointer follows it.
      if (Source_ == e_Source::Mouse) return;
      Finger_ = e.tfinger.fingerId;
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
      if (!Pad_) Pad_ = SDL_GameControllerOpen(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (Pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad_)) == e.cdevice.which) {
        SDL_GameControllerClose(Pad_);
        Pad_ = nullptr;
      }
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES)
        Held_[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
      return;
    case SDL_WINDOWEVENT:
      // A finger held while the window loses focus would never come up.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && Source_ != e_Source::None) Up(world);
      return;
    default: return;
  }
}

Engine::Vector2 Pointer_Input::Steering_Direction() {
  Engine::Vector2 d;
  if (Held_[SDL_SCANCODE_A] || Held_[SDL_SCANCODE_LEFT]) d.x -= 1;
  if (Held_[SDL_SCANCODE_D] || Held_[SDL_SCANCODE_RIGHT]) d.x += 1;
  if (Held_[SDL_SCANCODE_W] || Held_[SDL_SCANCODE_UP]) d.y += 1;
  if (Held_[SDL_SCANCODE_S] || Held_[SDL_SCANCODE_DOWN]) d.y -= 1;
  if (d.Sqr_Magnitude() > 0) return d.Normalized();
  if (!Pad_) return {};
  Engine::Vector2 stick{SDL_GameControllerGetAxis(Pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                        -SDL_GameControllerGetAxis(Pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f};
  float tilt = std::min(stick.Magnitude(), 1.0f);
  if (tilt < Stick_Dead_Zone) return {};
  return stick.Normalized() * ((tilt - Stick_Dead_Zone) / (1 - Stick_Dead_Zone));
}

void Pointer_Input::Steer(Engine::World& world) {
  if (Source_ == e_Source::Mouse || Source_ == e_Source::Touch) return;
  Engine::Vector2 direction = Steering_Direction();
  Engine::Vector2 center{Drawable_.x * 0.5f, Drawable_.y * 0.3f};
  if (direction.Sqr_Magnitude() == 0) {
    if (Source_ == e_Source::Steering) Up(world);
    return;
  }
  if (Source_ == e_Source::None) Down(world, e_Source::Steering, center);
  Move_To(world, center + direction * Steering_Reach);
}
