// Drives the character model's animation controller (walking, attack triggers, cheer,
// intro), shows and hides named parts of the model, and passes every action report
// from the player's tools, collector and build tool to one callback.
#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "game/items/action_info.h"

namespace Engine {
class Animator;
}
class Item_Collector;
class Attack_Tool_Control;
enum class e_Attack_Tool_Type;

// The build tool as the character meets it: wired to the character's action handling
// when the level plays. The build tool itself (game/world/structure.h) sits on the floor
// of the structures it builds, above the player.
class Build_Tool_Link : public Engine::Component {
 public:
  // Stores the callback that hears each build, and readies the tool.
  virtual void Init_Build_Tool(Engine::Callback<Action_Info> structure_built_callback) = 0;
};

class Character_Control : public Engine::Component {
 public:
  // The character's whole-body animations, each a state of the same name.
  enum class e_Character_Animation { Cheer = 0, Intro = 1 };

  Engine::Callback<Action_Info> Action_Performed_Callback;  // the player's broadcast
  Engine::Ref<Engine::Animator> Character_Animator;         // the model's controller
  Engine::Ref<::Attack_Tool_Control> Attack_Tool_Control;   // the player's tool holder
  Engine::Ref<::Item_Collector> Item_Collector;             // the player's collector
  Engine::Ref<Build_Tool_Link> Build_Tool;                  // the volume that builds structures
  std::vector<std::string> Active_Skin_Elements;            // nothing reads it
  float Walk_Speed = 0;                                     // the walking speed last given to the animator; 0 standing

  // Wires the action callback, the tools, the collector and the build tool to it, and resets the
  // animation (when the level starts).
  void Init_Character(Engine::Callback<Action_Info> action_performed);
  // Unlocks the player's tool of that kind (it becomes the one in the hand).
  void Unlock_Tool(e_Attack_Tool_Type tool);
  // A 3-vector of movement × speed × 0.2: sets "Walk" and "Walk_Speed".
  void Set_Movement_Vector(Engine::Vector3 vector);
  void Reset_Animation();
  void Reset_Character() { Reset_Animation(); }
  void Play_Cheer_Animation();
  // Plays "Intro" and calls back after 5 seconds.
  void Play_Intro_Animation(Engine::Callback<> animation_completed_callback);
  void Play_Animation(e_Character_Animation anim);
  // Shows or hides the child named `element` of the animator's object.
  void Activate_Skin_Element(const std::string& element);
  void Deactivate_Skin_Element(const std::string& element);
  // Every action report: animates when it carries a trigger, then forwards it.
  void Action_Performed(Action_Info info);

  static void Describe(Engine::Class_Builder<Character_Control>& c);

 private:
  void Play_Attack_Animation(const Action_Info& info);
  void Set_Skin_Element(const std::string& element, bool shown);
};

template <>
struct Engine::Enum_Names<Character_Control::e_Character_Animation> {
  static constexpr std::string_view Names[] = {"Cheer", "Intro"};
};
