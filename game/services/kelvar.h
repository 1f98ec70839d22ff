// The service registry: one weak reference to each long-lived singleton component.
//
// The entry component fills it in its creation hook, which runs before any other
// (Main_Game_Control, game/shell); the game control sets Player_Control, and
// Level_Control follows the linked level scene. Components read it from their creation
// hooks on. Entries read empty once their component is destroyed (a test's world, for
// example).
//
// It sits on the ground floor of game/ and names its components by forward declaration
// only: a reader includes the header of the component it uses, which must be on its own
// floor or below (game/CMakeLists.txt).
#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Engine {
class Component;
}
class UI_Control;
class Input_Control;
class Section_Control;
class Game_Control;
class Game_Cycle;
class Level_Control;
class Player_Control;
class Camera_Control;
class Audio_Control;
class Analytics_Control;
class Monetization_Control;
class Settings;
class Game_Elements;
class Quest_Control;
class Craft_Station_Control;

class Kelvar {
 public:
  Kelvar() = delete;

  // The entry component (game/shell/main_game_control.h). It stays active for the whole
  // run, so the waits that must go on while their requester is inactive run on it
  // (Start_Lasting_Routine); nothing else is asked of it.
  static inline Engine::Ref<Engine::Component> Main_Game_Control;
  static inline Engine::Ref<::UI_Control> UI_Control;
  static inline Engine::Ref<::Input_Control> Input_Control;
  static inline Engine::Ref<::Section_Control> Section_Control;
  static inline Engine::Ref<::Game_Control> Game_Control;
  static inline Engine::Ref<::Game_Cycle> Game_Cycle;        // the same, as the floors below the shell see it
  static inline Engine::Ref<::Level_Control> Level_Control;  // of the linked level scene
  static inline Engine::Ref<::Player_Control> Player_Control;
  static inline Engine::Ref<::Camera_Control> Camera_Control;
  static inline Engine::Ref<::Audio_Control> Audio_Control;
  static inline Engine::Ref<::Analytics_Control> Analytics_Control;
  static inline Engine::Ref<::Monetization_Control> Monetization_Control;
  static inline Engine::Ref<::Settings> Settings;
  static inline Engine::Ref<::Game_Elements> Game_Elements;
  static inline Engine::Ref<::Quest_Control> Quest_Control;
  static inline Engine::Ref<::Craft_Station_Control> Craft_Station_Control;

  // Starts `routine` on the entry component; nothing starts without one. The routine
  // must guard what it calls (Kelvar_Utils::Call_After calls through a callback, which
  // does nothing once its receiver is gone).
  static void Start_Lasting_Routine(Engine::Routine routine);
};
