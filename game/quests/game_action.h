// One authored, scripted step of the level: show or hide an object, drive a structure,
// a quest, a station or a merchant, unlock a tool, open a popup, play an animation,
// switch a component, the camera or touch input. Quests, stations, cinematics, action
// triggers and trigger items hold ordered lists of them and run a whole list when their
// own event happens: run a list with Run_Actions, save its flags with Save_Action_Flags
// in the owner's Describe, and report what the lists lack with Check_Actions from the
// owner's Check_Authoring (authoring_check.h).
//
// What each kind does, and what it needs, is registered by the subsystem of its target
// (game_action_kinds.h), and so are the fields naming targets above the quests
// (Craft_Station, Merchant, Cinematic; a structure is read through Structure_Link).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/fields.h"
#include "engine/core/named_enum.h"
#include "engine/core/ref.h"
#include "game/player/character_control.h"
#include "game/quests/structure_link.h"
#include "game/tools/attack_tool.h"

namespace Engine {
class Animator;
class Camera;
class Component;
class Read_Context;
class Scene_Object;
}  // namespace Engine
class Structure;
class Quest;
class Craft_Station;
class Merchant;
class Cinematic;

ENGINE_NAMED_ENUM(e_Game_Action_Type, Game_Action_Type_Count, Show_Object = 0, Hide_Object = 1, Activate_Structure = 2,
                  Build_Structure = 3, Enable_Quest = 4, Disable_Quest = 5, Start_Quest = 6, Pause_Quest = 7,
                  Complete_Quest = 8, Unlock_Tool = 9, Found_Item_Popup = 10, Player_Animation = 11,
                  Trigger_Animator = 12, Enable_Component = 13, Disable_Component = 14, Enable_Craft_Station = 15,
                  Disable_Craft_Station = 16, Enable_Merchant = 17, Disable_Merchant = 18, Set_Camera = 19,
                  Play_Cinematic = 20, Enable_Input = 21, Disable_Input = 22);

struct Game_Action {
  e_Game_Action_Type Action_Type = e_Game_Action_Type::Show_Object;
  bool Trigger_Once = false;  // run at most once
  float Trigger_Delay = 0;    // seconds between the request and the run, when above 0
  bool Triggered = false;     // the action has run; never authored
  Engine::Ref<Engine::Scene_Object> Show_Object;
  Engine::Ref<::Structure> Structure;
  Engine::Ref<::Quest> Quest;
  e_Attack_Tool_Type Tool = e_Attack_Tool_Type::None;
  std::string Unlock_Tool_Text;  // empty: the tool is unlocked without a popup
  std::string Item_Image;        // picture name for Found_Item_Popup
  std::string Found_Item_Text;   // rich text for Found_Item_Popup
  Character_Control::e_Character_Animation Player_Animation = Character_Control::e_Character_Animation::Cheer;
  Engine::Ref<Engine::Animator> Animation_Controller;
  std::string Trigger_Name;  // a trigger parameter, or else a state to play
  Engine::Ref<Engine::Component> Component;
  Engine::Ref<::Craft_Station> Craft_Station;
  Engine::Ref<::Merchant> Merchant;
  Engine::Ref<Engine::Camera> Camera;  // unset: back to the game camera
  float Camera_Transition = 0;         // seconds
  Engine::Ref<::Cinematic> Cinematic;

  Game_Action() = default;
  Game_Action(e_Game_Action_Type type) : Action_Type(type) {}
  // A copy is a new record: delayed runs asked of the original stay with the original.
  Game_Action(const Game_Action& other);
  Game_Action& operator=(const Game_Action& other);

  // Runs now, or Trigger_Delay seconds later from a routine of the entry component. The
  // once-test is made when the run happens. A delayed run of a record that no longer
  // exists (its owner was destroyed) does nothing.
  void Handle_Action();
  // Records in `context` what the kind needs and lacks ("Game_Action (<parent_name>):
  // ..."), or that no kind is registered for it; changes nothing.
  void Check_Fields(Engine::Read_Context& context, const std::string& parent_name) const;

  // The fields of every kind: the quests' own, then those the subsystems registered.
  static void Describe(Engine::Record_Builder<Game_Action>& r);

 private:
  void Run();
  void Perform();

  // Watched by delayed runs; each record has its own.
  std::shared_ptr<char> Life_ = std::make_shared<char>();
};

// The lists' operations that every owner shares.
void Check_Actions(const std::vector<Game_Action>& actions, Engine::Read_Context& context,
                   const std::string& parent_name);
void Run_Actions(std::vector<Game_Action>& actions);
// The one saved piece of each action, its run-once flag, as its owner's record holds
// it: [{"Triggered":true}, ...], in list order.
Engine::Json Action_Flags(const std::vector<Game_Action>& actions);
// Sets the flags by position, up to the shorter of the two lists; returns the problem
// of a list that does not read (and then changes nothing), else empty. An owner that
// adds actions of its own appends them after the authored ones, so the authored actions
// keep the positions they were saved at whether the restore comes before or after the
// additions (a quest's creation hook can run after its restore).
std::string Restore_Action_Flags(std::vector<Game_Action>& actions, const Engine::Json& flags);

// Saves the run-once flags of the owner's list `actions` as the part `key` of its
// record; a record without the key leaves them as they are.
template <class T>
void Save_Action_Flags(Engine::Class_Builder<T>& c, const char* key, std::vector<Game_Action> T::*actions) {
  c.Saved_Part(
      key, [actions](T& owner) { return Action_Flags(owner.*actions); },
      [key, actions](T& owner, const Engine::Json& flags, Engine::Read_Context& context) {
        if (std::string why = Restore_Action_Flags(owner.*actions, flags); !why.empty())
          context.Error("\"" + std::string(key) + "\" could not be read: " + why);
      });
}
