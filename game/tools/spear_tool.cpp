/*
 * Throws a copy of the spear at the nearest target and lands the hit a moment later. An attack is
 * one tween sequence: show the model, play the sound, hide the model and throw, then show it
 * again. The throw starts a second sequence that moves the copy, destroys it and strikes. Both
 * outlast the call that builds them, so the throw and the hit check their references when they
 * run.
 */
#include "game/tools/spear_tool.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "game/services/kelvar.h"
#include "game/tools/game_elements.h"

namespace {
constexpr float Sound_Time = 0.25f;
constexpr float Throw_Time = 0.33f;
constexpr float Reshow_Time = 0.9f;
constexpr float Flight_Seconds = 0.1f;
constexpr float Hit_Time = 0.2f;  // after the throw
}  // namespace

void Spear_Tool::Perform_Attack() {
  Entity* target = Find_Closest_Target();
  Closest_Target = target;
  if (!target) return;
  Report_Attack(1);
  Engine::Ref<Spear_Tool> self(this);
  Engine::Ref<Entity> aim(target);
  Engine::Tween_Manager::Of(World())
      .Sequence()
      .Insert_Callback(0, Engine::Bind<&Spear_Tool::Show_Model_If_Active>(this))
      .Insert_Callback(Sound_Time, Engine::Bind<&Spear_Tool::Play_Attack_SFX>(this))
      .Insert_Callback(Throw_Time, Engine::Callback<>::From_Function([self, aim] {
                         Spear_Tool* spear = self.Get();
                         Entity* at = aim.Get();
                         if (!spear) return;
                         spear->Hide_Model();
                         if (at) spear->Throw_Spear(*at);
                       }))
      .Insert_Callback(Reshow_Time, Engine::Bind<&Spear_Tool::Show_Model_If_Active>(this));
}

void Spear_Tool::Show_Model_If_Active() {
  if (Tool_Active()) Show_Model();
}

void Spear_Tool::Throw_Spear(Entity& target) {
  Swing_Feedback();
  Engine::Scene_Object* point = Spear_Throw_Point.Get();
  Engine::Vector3 from = point ? point->Transform().Position() : Transform().Position();
  Engine::Vector3 to = target.Transform().Position();
  // The end height depends on the start alone, not on the target: a throw from y = 1.6 ends at
  // 0.8.
  to.y = from.y * 0.5f;
  Engine::Scene_Object* parent = nullptr;
  if (::Game_Elements* elements = Kelvar::Game_Elements.Get()) parent = elements->Level_Elements.Get();
  Engine::Scene_Object* copy =
      Thrown_Spear_Template.Empty() ? nullptr : World().Instantiate(Thrown_Spear_Template.Name, parent);
  Engine::Ref<Spear_Tool> self(this);
  Engine::Ref<Entity> aim(&target);
  Engine::Ref<Engine::Scene_Object> flying(copy);
  Engine::Sequence flight = Engine::Tween_Manager::Of(World()).Sequence();
  if (copy) {
    copy->Set_Active(true);
    copy->Transform().Set_Position(from);
    copy->Transform().Look_At(target.Transform().Position());
    Engine::Vector3 angles = copy->Transform().Local_Euler_Angles();
    // Keeps the heading that Look_At gave but replaces the pitch with a fixed 90 degrees.
    copy->Transform().Set_Local_Euler_Angles({90, angles.y, angles.z});
    flight.Insert(0, Engine::Tween_Manager::Of(World()).Move(*copy, to, Flight_Seconds).Ease(Engine::e_Ease::Linear));
  }
  // Added whether or not there is a copy, so without a template the hit still lands at the same
  // time.
  flight.Insert_Callback(Hit_Time, Engine::Callback<>::From_Function([self, aim, flying] {
                           if (Engine::Scene_Object* o = flying.Get()) o->World().Destroy(*o);
                           Entity* at = aim.Get();
                           if (!at) return;
                           // A spear in flight hits even when its tool is gone; only the report needs the tool.
                           if (Spear_Tool* spear = self.Get()) spear->Strike(*at);
                           else at->Apply_Damage();
                         }));
}
