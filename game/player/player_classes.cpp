/*
 * Ties each player component to a string spelled like its C++ type. A new component needs its
 * header included above and its own Add line in Register_Player_Classes; the registry belongs to
 * the caller, and nothing is kept here between calls.
 */
#include "game/player/player_classes.h"

#include "engine/core/class_registry.h"
#include "game/player/camera_control.h"
#include "game/player/character_control.h"
#include "game/player/foot_steps.h"
#include "game/player/input_control.h"
#include "game/player/joystick_control.h"
#include "game/player/movement_control.h"
#include "game/player/player_control.h"
#include "game/player/screen_touch.h"

void Register_Player_Classes(Engine::Class_Registry& registry) {
  registry.Add<Screen_Touch>("Screen_Touch");
  registry.Add<Input_Control>("Input_Control");
  registry.Add<Joystick_Control>("Joystick_Control");
  registry.Add<Player_Control>("Player_Control");
  registry.Add<Movement_Control>("Movement_Control");
  registry.Add<Character_Control>("Character_Control");
  registry.Add<Foot_Steps>("Foot_Steps");
  registry.Add<Camera_Control>("Camera_Control");
  registry.Add<Game_Camera_Control>("Game_Camera_Control");
}
