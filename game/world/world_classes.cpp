/*
 * Connects the world's classes to the class registry and to the game action system. One function
 * fills the table of operations through which quests handle structures, then registers each class
 * under a name. The other pairs action types with a function that performs them and one that
 * checks them. The performing functions resolve the action's reference and do nothing when it is
 * empty, while the check functions report an empty one.
 */
#include "game/world/world_classes.h"

#include "engine/core/class_registry.h"
#include "game/quests/game_action_kinds.h"
#include "game/world/action_triggers.h"
#include "game/world/area_camera.h"
#include "game/world/boxes.h"
#include "game/world/merchant.h"
#include "game/world/structure.h"
#include "game/world/talk_bubble_trigger.h"
#include "game/world/trigger_item.h"

// The table's entries are small functions without captures, so quest code can work on a structure
// through them alone. Requirements returns a reference into the structure, valid only while that
// structure lives.
void Register_World_Classes(Engine::Class_Registry& r) {
  // What the quests, below the world, ask of a structure.
  Structure_Link::Game() = {
      .Read = Engine::Ref_Codec<Structure>::Read,
      .Write = Engine::Ref_Codec<Structure>::Write,
      .Built = [](const Structure& s) { return s.Built(); },
      .Requirements = [](const Structure& s) -> const std::vector<Collect_Set>& { return s.Requirements; },
      .Leave_Building_To_Quest = [](Structure& s) { s.Auto_Build = false; },
      .Build = [](Structure& s) { s.Build(); },
  };
  r.Add<Structure>("Structure");
  r.Add<Build_Tool>("Build_Tool");
  r.Add<Merchant>("Merchant");
  r.Add<Item_Box>("Item_Box");
  r.Add<Powerup_Box>("Powerup_Box");
  r.Add<Talk_Bubble_Trigger>("Talk_Bubble_Trigger");
  r.Add<Game_Action_Trigger>("Game_Action_Trigger");
  r.Add<Event_Action_Trigger>("Event_Action_Trigger");
  r.Add<Physics_Action_Trigger>("Physics_Action_Trigger");
  r.Add<Cinematic>("Cinematic");
  r.Add<Cinematic_End_Trigger>("Cinematic_End_Trigger");
  r.Add<Area_Camera>("Area_Camera");
  r.Add<Trigger_Item>("Trigger_Item");
}

namespace {

using Type = e_Game_Action_Type;

void Activate_Structure(const Game_Action& action) {
  if (Structure* structure = action.Structure.Get()) structure->Activate();
}

// Goes through the same Build as a touch, so the structure must be active and the player must hold
// the items.
void Build_Structure(const Game_Action& action) {
  if (Structure* structure = action.Structure.Get()) structure->Build();
}

// A missing structure is reported as an error, while a missing merchant or cinematic is only a
// warning.
void Check_Structure(const Game_Action& action, Game_Action_Check& check) {
  if (!action.Structure) check.Error("Action Structure is null!");
}

// Serves two action types: Enable_Merchant passes true, and Disable_Merchant, the other type
// registered with it, passes false.
void Switch_Merchant(const Game_Action& action) {
  if (Merchant* merchant = action.Merchant.Get()) merchant->Set_Enabled(action.Action_Type == Type::Enable_Merchant);
}

void Check_Merchant(const Game_Action& action, Game_Action_Check& check) {
  if (!action.Merchant) check.Warning("Merchant is null!");
}

void Play_Cinematic(const Game_Action& action) {
  if (Cinematic* cinematic = action.Cinematic.Get()) cinematic->Play_Cinematic();
}

void Check_Cinematic(const Game_Action& action, Game_Action_Check& check) {
  if (!action.Cinematic) check.Warning("Cinematic is null!");
}

}  // namespace

void Register_World_Action_Kinds(Game_Action_Kinds& kinds) {
  kinds.Field("Merchant", &Game_Action::Merchant);
  kinds.Field("Cinematic", &Game_Action::Cinematic);
  kinds.Add({Type::Activate_Structure}, {.Perform = Activate_Structure, .Check = Check_Structure});
  kinds.Add({Type::Build_Structure}, {.Perform = Build_Structure, .Check = Check_Structure});
  kinds.Add({Type::Enable_Merchant, Type::Disable_Merchant}, {.Perform = Switch_Merchant, .Check = Check_Merchant});
  kinds.Add({Type::Play_Cinematic}, {.Perform = Play_Cinematic, .Check = Check_Cinematic});
}
