// Authored game-action lists run on events other than quests: when a scene binding
// calls them (Game_Action_Trigger), when the level starts to play
// (Event_Action_Trigger), when the player walks into or out of a volume
// (Physics_Action_Trigger), and around a cinematic (Cinematic takes the game screen and
// touch input away; Cinematic_End_Trigger, called by the scene at the cinematic's end,
// gives them back). The three action triggers keep their once-flags across restarts.
#pragma once

#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "game/quests/authoring_check.h"
#include "game/quests/game_action.h"
#include "game/save/saveable.h"

class Game_Action_Trigger : public Saveable, public Authoring_Check {
 public:
  bool Trigger_Once = false;
  std::vector<Game_Action> Actions;

  bool Triggered() const { return Triggered_; }

  void On_Create() override;
  void Check_Authoring(Engine::Read_Context& context) const override;
  // For scene bindings: runs the actions, once only with Trigger_Once.
  void Trigger();

  // Saves the once-flag too, so a once-only trigger never replays after a restart.
  static void Describe(Engine::Class_Builder<Game_Action_Trigger>& c);

 private:
  bool Triggered_ = false;
};

class Event_Action_Trigger : public Saveable, public Authoring_Check {
 public:
  enum class e_Event_Type { Level_Play = 0 };

  e_Event_Type Trigger_On = e_Event_Type::Level_Play;
  bool Trigger_Once = false;
  std::vector<Game_Action> Actions;

  bool Triggered() const { return Triggered_; }

  void On_Create() override;
  void Check_Authoring(Engine::Read_Context& context) const override;
  void On_Destroy() override;
  // Each time the level starts to play.
  void Run();

  static void Describe(Engine::Class_Builder<Event_Action_Trigger>& c);

 private:
  bool Triggered_ = false;
};

template <>
struct Engine::Enum_Names<Event_Action_Trigger::e_Event_Type> {
  static constexpr std::string_view Names[] = {"Level_Play"};
};

class Physics_Action_Trigger : public Saveable, public Authoring_Check {
 public:
  bool Trigger_Once = false;
  std::vector<Game_Action> Enter_Actions;
  std::vector<Game_Action> Exit_Actions;

  void On_Create() override;
  void Check_Authoring(Engine::Read_Context& context) const override;
  // Only the player counts; with Trigger_Once the first entry and the first exit each
  // run once, independently.
  void On_Trigger_Enter(Engine::Collider& other) override;
  void On_Trigger_Exit(Engine::Collider& other) override;

  static void Describe(Engine::Class_Builder<Physics_Action_Trigger>& c);

 private:
  bool Enter_Triggered_ = false;
  bool Exit_Triggered_ = false;
};

// What cinematics tell the world (World_Channel<Cinematic_Events>); the game screen
// listens, and leaves the view to the cinematic meanwhile.
struct Cinematic_Events {
  Engine::Listener_List<> Began;
  Engine::Listener_List<> Ended;
};

class Cinematic : public Engine::Component, public Authoring_Check {
 public:
  std::vector<Game_Action> Start_Actions;
  std::vector<Game_Action> End_Actions;

  void On_Create() override;
  void Check_Authoring(Engine::Read_Context& context) const override;
  // Raises Began (the game screen hides), takes touch input away, runs the start actions.
  void Play_Cinematic();
  // Raises Ended (the game screen shows), gives touch input back, then runs the end actions.
  void End_Cinematic();

  static void Describe(Engine::Class_Builder<Cinematic>& c);
};

class Cinematic_End_Trigger : public Engine::Component {
 public:
  // The cinematic it ends: the one set, else the nearest on this object or above.
  ::Cinematic* Cinematic();
  // For scene bindings at the cinematic's end.
  void End_Cinematic();

  static void Describe(Engine::Class_Builder<Cinematic_End_Trigger>& c) {
    c.Operation<&Cinematic_End_Trigger::End_Cinematic>("End_Cinematic");
  }

 private:
  Engine::Ref<::Cinematic> Cinematic_;
};
