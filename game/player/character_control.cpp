/*
 * Turns movement, cheers, attacks and skin changes into calls on one animator, and funnels the
 * reports of three linked components into a single callback. Init_Character must run first: it
 * hands each component a binding to Action_Performed, which starts the attack animation and then
 * forwards the report. Each reference is tested before use, so a character without an animator
 * still forwards reports, and one lacking a tool still wires the rest. Walk_Speed is kept up to
 * date even without an animator, because Player_Control reads it to tell walking from standing.
 */
#include "game/player/character_control.h"

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "game/items/item_collector.h"
#include "game/services/kelvar.h"
#include "game/tools/attack_tool_control.h"
#include "game/util/kelvar_utils.h"

void Character_Control::Describe(Engine::Class_Builder<Character_Control>& c) {
  c.Field("Character_Animator", &Character_Control::Character_Animator)
      .Field("Attack_Tool_Control", &Character_Control::Attack_Tool_Control)
      .Field("Item_Collector", &Character_Control::Item_Collector)
      .Field("Build_Tool", &Character_Control::Build_Tool);
}

void Character_Control::Init_Character(Engine::Callback<Action_Info> action_performed) {
  // Stored before the components get their bindings, so a report made during their set-up already
  // reaches it.
  Action_Performed_Callback = std::move(action_performed);
  if (::Attack_Tool_Control* tools = Attack_Tool_Control.Get())
    tools->Init_Attack_Tools(Engine::Bind<&Character_Control::Action_Performed>(this));
  if (::Item_Collector* collector = Item_Collector.Get())
    collector->Init_Item_Collector(Engine::Bind<&Character_Control::Action_Performed>(this));
  if (Build_Tool_Link* builder = Build_Tool.Get())
    builder->Init_Build_Tool(Engine::Bind<&Character_Control::Action_Performed>(this));
  Reset_Animation();
}

void Character_Control::Unlock_Tool(e_Attack_Tool_Type tool) {
  if (::Attack_Tool_Control* tools = Attack_Tool_Control.Get()) tools->Unlock_Tool(tool);
}

void Character_Control::Set_Movement_Vector(Engine::Vector3 v) {
  float w = v.Magnitude();
  // At the default speed of 6, full input arrives as 1.2; a Movement_Vector shorter than about
  // 0.17 ends up below 0.2 and counts as standing.
  if (w < 0.2f) w = 0;
  Walk_Speed = w;
  Engine::Animator* animator = Character_Animator.Get();
  if (!animator) return;
  if (w > 0) {
    animator->Set_Bool("Walk", true);
    animator->Set_Float("Walk_Speed", w);
  } else {
    animator->Set_Bool("Walk", false);
  }
}

void Character_Control::Reset_Animation() {
  if (Engine::Animator* animator = Character_Animator.Get()) animator->Play("Idle");
}

void Character_Control::Play_Cheer_Animation() { Play_Animation(e_Character_Animation::Cheer); }

void Character_Control::Play_Intro_Animation(Engine::Callback<> animation_completed_callback) {
  Play_Animation(e_Character_Animation::Intro);
  // The wait is a fixed five seconds and does not follow the clip, so the callback comes even when
  // there is no animator.
  Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(5, std::move(animation_completed_callback)));
}

void Character_Control::Play_Animation(e_Character_Animation anim) {
  // The enum value indexes Names, so both must keep the same order: Intro is 1 and Names[1] is
  // "Intro".
  if (Engine::Animator* animator = Character_Animator.Get())
    animator->Play(std::string(Engine::Enum_Names<e_Character_Animation>::Names[static_cast<int>(anim)]));
}

void Character_Control::Activate_Skin_Element(const std::string& element) { Set_Skin_Element(element, true); }

void Character_Control::Deactivate_Skin_Element(const std::string& element) { Set_Skin_Element(element, false); }

void Character_Control::Set_Skin_Element(const std::string& element, bool shown) {
  Engine::Animator* animator = Character_Animator.Get();
  if (!animator) return;
  if (Engine::Scene_Object* part = animator->Object().Find_Child(element)) part->Set_Active(shown);
}

void Character_Control::Action_Performed(Action_Info info) {
  Play_Attack_Animation(info);
  if (Action_Performed_Callback) Action_Performed_Callback(info);
}

void Character_Control::Play_Attack_Animation(const Action_Info& info) {
  if (info.Trigger_Animation.empty()) return;
  Engine::Animator* animator = Character_Animator.Get();
  if (!animator) return;
  // Set before the trigger, so the attack it starts already runs at this report's speed.
  animator->Set_Float("Attack_Speed", info.Animation_Speed);
  animator->Set_Trigger(info.Trigger_Animation);
}
