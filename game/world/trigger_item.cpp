/*
 * Runs a list of game actions when the item is collected, and has those actions checked on
 * creation.
 */
#include "game/world/trigger_item.h"

#include "engine/core/scene_object.h"

namespace {
constexpr Item_Kind_Info Trigger_Item_Kind{"Trigger_Item"};
}  // namespace

Item_Kind Trigger_Item::Kind() const { return &Trigger_Item_Kind; }

void Trigger_Item::Check_Authoring(Engine::Read_Context& context) const {
  Check_Actions(Collected_Actions, context, Object().Name());
}

void Trigger_Item::On_Create() {
  Log_Authoring(*this, World().Log());
  Item::On_Create();
  Dont_Pull = true;
}

void Trigger_Item::Collected() {
  // The actions run before the base class finishes the collecting.
  Run_Actions(Collected_Actions);
  Item::Collected();
}
