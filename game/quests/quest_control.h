// The quest registry: every quest of the level, the current quest (started and not
// silent: its bar is shown and the target arrow serves it), one started quest at a
// time, the count of completed quests, and the broadcast of every quest state change.
#pragma once

#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class Particle_System;
}
class Quest;

// Disabled is told only for a quest that was current when it was disabled.
enum class e_Quest_Action_Type { Enabled = 0, Started = 1, Paused = 2, Completed = 3, Disabled = 4 };

struct Quest_Action_Info {
  e_Quest_Action_Type Action_Type = e_Quest_Action_Type::Enabled;
  Engine::Ref<::Quest> Quest;

  Quest_Action_Info() = default;
  Quest_Action_Info(e_Quest_Action_Type action_type, ::Quest* quest) : Action_Type(action_type), Quest(quest) {}
};

class Quest_Control : public Engine::Component {
 public:
  using e_Quest_Action_Type = ::e_Quest_Action_Type;
  using Quest_Action_Info = ::Quest_Action_Info;

  Engine::Ref<::Quest> Current_Quest;
  // Burst at the player when a quest completes; may be unset.
  Engine::Ref<Engine::Particle_System> Celebration_Particles;
  Engine::Listener_List<Quest_Action_Info> Action_Listeners;
  std::vector<Engine::Ref<::Quest>> Quests;

  void On_Create() override;

  int Get_Completed_Quest_Count() const;
  void Add_Action_Listener(const Engine::Callback<Quest_Action_Info>& callback);
  void Remove_Action_Listener(const Engine::Callback<Quest_Action_Info>& callback);

  void Quest_Started(::Quest* quest);
  void Quest_Completed(::Quest* quest);
  void Quest_Enabled(::Quest* quest);
  void Quest_Paused(::Quest* quest);
  // A disabled quest is no longer current: the bar goes and the arrow looks elsewhere.
  void Quest_Disabled(::Quest* quest);
  // Inside a start's notices: another quest's auto-resume waits for a later event.
  bool Starting_Quest() const { return Starting_Depth_ > 0; }

  // A brief celebration of a completed quest at the player.
  void Celebrate();

  static void Describe(Engine::Class_Builder<Quest_Control>& c);

 private:
  // Every change of the current quest is logged.
  void Set_Current(::Quest* quest);
  void Clear_Current(::Quest* quest);
  void Notify(e_Quest_Action_Type type, ::Quest* quest);
  std::vector<::Quest*> All_Quests() const;

  int Starting_Depth_ = 0;
};
