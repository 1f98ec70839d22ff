/*
 * Carries out game actions on quests, scene objects, animators, components, the camera, the input
 * and the player, and enters the quest component classes in the class registry.
 * Register_Quests_Action_Kinds ties action types to a Perform function and, for some, to a Check
 * that reports bad authoring. A Perform function takes its target from the action or from Kelvar
 * and does nothing when that target is missing, so it does not rely on the Check having passed.
 */
#include "game/quests/quests_classes.h"

#include "engine/animation/animator.h"
#include "engine/core/class_registry.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/camera_control.h"
#include "game/player/input_control.h"
#include "game/player/player_control.h"
#include "game/quests/game_action_kinds.h"
#include "game/quests/quest.h"
#include "game/quests/quest_control.h"
#include "game/services/kelvar.h"

void Register_Quests_Classes(Engine::Class_Registry& registry) {
  registry.Add<Quest>("Quest");
  registry.Add<Quest_Control>("Quest_Control");
}

namespace {

using Type = e_Game_Action_Type;

// Serves both kinds: Show_Object makes the comparison true and activates the object, Hide_Object
// makes it false and deactivates it.
void Show_Or_Hide(const Game_Action& action) {
  if (Engine::Scene_Object* object = action.Show_Object.Get())
    object->Set_Active(action.Action_Type == Type::Show_Object);
}

void Check_Object(const Game_Action& action, Game_Action_Check& check) {
  if (!action.Show_Object) check.Error("Action Show_Object is null!");
}

// The quest kinds, each one operation of the quest.
void Enable_Quest(const Game_Action& action) {
  if (::Quest* quest = action.Quest.Get()) quest->Enable_Quest();
}

void Disable_Quest(const Game_Action& action) {
  if (::Quest* quest = action.Quest.Get()) quest->Disable_Quest();
}

void Start_Quest(const Game_Action& action) {
  if (::Quest* quest = action.Quest.Get()) quest->Start_Quest();
}

void Pause_Quest(const Game_Action& action) {
  // Unforced, just as Quest_Control pauses the other quests at a start.
  if (::Quest* quest = action.Quest.Get()) quest->Pause_Quest(false);
}

void Complete_Quest(const Game_Action& action) {
  // Passes false for ui_button, since the request comes from an action and not from the popup.
  if (::Quest* quest = action.Quest.Get()) quest->Complete_Quest(false);
}

void Check_Quest(const Game_Action& action, Game_Action_Check& check) {
  if (!action.Quest) check.Error("Action Quest is null!");
}

// A controller's trigger parameter of exactly that name; a parameter of another type
// does not count.
bool Animator_Has_Trigger(const Engine::Animator& animator, const std::string& name) {
  for (const Engine::Animator_Parameter& parameter : animator.Parameters())
    if (parameter.Name == name && parameter.Type == Engine::e_Animator_Parameter_Type::Trigger) return true;
  return false;
}

// Trigger_Name has two readings: a trigger parameter of that name is set, otherwise the name goes
// to Play. If the controller has a trigger "Open", that trigger is set; if "Open" is only a
// parameter of another type, Play("Open") runs.
void Trigger_Animator(const Game_Action& action) {
  Engine::Animator* animator = action.Animation_Controller.Get();
  if (!animator) return;
  if (Animator_Has_Trigger(*animator, action.Trigger_Name)) animator->Set_Trigger(action.Trigger_Name);
  else animator->Play(action.Trigger_Name);
}

void Check_Animator(const Game_Action& action, Game_Action_Check& check) {
  // One warning covers both gaps, a missing animator and an empty name.
  if (!action.Animation_Controller || action.Trigger_Name.empty())
    check.Warning("Trigger animator or trigger name is null!");
}

// Scripted components and volumes have an enabled switch; bodies, meshes, sprites and
// particles are data without one, and stay as they are.
void Switch_Component(const Game_Action& action) {
  Engine::Component* component = action.Component.Get();
  if (!component) return;
  // dynamic_cast also matches classes derived from these four. The test comes before Set_Enabled,
  // so both the enable and the disable kind leave such components alone.
  if (dynamic_cast<Engine::Rigid_Body*>(component) || dynamic_cast<Engine::Mesh_Renderer*>(component) ||
      dynamic_cast<Engine::Sprite_Renderer*>(component) || dynamic_cast<Engine::Particle_System*>(component))
    return;
  component->Set_Enabled(action.Action_Type == Type::Enable_Component);
}

void Check_Component(const Game_Action& action, Game_Action_Check& check) {
  if (!action.Component) check.Warning("Enable_Component is null!");
}

void Set_Camera(const Game_Action& action) {
  ::Camera_Control* camera_control = Kelvar::Camera_Control.Get();
  if (!camera_control) return;
  // An action without a camera is a valid request: it releases the external camera, with the
  // action's own Camera_Transition. An empty Camera is therefore no authoring error, and this kind
  // is registered without a Check.
  if (Engine::Camera* camera = action.Camera.Get())
    camera_control->Set_External_Camera(camera, action.Camera_Transition);
  else camera_control->Unset_External_Camera(action.Camera_Transition);
}

void Switch_Input(const Game_Action& action) {
  ::Input_Control* input = Kelvar::Input_Control.Get();
  if (!input) return;
  if (action.Action_Type == Type::Enable_Input) input->Enable_Input();
  else input->Disable_Input();
}

void Play_Player_Animation(const Game_Action& action) {
  if (::Player_Control* player = Kelvar::Player_Control.Get()) player->Play_Animation(action.Player_Animation);
}

}  // namespace

// Kinds listed together share one function that tells them apart by Action_Type. A further type
// added to such a list would take the function's other branch: Switch_Component, for example,
// disables for everything but Enable_Component.
void Register_Quests_Action_Kinds(Game_Action_Kinds& kinds) {
  kinds.Add({Type::Show_Object, Type::Hide_Object}, {.Perform = Show_Or_Hide, .Check = Check_Object});
  kinds.Add({Type::Enable_Quest}, {.Perform = Enable_Quest, .Check = Check_Quest});
  kinds.Add({Type::Disable_Quest}, {.Perform = Disable_Quest, .Check = Check_Quest});
  kinds.Add({Type::Start_Quest}, {.Perform = Start_Quest, .Check = Check_Quest});
  kinds.Add({Type::Pause_Quest}, {.Perform = Pause_Quest, .Check = Check_Quest});
  kinds.Add({Type::Complete_Quest}, {.Perform = Complete_Quest, .Check = Check_Quest});
  kinds.Add({Type::Trigger_Animator}, {.Perform = Trigger_Animator, .Check = Check_Animator});
  kinds.Add({Type::Enable_Component, Type::Disable_Component}, {.Perform = Switch_Component, .Check = Check_Component});
  kinds.Add({Type::Set_Camera}, {.Perform = Set_Camera});
  kinds.Add({Type::Enable_Input, Type::Disable_Input}, {.Perform = Switch_Input});
  kinds.Add({Type::Player_Animation}, {.Perform = Play_Player_Animation});
}
