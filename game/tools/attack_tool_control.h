// The player's tool holder: gives every tool under it the activation protocol, keeps
// one tool active, raises each request for the tool choice popup (Tool_Request_Events),
// unlocks tools and passes the tools' action reports on to the character.
#pragma once

#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "game/tools/attack_tool.h"

// What the tool holder tells the world (World_Channel<Tool_Request_Events>); the tool
// choice popup listens and shows the requests.
struct Tool_Request_Events {
  // A tool asks to be chosen (or to be upgraded); the answer goes back to it.
  Engine::Listener_List<Attack_Tool*, Tool_Answer, Item_Kind> Asked;
  Engine::Listener_List<Attack_Tool*> Withdrawn;  // the tool's request no longer stands
};

class Attack_Tool_Control : public Engine::Component {
 public:
  std::vector<Engine::Ref<Attack_Tool>> Attack_Tools;       // every tool below, in hierarchy order
  Engine::Callback<Action_Info> Action_Performed_Callback;  // the character's
  Attack_Tool_Kind Active_Tool = nullptr;                   // the kind activated last

  // Collects the tools on the active objects below.
  void On_Create() override;

  // Called once by the character when the level plays.
  void Init_Attack_Tools(Engine::Callback<Action_Info> action_performed);
  // Unlocks and activates the first tool of that kind; nothing for a kind not held.
  void Unlock_Tool(e_Attack_Tool_Type tool);

  // The protocol every tool receives; requests and withdrawals are raised as
  // Tool_Request_Events.
  void Tool_Activation_Request(Attack_Tool* tool, Tool_Answer callback, Item_Kind item_required);
  void Cancel_Tool_Activation_Request(Attack_Tool* tool);
  void Tool_Activated(Attack_Tool_Kind tool_type);
  void Action_Performed(Action_Info info);

  static void Describe(Engine::Class_Builder<Attack_Tool_Control>& c);

 private:
  void Deactivate_Other_Tools(Attack_Tool_Kind tool_type);
};
