/*
 * Registers the shell's component classes by name and the handlers of two game action kinds. A
 * handler looks up the found-item popup when its action is performed, going through the UI control
 * and its game screen, so registration itself needs no live screen.
 */
#include "game/shell/shell_classes.h"

#include "engine/core/class_registry.h"
#include "game/player/player_control.h"
#include "game/quests/game_action_kinds.h"
#include "game/services/kelvar.h"
#include "game/shell/game_control.h"
#include "game/shell/level_control.h"
#include "game/shell/level_section.h"
#include "game/shell/main_game_control.h"
#include "game/shell/screens.h"
#include "game/shell/section.h"
#include "game/shell/small_components.h"
#include "game/tools/attack_tool.h"
#include "game/ui/found_item_popup.h"

// The registered name is given as a separate string, so renaming a class alone leaves its name in
// the registry as it was.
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

namespace {

::Found_Item_Popup* Found_Item_Popup_Of_Game_Screen() {
  ::UI_Control* ui = Kelvar::UI_Control.Get();
  ::Game_Screen* screen = ui ? ui->Game_Screen.Get() : nullptr;
  // Null when the UI control, the game screen or the popup is missing; the callers then show
  // nothing.
  return screen ? screen->Found_Item_Popup.Get() : nullptr;
}

// Shows the popup even when the text is empty, unlike Unlock_Tool, where an empty text means no
// popup.
void Show_Found_Item(const Game_Action& action) {
  if (::Found_Item_Popup* popup = Found_Item_Popup_Of_Game_Screen())
    popup->Show(nullptr, action.Item_Image, action.Found_Item_Text);
}

// The character unlocks the tool; with a text, the popup shows the tool's picture.
void Unlock_Tool(const Game_Action& action) {
  // The unlock doesn't depend on the popup: it goes through even if the text is empty or there is
  // no game screen.
  if (::Player_Control* player = Kelvar::Player_Control.Get()) player->Unlock_Tool(action.Tool);
  if (!action.Unlock_Tool_Text.empty())
    if (::Found_Item_Popup* popup = Found_Item_Popup_Of_Game_Screen())
      popup->Show(nullptr, Attack_Tool::Get_Attack_Tool_Image(action.Tool), action.Unlock_Tool_Text);
}

// An empty text is only a warning, since the tool still unlocks and just goes unannounced.
void Check_Unlock_Text(const Game_Action& action, Game_Action_Check& check) {
  if (action.Unlock_Tool_Text.empty()) check.Warning("Action Unlock_Tool_Text is empty!");
}

}  // namespace

void Register_Shell_Action_Kinds(Game_Action_Kinds& kinds) {
  kinds.Add({e_Game_Action_Type::Found_Item_Popup}, {.Perform = Show_Found_Item});
  kinds.Add({e_Game_Action_Type::Unlock_Tool}, {.Perform = Unlock_Tool, .Check = Check_Unlock_Text});
}
