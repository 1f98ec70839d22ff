/*
 * Runs the subsystem folders' registration functions in two passes, action kinds and then
 * component classes, with no logic of its own.
 */
#include "game/game_classes.h"

#include "game/crafting/crafting_classes.h"
#include "game/entities/entities_classes.h"
#include "game/items/items_classes.h"
#include "game/player/player_classes.h"
#include "game/quests/game_action_kinds.h"
#include "game/quests/quests_classes.h"
#include "game/save/save_classes.h"
#include "game/services/services_classes.h"
#include "game/shell/shell_classes.h"
#include "game/tools/tools_classes.h"
#include "game/ui/ui_classes.h"
#include "game/util/util_classes.h"
#include "game/world/world_classes.h"

void Register_Game_Classes(Engine::Class_Registry& registry) {
  // First, as the action fields they add must be there before anything reads an action.
  Game_Action_Kinds& kinds = Game_Action_Kinds::Game();
  // These calls write to the object Game_Action_Kinds::Game() returns, not to `registry`, so
  // calling this function for another registry runs them again without the caller passing any
  // kinds.
  Register_Quests_Action_Kinds(kinds);
  Register_Crafting_Action_Kinds(kinds);
  Register_World_Action_Kinds(kinds);
  Register_Shell_Action_Kinds(kinds);

  // Each folder has one call here, so a new folder's classes reach `registry` through this
  // function only once its own call is added.
  Register_Shell_Classes(registry);
  Register_Save_Classes(registry);
  Register_Player_Classes(registry);
  Register_Services_Classes(registry);
  Register_Items_Classes(registry);
  Register_Entities_Classes(registry);
  Register_Tools_Classes(registry);
  Register_Crafting_Classes(registry);
  Register_Ui_Classes(registry);
  Register_Util_Classes(registry);
  Register_World_Classes(registry);
  Register_Quests_Classes(registry);
}
