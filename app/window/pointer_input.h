// The game's one finger, from whatever the player has: the mouse (the left button held
// is the finger down), a touch screen (the latest finger down; SDL's mouse events made
// from touches are skipped so a tap counts once), and the keyboard's WASD or arrows and
// a gamepad's left stick, which steer by holding a virtual finger at the screen's lower
// middle and dragging it 100 pixels in the stick's direction, but only while no real
// finger is down. Window coordinates become drawable pixels with y up here, once.
// The keys held are those of the key events handled (SDL reports every key up when the
// window loses the focus), so a scripted key walks as a real one: the window queues it
// as SDL's own event, and the headless runner hands it here (app/input_script.h).
//
// The keys and the pad's buttons also drive the world's focus (engine/ui/ui_focus.h):
// Tab and Shift+Tab, the pad's d-pad, and the arrows while a popup or card covers the
// game (they walk otherwise) move it; Enter, Space and the pad's A hold a press on the
// focused button for as long as they are held; Esc and the pad's B go back. A press
// takes the finger from the steering, and waits while a real finger is down. Using the
// mouse or a touch hides the focus.
#pragma once

#include <SDL.h>

#include <bitset>

#include "engine/core/math.h"
#include "engine/core/world.h"

class Pointer_Input {
 public:
  Pointer_Input() = default;
  ~Pointer_Input();
  Pointer_Input(const Pointer_Input&) = delete;
  Pointer_Input& operator=(const Pointer_Input&) = delete;

  // The window's size in screen coordinates and its drawable size in pixels.
  void Set_Sizes(Engine::Vector2 window, Engine::Vector2 drawable);
  // Turns one event into pointer events queued on `world`.
  void Handle(const SDL_Event& event, Engine::World& world);
  // Steers with the keys and the stick, once a frame, after the events.
  void Steer(Engine::World& world);

 private:
  enum class e_Source { None, Mouse, Touch, Steering, Focus };

  Engine::Vector2 From_Window(float x, float y) const;
  void Down(Engine::World& world, e_Source source, Engine::Vector2 at);
  void Move_To(Engine::World& world, Engine::Vector2 at);
  void Up(Engine::World& world);
  // Ends whatever holds the finger: a real finger, the steering or a press of the focus.
  void Let_Go(Engine::World& world);
  void Take_From_Focus(Engine::World& world);
  Engine::Vector2 Steering_Direction(Engine::World& world);
  // A real finger, the mouse or a touch, is down.
  bool Finger_Down() const { return Source_ == e_Source::Mouse || Source_ == e_Source::Touch; }
  void Key(Engine::World& world, const SDL_KeyboardEvent& key);
  void Pad_Button(Engine::World& world, Uint8 button, bool down);
  void Press_Focus(Engine::World& world, bool down);
  void Focus_Back(Engine::World& world);

  Engine::Vector2 Window_{1, 1};
  Engine::Vector2 Drawable_{1, 1};
  e_Source Source_ = e_Source::None;
  SDL_FingerID Finger_ = 0;
  Engine::Vector2 Position_;  // where the finger is now, pixels
  SDL_GameController* Pad_ = nullptr;
  std::bitset<SDL_NUM_SCANCODES> Held_;  // the keys down, by scancode
};
