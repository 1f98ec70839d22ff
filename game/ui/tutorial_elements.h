// The two tutorial hints: the swipe hint (drag anywhere to walk), shown once per
// installation when a level becomes ready, and the hold hint, which points at a station
// popup's auto-repeat button at most three times per installation and blocks input
// briefly so that it is read. The counts live in the key-value store under their own
// keys, outside the save cycle.
//
// One instruction at a time: the swipe hint waits while a card covers the game (the
// first quest asking to be started), and shows once it has been answered.
//
// A hint counts as shown only when it is visible while a level plays. The hold hint's
// input lock gives touch back only while it is still the latest switch of input: a
// cinematic, a scripted input step or the level's end that switched input meanwhile
// keeps it.
#pragma once

#include <cstdint>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

// What the hints ask of the screen they show over (the game screen, game/shell): whether
// a card that waits for the player's tap covers the game.
class Card_Cover : public Engine::Component {
 public:
  virtual bool Card_Over_Game() const = 0;
};

class Tutorial_Elements : public Engine::Component {
 public:
  Engine::Ref<Engine::Scene_Object> Swipe_Freely;            // the swipe hint
  Engine::Ref<Engine::Scene_Object> Hold_To_Auto_Tap;        // the hold hint
  Engine::Ref<Engine::Scene_Object> Hold_To_Auto_Tap_Focus;  // the part that points at the button
  Engine::Ref<Engine::Scene_Object> Hold_To_Auto_Tap_Label;  // its words, placed clear of the popup
  int Swipe_Freely_Shown = 0;                                // 1 once shown
  int Hold_To_Auto_Tap_Shown = 0;                            // times shown, 0..3

  // Reads both counts from the store.
  void On_Create() override;

  // At every level ready: the swipe hint for 5 s, the first time only, as soon as no
  // card covers the game.
  void Show_Swipe_Freely();
  void Hide_Swipe_Freely();
  // The hold hint for 4 s at the screen point `position` of the auto-repeat button (in
  // pixels, x right and y up; z is not used), with input blocked for 3 s. Its words lie
  // clear of `popup`, the screen rectangle of the popup the button is on (above it where
  // the screen has room, else below), and of the part that points at the button.
  void Show_Hold_To_Auto_Tap(Engine::Vector3 position, Engine::Rect popup = {});
  void Hide_Hold_To_Auto_Tap();
  // Releases the pointer and switches input off for `duration` seconds.
  void Disable_Input_Temporary(int duration);

  static void Describe(Engine::Class_Builder<Tutorial_Elements>& c);

 private:
  // Activates `hint` if a level plays; false, with the hint left hidden, when it could
  // not be seen.
  bool Show_Hint(Engine::Scene_Object* hint);
  void Show_Swipe_Now();
  void Place_Hold_Label(Engine::Vector2 button, Engine::Rect clear_of);
  Engine::Routine Show_Swipe_After_Cards();
  // The delayed end of the lock taken at input switch `lock`.
  static void End_Input_Lock(uint64_t lock);
};
