// A quest: a component on a quest giver, which carries a trigger volume and may carry a
// "Quest_Sign". It asks for requirements (items held, a structure built, an animal
// killed, a plant watered, another quest completed), moves through five states, and
// runs its action lists when it is enabled, started and completed. The registry
// (Quest_Control) keeps the current quest and tells everybody about state changes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/fields.h"
#include "game/items/action_info.h"
#include "game/items/collect_set.h"
#include "game/quests/authoring_check.h"
#include "game/quests/game_action.h"
#include "game/quests/structure_link.h"
#include "game/save/saveable.h"

class Entity;
class Waterable_Entity;
struct Quest_Action_Info;
class Quest;

// What quests tell the world (World_Channel<Quest_Events>); the quest bar and the quest
// popup listen and show them.
struct Quest_Events {
  Engine::Listener_List<Quest&> Bar_Shown;   // a quest is started: the bar follows it
  Engine::Listener_List<Quest*> Bar_Hidden;  // a quest is no longer started
  // The player walked into a quest's volume: the popup shows it, with the answers to
  // its start and complete buttons.
  Engine::Listener_List<Engine::Callback<>, Engine::Callback<>, Quest&> Popup_Asked;
  // The popup closes if it shows this quest (null: whatever it shows).
  Engine::Listener_List<Quest*> Popup_Closed;
};

class Quest : public Saveable, public Authoring_Check {
 public:
  enum class e_Quest_State { Disabled = 0, Enabled = 1, Started = 2, Paused = 3, Completed = 4 };

  struct Requirement {
    e_Action_Perform_Type Type = e_Action_Perform_Type::Collect;
    Collect_Set Item;
    Engine::Ref<::Structure> Structure;
    Engine::Ref<::Entity> Entity;
    Engine::Ref<::Waterable_Entity> Waterable_Entity;
    Engine::Ref<::Quest> Quest;
    // The entity's picture, kept when the entity is destroyed after its death.
    std::string Entity_Icon;
    // The plant was seen back to life while the quest counted it: a grown plant that is
    // harvested again still counts. Neither authored nor saved.
    bool Watered = false;

    static void Describe(Engine::Record_Builder<Requirement>& r);
  };

  e_Quest_State State = e_Quest_State::Disabled;
  bool Silent = false;         // no registry notices for enable/start/resume/complete, no bar
  bool No_UI = false;          // no popup; switches the three automatic flags on
  bool Auto_Start = false;     // start as soon as enabled
  bool Auto_Resume = false;    // a paused quest listens and resumes once the requirements are met
  bool Auto_Complete = false;  // complete once started with the requirements met
  bool Arrow_When_Paused = false;
  std::string Quest_Text;  // with the game's colour tags
  std::string Icon;        // shown where another quest requires this one
  bool Custom_SFX = false;
  std::vector<std::string> Collect_Complete_SFX;
  std::vector<std::string> Quest_Complete_SFX;
  bool Collect_Done = false;  // the requirement sounds have been played; saved
  bool Cheer_Animation = true;
  bool Use_Linked_Structure = false;  // the quest is the build order of Linked_Structure
  Engine::Ref<::Structure> Linked_Structure;
  std::vector<Requirement> Requirements;
  bool Hide_Icons = false;
  bool Spend_Items_On_Complete = false;
  std::vector<Game_Action> Enable_Actions;
  std::vector<Game_Action> Start_Actions;
  std::vector<Game_Action> Complete_Actions;

  void On_Create() override;
  // The authored state (Disabled or Enabled only), the requirements' targets and the
  // action lists, as they stand after the creation hook.
  void Check_Authoring(Engine::Read_Context& context) const override;
  void On_Destroy() override;
  void On_Trigger_Enter(Engine::Collider& other) override;
  void On_Trigger_Exit(Engine::Collider& other) override;

  // Acts only on a Disabled quest.
  void Enable_Quest();
  void Disable_Quest();
  void Start_Quest();
  void Pause_Quest(bool force);
  void Complete_Quest(bool ui_button);
  // Applies the state at level play (after the restore). A start that was already
  // announced (restored, or made earlier in this run) runs its start actions again, each
  // held back by its own once-only flag, and is not announced again.
  void Init_Quest();

  bool Requirements_Done() const;
  bool Requirement_Done(const Requirement& req) const;
  bool Collect_Requirement_Done(const Requirement& req) const;
  // The collect requirements with one entry per kind, counting every listing of it.
  std::vector<Collect_Set> Collect_Totals() const;
  // What the collect requirements ask of one kind, every listing of it counted; judged
  // every frame by the quest bar, so it allocates nothing.
  int Collect_Total(e_Item_Type kind) const;
  bool Kill_Requirement_Done(const Requirement& req) const;
  bool Water_Requirement_Done(const Requirement& req) const;
  bool Build_Requirement_Done(const Requirement& req) const;
  bool Complete_Requirement_Done(const Requirement& req) const;

  bool Is_Completed() const { return State == e_Quest_State::Completed; }
  std::string Get_Quest_Text() const;
  const std::string& Get_Icon() const { return Icon; }
  void Align_Quest_Sign();

  // Saves the state, Collect_Done and the run-once flags of the three action lists.
  static void Describe(Engine::Class_Builder<Quest>& c);

 private:
  // The saved state, taken before anything else of the record.
  void Restore_State(e_Quest_State restored);
  // Shows the quest, runs the enable actions, and starts it when it starts by itself.
  void Enable();
  // Start_Quest; `announce` sends the start analytics event.
  void Start(bool announce);
  void Resume_Quest();
  void Check_Requirements();
  // Marks the water requirements whose plant is back to life.
  void Note_Watered_Plants();
  void On_Player_Action(Action_Info info);
  void On_Quest_Action(Quest_Action_Info info);
  void Add_Listeners();
  void Remove_Listeners();
  void Set_Quest_Info_Bar();
  void Hide_Popup();
  void Play_Sounds(const std::vector<std::string>& names);
  void Popup_Start_Clicked();
  void Popup_Complete_Clicked();
  bool Is_Player(const Engine::Collider& other) const;

  bool Created_ = false;
  bool Starting_ = false;    // inside Start_Quest, before its start actions have run
  bool Start_Sent_ = false;  // the start analytics event was sent, or the start restored
};

template <>
struct Engine::Enum_Names<Quest::e_Quest_State> {
  static constexpr std::string_view Names[] = {"Disabled", "Enabled", "Started", "Paused", "Completed"};
};
