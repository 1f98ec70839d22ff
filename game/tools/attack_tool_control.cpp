/*
 * Relays between the player's tools and the rest of the game. Creation gathers the tools, and
 * initialisation hands each one four callbacks bound to this holder. Through these, requests and
 * withdrawals go out on the world channel, an activation switches off tools of other kinds, and
 * action reports go on to the character. Gathering has to come first, since initialisation wires
 * just the tools already in the list.
 */
#include "game/tools/attack_tool_control.h"

#include "engine/core/scene_object.h"
#include "game/util/world_channel.h"

void Attack_Tool_Control::Describe(Engine::Class_Builder<Attack_Tool_Control>&) {}

void Attack_Tool_Control::On_Create() {
  std::vector<Attack_Tool*> tools;
  Object().Get_Components_In_Children(tools);
  Attack_Tools.assign(tools.begin(), tools.end());
}

void Attack_Tool_Control::Init_Attack_Tools(Engine::Callback<Action_Info> action_performed) {
  // Stored before any tool is wired, so a report made during initialisation already reaches the
  // character.
  Action_Performed_Callback = std::move(action_performed);
  for (const Engine::Ref<Attack_Tool>& r : Attack_Tools)
    if (Attack_Tool* tool = r.Get())
      tool->Init_Tool(Engine::Bind<&Attack_Tool_Control::Tool_Activation_Request>(this),
                      Engine::Bind<&Attack_Tool_Control::Cancel_Tool_Activation_Request>(this),
                      Engine::Bind<&Attack_Tool_Control::Tool_Activated>(this),
                      Engine::Bind<&Attack_Tool_Control::Action_Performed>(this));
}

void Attack_Tool_Control::Unlock_Tool(e_Attack_Tool_Type tool) {
  Attack_Tool_Kind kind = Attack_Tool::Get_Attack_Tool_Type(tool);
  if (!kind) return;
  for (const Engine::Ref<Attack_Tool>& r : Attack_Tools)
    if (Attack_Tool* t = r.Get(); t && t->Tool_Kind() == kind) {
      t->Unlock_Tool();
      return;
    }
}

void Attack_Tool_Control::Tool_Activation_Request(Attack_Tool* tool, Tool_Answer callback, Item_Kind item_required) {
  Engine::Invoke_Listeners(World_Channel<Tool_Request_Events>(World()).Asked, tool, callback, item_required);
}

void Attack_Tool_Control::Cancel_Tool_Activation_Request(Attack_Tool* tool) {
  Engine::Invoke_Listeners(World_Channel<Tool_Request_Events>(World()).Withdrawn, tool);
}

void Attack_Tool_Control::Tool_Activated(Attack_Tool_Kind tool_type) {
  Active_Tool = tool_type;
  Deactivate_Other_Tools(tool_type);
}

// Compares kinds, not tools: the tool that has just activated is spared, and so is any other of
// its kind.
void Attack_Tool_Control::Deactivate_Other_Tools(Attack_Tool_Kind tool_type) {
  for (const Engine::Ref<Attack_Tool>& r : Attack_Tools)
    if (Attack_Tool* t = r.Get(); t && t->Tool_Kind() != tool_type) t->Deactivate_Tool();
}

void Attack_Tool_Control::Action_Performed(Action_Info info) {
  if (Action_Performed_Callback) Action_Performed_Callback(info);
}
