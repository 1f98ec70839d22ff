// The keyboard's and the gamepad's way to the buttons, without a pointer: a focus that
// moves between the controls that can take a tap now and presses the focused one as a
// tap would. The window drives it from the keys and the pad and draws it; the headless
// game has the same model, undrawn.
//
// Targets: the elements whose object has a live Tap_Control (pointer_handlers.h) that
// takes taps, and that a tap at the middle of their screen rectangle would reach (the
// pointer dispatch's hit test lands on them or on what they hold). Hidden and disabled
// controls are left out, and so are those under a card or a popup's cover: a card over
// the game takes the focus to itself.
// Reading order: top to bottom, then left to right. A target whose middle lies within
// the height of the first target of a row joins that row; rows go by their tops, and
// each row from the left.
// Moving: Next and Previous go round the reading order. A direction goes to the nearest
// target whose middle lies that way (its distance, plus once more the part of it across
// the direction) and stays put when none does.
// Pressing: Press queues a pointer down at the middle of the focused target and Release
// the up at the same point, so the target gets a tap: its punch, its click and the click
// sound, and the repeats of an auto-repeat button for as long as the press is held.
// Back: a tap on the top-most back button (Button::Back_Button) among the targets: a
// popup's close or, on the game screen, the settings; nothing when none can take a tap.
// Shown: the focus is drawn once a key asks for it and hides when the pointer is used;
// the move or press that shows it again does nothing else.
// The focus keeps the target that a move chose. While that one cannot take a tap, the
// focus is on the first target in reading order, and it comes back when it can again
// (a card that closes hands the focus back to the game).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class World;
class Scene_Object;

enum class e_Focus_Move { Next, Previous, Up, Down, Left, Right };

// A control that can take the focus now.
struct Focus_Target {
  Scene_Object* Object = nullptr;
  Rect Screen_Rect;   // pixels
  int Order = 0;      // the sort order of its canvas
  bool Back = false;  // a back button
};

class Ui_Focus {
 public:
  explicit Ui_Focus(World& world) : World_(world) {}
  // The focus of a world that hosts one (an Engine::Runtime does).
  static Ui_Focus& Of(World& world);

  // The controls that can take the focus now, in reading order.
  std::vector<Focus_Target> Targets() const;
  // The focused control, or null when none can take a tap.
  Scene_Object* Focused() const;
  // Where the focused control lies while the focus is shown; nothing otherwise.
  std::optional<Rect> Shown_Rect() const;
  bool Shown() const { return Shown_; }

  // Moves the focus (or only shows it, when hidden).
  void Move(e_Focus_Move move);
  // Puts a pointer down on the focused control (or only shows the focus, when hidden);
  // whether a press went down.
  bool Press();
  // Lets the held press go up, where it went down.
  void Release();
  bool Pressing() const { return Pressing_; }
  // Taps the back button (see above) and shows the focus; nothing while a press is held.
  void Back();
  // The pointer was used: the focus hides. A press held by the focus is forgotten: the
  // pointer's own down has ended it.
  void Hide();

  // Whether a popup or card covers the game: the top-most element that catches the
  // pointer over the whole screen takes no pointer event itself (a card's backdrop, a
  // popup's cover, an end screen), so a tap beside its buttons reaches nobody. The
  // arrow keys move the focus then, instead of walking.
  bool Game_Covered() const;

 private:
  // Shows the focus; whether it was shown already.
  bool Reveal();
  // Where the focus is among `targets` (not empty).
  size_t Index_Of_Focus(const std::vector<Focus_Target>& targets) const;
  void Tap_Down(Vector2 at);

  World& World_;
  Ref<Scene_Object> Kept_;  // the target a move chose
  bool Shown_ = false;
  bool Pressing_ = false;
  Vector2 Press_Point_;  // where the held press went down
};

}  // namespace Engine
