// Structures the player builds: a scene object with three visual groups shown by its
// state (unbuilt, active, built). A game action activates it; items from the player's
// collector build it, either when the character's build tool touches it or through a
// game action. The build tool is the trigger volume on the character that does the
// touching.
#pragma once

#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/fields.h"
#include "game/items/action_info.h"
#include "game/items/collect_set.h"
#include "game/player/character_control.h"
#include "game/quests/structure_link.h"
#include "game/save/saveable.h"

namespace Engine {
class Particle_System;
}

class Structure : public Saveable {
 public:
  enum class e_Structure_State { Unbuilt = 0, Active = 1, Built = 2 };

  bool Custom_Groups = false;  // an authoring switch; the game never reads it
  Engine::Ref<Engine::Scene_Object> Unbuilt_Group;
  Engine::Ref<Engine::Scene_Object> Active_Group;
  Engine::Ref<Engine::Scene_Object> Built_Group;  // its children pop in on building
  std::string Icon;                               // the picture of quest popups and bars
  std::vector<Collect_Set> Requirements;          // items needed to build
  std::string Build_SFX = "Build";
  bool Auto_Build = true;  // the build tool builds it on touch
  e_Structure_State State = e_Structure_State::Unbuilt;
  // Puffed at each part as it rises; may be unset.
  Engine::Ref<Engine::Particle_System> Build_Dust;

  bool Built() const { return State == e_Structure_State::Built; }
  const std::string& Get_Icon() const { return Icon; }

  void On_Create() override;
  void On_Start() override;

  // Unbuilt to Active (shows the active group too); nothing once built.
  virtual void Activate();
  // Active to Built when the player holds every requirement, which is then spent.
  void Build();

  static void Describe(Engine::Class_Builder<Structure>& c);

 protected:
  void After_Restore() override { Set_Group_Visibility(); }

 private:
  void Set_Group_Visibility();
  void Play_Build_Animation();
};

template <>
struct Engine::Enum_Names<Structure::e_Structure_State> {
  static constexpr std::string_view Names[] = {"Unbuilt", "Active", "Built"};
};

// The character's trigger volume that builds the structures it touches.
class Build_Tool : public Build_Tool_Link {
 public:
  Engine::Callback<Action_Info> Structure_Built_Callback;  // the character's action handling

  // Stores the callback and switches the volume on (once, when the level plays).
  void Init_Build_Tool(Engine::Callback<Action_Info> structure_built_callback) override;

  void On_Trigger_Enter(Engine::Collider& other) override;

  static void Describe(Engine::Class_Builder<Build_Tool>&) {}
};
