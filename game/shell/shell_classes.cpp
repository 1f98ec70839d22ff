#include "game/shell/shell_classes.h"

#include "engine/core/class_registry.h"
#include "game/shell/game_control.h"
#include "game/shell/level_control.h"
#include "game/shell/level_section.h"
#include "game/shell/main_game_control.h"
#include "game/shell/screens.h"
#include "game/shell/section.h"
#include "game/shell/small_components.h"

void Register_Shell_Classes(Engine::Class_Registry& registry) {
  registry.Add<Main_Game_Control>("Main_Game_Control");
  registry.Add<Level_Control>("Level_Control");
  registry.Add<Level_Complete_Trigger>("Level_Complete_Trigger");
  registry.Add<Game_Control>("Game_Control");
  registry.Add<Section_Control>("Section_Control");
  registry.Add<Loader_Section>("Loader_Section");
  registry.Add<Home_Section>("Home_Section");
  registry.Add<Game_Section>("Game_Section");
  registry.Add<Level_Complete_Section>("Level_Complete_Section");
  registry.Add<Level_Failed_Section>("Level_Failed_Section");
  registry.Add<UI_Control>("UI_Control");
  registry.Add<Loading_Screen>("Loading_Screen");
  registry.Add<Game_Screen>("Game_Screen");
  registry.Add<Home_Screen>("Home_Screen");
  registry.Add<Level_Completed_Screen>("Level_Completed_Screen");
  registry.Add<Level_Failed_Screen>("Level_Failed_Screen");
  registry.Add<Confetti_Control>("Confetti_Control");
  registry.Add<Tap_Button>("Tap_Button");
  registry.Add<Settings_Button>("Settings_Button");
  registry.Add<Drop_Small_Items>("Drop_Small_Items");
}
