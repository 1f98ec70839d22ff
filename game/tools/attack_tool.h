// The tools the player owns: each sits under the player's tool holder with a range
// volume around the player and a model in the character's hand. A tool keeps the
// entities of its target kinds that are inside its volume, asks the holder to become the
// active tool, and while active attacks at a fixed rhythm. A rewarded upgrade makes it
// attack faster for a while and shows its upgraded model. Unlocked and the upgrade's
// seconds left are saved.
#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/fields.h"
#include "engine/core/named_enum.h"
#include "engine/render/particle_system.h"
#include "game/entities/entity.h"
#include "game/items/action_info.h"
#include "game/items/item_type.h"
#include "game/save/saveable.h"
#include "game/tools/powerup_config.h"

// The tool kinds as authored data names them: each name but None is the class name.
ENGINE_NAMED_ENUM(e_Attack_Tool_Type, Attack_Tool_Type_Count, None = 0, Axe_Tool = 1, Pickaxe_Tool = 2, Spear_Tool = 3,
                  Water_Collector_Tool = 4, Sickle_Tool = 5, Watering_Can_Tool = 6, Hand_Hit_Tool = 7);

// A tool kind: the identity of one tool class, compared by address.
struct Attack_Tool_Kind_Info {
  std::string_view Name;
};
using Attack_Tool_Kind = const Attack_Tool_Kind_Info*;

// The rewarded upgrade's parameters.
struct e_Attack_Tool_Upgrade {
  float Attack_Rate = 1;  // factor on attack speed while the upgrade runs

  static void Describe(Engine::Record_Builder<e_Attack_Tool_Upgrade>& r) {
    r.Field("Attack_Rate", &e_Attack_Tool_Upgrade::Attack_Rate);
  }
};

class Attack_Tool;

// The holder's side of the activation protocol, as each tool receives it.
using Tool_Answer = Engine::Callback<bool>;  // the player's answer; true: with the upgrade
using Tool_Activation_Request_Callback = Engine::Callback<Attack_Tool*, Tool_Answer, Item_Kind>;
using Tool_Cancel_Request_Callback = Engine::Callback<Attack_Tool*>;
using Tool_Activated_Callback_Type = Engine::Callback<Attack_Tool_Kind>;

// What tools tell the world of their rewarded upgrade (World_Channel<Tool_Upgrade_Events>);
// the power-up panel listens and shows the gauge of the tool's power-up kind.
struct Tool_Upgrade_Events {
  Engine::Listener_List<Attack_Tool&> Started;  // the countdown runs: show the gauge
  Engine::Listener_List<Attack_Tool&> Counted;  // one second less (RV_Upgrade_Countdown)
  Engine::Listener_List<Attack_Tool&> Ended;    // the upgrade is over: hide the gauge
};

class Attack_Tool : public Saveable {
 public:
  bool Unlocked = false;
  std::vector<e_Entity_Type> Attact_Targets;             // the entity kinds this tool works on
  Engine::Ref<Engine::Scene_Object> Tool_Model;          // the model in the hand
  Engine::Ref<Engine::Scene_Object> Tool_Model_Upgrade;  // shown instead while upgraded; optional
  std::vector<Entity_Kind> Target_Entities;              // Attact_Targets as kinds
  // Entities of the target kinds inside the volume, in order of entry, whatever their
  // state: a tool judges the state when it attacks or asks, so a target that dies,
  // is watered or grows back in place is seen without leaving and entering again.
  std::vector<Engine::Ref<Entity>> Entities_In_Range;
  float Attack_Interval = 0.75f;  // seconds between attacks at speed 1
  bool Auto_Attack_Running = false;
  Tool_Activation_Request_Callback Tool_Activation_Request;
  Tool_Cancel_Request_Callback Cancel_Activation_Request;
  Tool_Activated_Callback_Type Tool_Activated_Callback;
  Engine::Callback<Action_Info> Action_Performed_Callback;
  std::string Attack_SFX;                       // sound of one attack
  std::string Attack_Animation = "Attack_Axe";  // the character's trigger for one attack
  bool RV_Upgrade_Enabled = false;
  e_Powerup_Type Powerup_Type = e_Powerup_Type::Running_Boots;  // Golden_Axe: the golden axe's upgrade
  // RV_ throughout the game: rewarded video, what a rewarded advertisement grants (here
  // the tool's faster attack) and the offers, buttons and badges for it.
  e_Attack_Tool_Upgrade RV_Upgrade;
  float RV_Upgrade_Timeout = 120;  // seconds one upgrade lasts
  bool RV_Upgrade_Active = false;
  float RV_Upgrade_Countdown = 0;  // seconds of upgrade left
  float Default_Attack_Speed = 0.85f;
  Engine::Ref<Engine::Scene_Object> Reach_Indicator;     // shows the volume while active; optional
  Engine::Ref<Engine::Particle_System> Swing_Particles;  // played on every swing; optional

  bool Tool_Active() const { return Tool_Active_; }
  float Attack_Speed() const {
    return RV_Upgrade_Active ? Default_Attack_Speed * RV_Upgrade.Attack_Rate : Default_Attack_Speed;
  }
  // This tool's kind (its class).
  virtual Attack_Tool_Kind Tool_Kind() const = 0;

  // The remote sample's upgrade rate.
  void On_Start() override;
  // Routines end with the object; an upgrade and the target watch resume with it.
  void On_Enable() override;
  void On_Disable() override;

  // Called by the holder whenever the level plays: the four callbacks, the range
  // volume switched on, the target kinds, and the targets already inside the volume.
  void Init_Tool(Tool_Activation_Request_Callback activation_request, Tool_Cancel_Request_Callback cancel_request,
                 Tool_Activated_Callback_Type tool_activated, Engine::Callback<Action_Info> action_performed_callback);
  // Owns the tool and makes it the active one; targets already inside the volume are
  // taken as if they had just entered, so the loop starts with them.
  void Unlock_Tool();
  // Stops the loop at its next step and hides the models.
  void Deactivate_Tool();
  void Set_Target_Entities();

  // From the range volume; the kind hooks below say what each tool keeps and strikes.
  void On_Target_Trigger_Enter(Engine::Collider& other);
  void On_Target_Trigger_Exit(Engine::Collider& other);
  bool Is_Entity_In_Target_List(const Entity& entity) const;

  // The player's answer to this tool's request: true with the rewarded upgrade.
  void Activation_Granted(bool rv);
  // Starts the upgrade for `timeout` seconds; while one runs, lengthens it instead.
  void Activate_RV_Upgrade(float timeout);
  // The saved seconds of upgrade left: an upgrade that was running runs on for them.
  void Restore_RV_Upgrade(float countdown);

  // The tool kind of an e_Attack_Tool_Type value; none for None and other values.
  static Attack_Tool_Kind Get_Attack_Tool_Type(int enum_id);
  static Attack_Tool_Kind Get_Attack_Tool_Type(e_Attack_Tool_Type type) {
    return Get_Attack_Tool_Type(static_cast<int>(type));
  }
  // The picture of a kind from the settings' list ("_RV" added for the upgraded one);
  // empty when there is none.
  static std::string Get_Attack_Tool_Image(Attack_Tool_Kind kind, bool rv);
  static std::string Get_Attack_Tool_Image(e_Attack_Tool_Type enum_id);

  // Targets the tool would strike now: entries that exist and whose state suits it.
  std::vector<Entity*> Targets() const;
  bool Has_Targets() const;

  template <class T>
  static void Describe(Engine::Class_Builder<T>& c) {
    Saveable::Describe(c);
    c.Field("Unlocked", &Attack_Tool::Unlocked)
        .Saved()
        .Field("Attact_Targets", &Attack_Tool::Attact_Targets)
        .Field("Tool_Model", &Attack_Tool::Tool_Model)
        .Field("Tool_Model_Upgrade", &Attack_Tool::Tool_Model_Upgrade)
        .Field("Attack_Interval", &Attack_Tool::Attack_Interval)
        .Field("Attack_SFX", &Attack_Tool::Attack_SFX, Engine::Names_File_In("sounds"))
        .Field("Attack_Animation", &Attack_Tool::Attack_Animation)
        .Field("RV_Upgrade_Enabled", &Attack_Tool::RV_Upgrade_Enabled)
        .Field("Powerup_Type", &Attack_Tool::Powerup_Type)
        .Field("RV_Upgrade", &Attack_Tool::RV_Upgrade)
        .Field("RV_Upgrade_Timeout", &Attack_Tool::RV_Upgrade_Timeout)
        .Field("Default_Attack_Speed", &Attack_Tool::Default_Attack_Speed)
        .Field("Reach_Indicator", &Attack_Tool::Reach_Indicator)
        .Field("Swing_Particles", &Attack_Tool::Swing_Particles)
        .Saved_Part("RV_Upgrade_Countdown", &Attack_Tool::RV_Upgrade_Countdown, &Attack_Tool::Restore_RV_Upgrade);
  }

 protected:
  // Whether an entry in range is something this tool acts on now (base: alive).
  virtual bool Is_Target(const Entity& entity) const { return entity.Is_Alive(); }
  // Whether an entity of a target kind is kept in range at all (base: every one).
  virtual bool Keeps_In_Range(const Entity&) const { return true; }
  // The item the tool lacks to start now, or none.
  virtual Item_Kind Missing_Item() const { return nullptr; }

  void Check_Request_Activation(Item_Kind item_required);
  void Activate_Tool();
  void Check_Cancel_Activation();
  virtual void Start_Auto_Attack();
  void Stop_Auto_Attack() { Auto_Attack_Running = false; }
  void Remove_Dead_Entites_From_List();
  virtual void Perform_Attack() = 0;

  // The model for the current upgrade state; Hide_Model hides both.
  void Show_Model();
  void Hide_Model();
  // A report to the holder, when wired.
  void Report(e_Action_Perform_Type type, std::string type_info, Engine::Component* target,
              std::string trigger_animation, float animation_speed);
  // The Attack report every tool makes at the start of an attack.
  void Report_Attack(float animation_speed);
  // One hit on `entity`, reported as a Kill when it died.
  void Strike(Entity& entity);
  // The nearest target (squared distance; the first to enter on a tie), or none.
  Entity* Find_Closest_Target() const;
  void Play_Attack_SFX();
  // The swing's feedback besides its sound: particles and a short shake of the model.
  void Swing_Feedback();
  // The model shown now, or none.
  Engine::Scene_Object* Shown_Model() const;

 private:
  Entity* Entity_Of(Engine::Collider& other) const;
  // Takes what is inside the range volume now as entering: the volume tells of a body
  // only when it enters, and a tool that was locked or re-initialised meanwhile missed it.
  void Take_Targets_In_Range();
  bool Holds(const Entity& entity) const;
  Engine::Routine Auto_Attack_Loop();
  void Start_Upgrade_Counter();
  Engine::Routine RV_Upgrade_Counter();
  // The HUD's golden-axe gauge when this tool's upgrade is the golden axe, else null.
  // Notices targets that change state inside the volume (a plant regrowing, a tree
  // dying in the watering can's volume) and asks or withdraws as on entry and exit; and
  // asks again when the item it lacked arrives or runs out, so the tool choice popup
  // shows what the tool needs now.
  Engine::Routine Watch_Targets();
  void Ensure_Watching();

  bool Tool_Active_ = false;
  Item_Kind Asked_Missing_ = nullptr;  // the missing item of the latest request
  Engine::Routine_Id Attack_Loop_;
  bool Upgrade_Counting_ = false;
  bool Watching_ = false;
  bool Had_Targets_ = false;
};

// The small component on a tool's range volume: passes bodies entering and leaving to
// the tool it belongs to.
class Attack_Range_Trigger : public Engine::Component {
 public:
  Engine::Ref<::Attack_Tool> Attack_Tool;  // the first tool on this object or above

  void On_Create() override;
  void On_Trigger_Enter(Engine::Collider& other) override;
  void On_Trigger_Exit(Engine::Collider& other) override;

  static void Describe(Engine::Class_Builder<Attack_Range_Trigger>&) {}

 private:
  ::Attack_Tool* Tool();
};

// The kind of tool class T, by its enumeration value.
template <e_Attack_Tool_Type Type>
class Typed_Attack_Tool : public Attack_Tool {
 public:
  Attack_Tool_Kind Tool_Kind() const override { return Get_Attack_Tool_Type(Type); }
};
