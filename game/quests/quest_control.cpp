/*
 * Keeps one quest current and passes quest state changes on to the registered listeners. Its
 * report methods update the current quest before they notify, so a listener already sees the new
 * Current_Quest. Starting one quest also pauses the others in the level. The quest list is filled
 * at creation, when the object also publishes itself in Kelvar.
 */
#include "game/quests/quest_control.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/player/player_control.h"
#include "game/quests/quest.h"
#include "game/services/kelvar.h"
#include "game/tools/game_elements.h"

namespace {
constexpr int Celebration_Count = 40;
}

void Quest_Control::Describe(Engine::Class_Builder<Quest_Control>& c) {
  c.Field("Celebration_Particles", &Quest_Control::Celebration_Particles);
}

void Quest_Control::Celebrate() {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  Engine::Particle_System* particles = Celebration_Particles.Get();
  if (!player || !particles) return;
  particles->Object().Transform().Set_Position(player->Object().Transform().Position());
  particles->Burst(Celebration_Count);
}

void Quest_Control::On_Create() {
  Kelvar::Quest_Control = this;
  Quests.clear();
  for (::Quest* quest : All_Quests()) Quests.emplace_back(quest);
}

std::vector<::Quest*> Quest_Control::All_Quests() const {
  std::vector<::Quest*> quests;
  if (::Game_Elements* elements = Kelvar::Game_Elements.Get())
    elements->Object().Get_Components_In_Children(quests, true);
  return quests;
}

int Quest_Control::Get_Completed_Quest_Count() const {
  int count = 0;
  // Counts from the list taken at creation; a reference that no longer holds a quest is skipped.
  for (const Engine::Ref<::Quest>& quest : Quests)
    if (quest && quest->Is_Completed()) ++count;
  return count;
}

void Quest_Control::Add_Action_Listener(const Engine::Callback<Quest_Action_Info>& callback) {
  Engine::Add_Listener(Action_Listeners, callback);
}

void Quest_Control::Remove_Action_Listener(const Engine::Callback<Quest_Action_Info>& callback) {
  Engine::Remove_Listener(Action_Listeners, callback);
}

void Quest_Control::Set_Current(::Quest* quest) {
  if (Current_Quest.Get() == quest) return;
  Current_Quest = quest;
  World().Log().Info("Current quest: " + (quest ? quest->Object().Name() : std::string("none")));
}

void Quest_Control::Quest_Started(::Quest* quest) {
  // The current quest changes before the others are paused, so a Quest_Paused report for one of
  // them finds a different current quest and leaves it alone. The depth covers both the pauses and
  // the notice. It is a counter because a listener may start a further quest: it then goes 1, 2,
  // 1, 0, and Starting_Quest() stays true until the outermost start ends.
  Set_Current(quest);
  ++Starting_Depth_;
  for (::Quest* other : All_Quests())
    if (other != quest) other->Pause_Quest(false);
  Notify(e_Quest_Action_Type::Started, quest);
  --Starting_Depth_;
}

void Quest_Control::Clear_Current(::Quest* quest) {
  if (Current_Quest.Get() == quest) Set_Current(nullptr);
}

void Quest_Control::Quest_Completed(::Quest* quest) {
  Clear_Current(quest);
  Notify(e_Quest_Action_Type::Completed, quest);
}

void Quest_Control::Quest_Enabled(::Quest* quest) {
  Clear_Current(quest);
  Notify(e_Quest_Action_Type::Enabled, quest);
}

void Quest_Control::Quest_Paused(::Quest* quest) {
  Clear_Current(quest);
  Notify(e_Quest_Action_Type::Paused, quest);
}

void Quest_Control::Quest_Disabled(::Quest* quest) {
  // Unlike the other reports, this one sends no notice for a quest that is not current.
  if (Current_Quest.Get() != quest) return;
  Set_Current(nullptr);
  Notify(e_Quest_Action_Type::Disabled, quest);
}

void Quest_Control::Notify(e_Quest_Action_Type type, ::Quest* quest) {
  Engine::Invoke_Listeners(Action_Listeners, Quest_Action_Info(type, quest));
}
