// The player's tool holder: gives every tool under it the activation protocol, keeps
// one tool active, shows each request in the tool choice popup, unlocks tools and
// passes the tools' action reports on to the character.
#pragma once

#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "game/tools/attack_tool.h"

class Tool_Buttons_Popup;

class Attack_Tool_Control : public Engine::Component {
 public:
  std::vector<Engine::Ref<Attack_Tool>> Attack_Tools;       // every tool below, in hierarchy order
  Engine::Callback<Action_Info> Action_Performed_Callback;  // the character's
  Attack_Tool_Kind Active_Tool = nullptr;                   // the kind activated last
  Engine::Ref<::Tool_Buttons_Popup> Tool_Buttons_Popup;     // the game screen's popup

  // Collects the tools on the active objects below.
  void On_Create() override;

  // Called once by the character when the level plays.
  void Init_Attack_Tools(Engine::Callback<Action_Info> action_performed);
  // Unlocks and activates the first tool of that kind; nothing for a kind not held.
  void Unlock_Tool(e_Attack_Tool_Type tool);

  // The protocol every tool receives.
  void Tool_Activation_Request(Attack_Tool* tool, Tool_Answer callback, Item_Kind item_required);
  void Cancel_Tool_Activation_Request(Attack_Tool* tool);
  void Tool_Activated(Attack_Tool_Kind tool_type);
  void Action_Performed(Action_Info info);

  static void Describe(Engine::Class_Builder<Attack_Tool_Control>& c);

 private:
  void Deactivate_Other_Tools(Attack_Tool_Kind tool_type);
};
