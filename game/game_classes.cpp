#include "game/game_classes.h"

#include "engine/core/class_registry.h"
#include "game/entities/entities_classes.h"
#include "game/items/items_classes.h"
#include "game/player/camera_control.h"
#include "game/player/character_control.h"
#include "game/player/foot_steps.h"
#include "game/player/input_control.h"
#include "game/player/joystick_control.h"
#include "game/player/movement_control.h"
#include "game/player/player_control.h"
#include "game/player/screen_touch.h"
#include "game/save/save_active_state.h"
#include "game/services/services_classes.h"
#include "game/shell/game_control.h"
#include "game/shell/game_elements.h"
#include "game/shell/level_control.h"
#include "game/shell/level_section.h"
#include "game/shell/main_game_control.h"
#include "game/shell/screens.h"
#include "game/shell/section.h"
#include "game/shell/settings.h"
#include "game/shell/small_components.h"
#include "game/ui/ui_classes.h"
#include "game/util/util_classes.h"

namespace {
void Register_Shell_Classes(Engine::Class_Registry& r) {
  r.Add<Main_Game_Control>("Main_Game_Control");
  r.Add<Settings>("Settings");
  r.Add<Game_Elements>("Game_Elements");
  r.Add<Level_Control>("Level_Control");
  r.Add<Game_Control>("Game_Control");
  r.Add<Section_Control>("Section_Control");
  r.Add<Loader_Section>("Loader_Section");
  r.Add<Home_Section>("Home_Section");
  r.Add<Game_Section>("Game_Section");
  r.Add<Level_Complete_Section>("Level_Complete_Section");
  r.Add<Level_Failed_Section>("Level_Failed_Section");
  r.Add<UI_Control>("UI_Control");
  r.Add<Loading_Screen>("Loading_Screen");
  r.Add<Game_Screen>("Game_Screen");
  r.Add<Home_Screen>("Home_Screen");
  r.Add<Level_Completed_Screen>("Level_Completed_Screen");
  r.Add<Level_Failed_Screen>("Level_Failed_Screen");
  r.Add<Confetti_Control>("Confetti_Control");
  r.Add<Tap_Button>("Tap_Button");
  r.Add<Settings_Button>("Settings_Button");
  r.Add<Drop_Small_Items>("Drop_Small_Items");
}

void Register_Save_Classes(Engine::Class_Registry& r) { r.Add<Save_Active_State>("Save_Active_State"); }

void Register_Player_Classes(Engine::Class_Registry& r) {
  r.Add<Screen_Touch>("Screen_Touch");
  r.Add<Input_Control>("Input_Control");
  r.Add<Joystick_Control>("Joystick_Control");
  r.Add<Player_Control>("Player_Control");
  r.Add<Movement_Control>("Movement_Control");
  r.Add<Character_Control>("Character_Control");
  r.Add<Foot_Steps>("Foot_Steps");
  r.Add<Camera_Control>("Camera_Control");
  r.Add<Game_Camera_Control>("Game_Camera_Control");
}
}  // namespace

void Register_Game_Classes(Engine::Class_Registry& registry) {
  Register_Shell_Classes(registry);
  Register_Save_Classes(registry);
  Register_Player_Classes(registry);
  Register_Services_Classes(registry);
  Register_Items_Classes(registry);
  Register_Entities_Classes(registry);
  Register_UI_Classes(registry);
  Register_Util_Classes(registry);
}
