// The target arrow, carried with the player's character: it turns towards the nearest
// place that helps with the current quest (items of a kind asked for, what drops or
// makes them, merchants for coins, the structure to build once its items are held, else
// where the missing ones are had, the animal to kill, the
// giver of a quest required), else the quest's own giver; with no current quest, the
// nearest giver that can be started or continued. It hides when nothing is left, and
// never points at something hidden.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/items/item_type.h"

class Quest;
class Structure;
struct Quest_Action_Info;
struct Action_Info;

class Target_Arrow : public Engine::Component {
 public:
  Engine::Ref<Engine::Scene_Object> Arrow;  // shown and hidden as a whole
  float Update_Delay = 0.5f;                // seconds between an event and the rebuild
  float Turn_Speed = 8;                     // how fast the arrow settles on a new heading

  bool Arrow_Active() const { return Arrow_Active_; }
  const std::vector<Engine::Ref<Engine::Component>>& Target_List() const { return Target_List_; }
  // The nearest target that still exists and is shown; none when there is none.
  Engine::Component* Closest_Target() const;

  void On_Start() override;
  void On_Destroy() override;
  void On_Update(float delta_seconds) override;

  void Show_Arrow();
  void Hide_Arrow();
  void Update_Target_List();

  static void Describe(Engine::Class_Builder<Target_Arrow>& c);

 private:
  void Request_Update();
  void On_Player_Action(Action_Info info);
  void On_Quest_Action(Quest_Action_Info info);
  Engine::Routine Delayed_Update();
  void Add_Quest_Targets(const Quest& quest);
  void Add_Collect_Targets(Item_Kind kind);
  void Add_Build_Targets(Structure& structure);
  Item_Kind Drop_Kind(const std::string& template_name);
  void Turn_Towards(const Engine::Component& target, float blend);

  std::vector<Engine::Ref<Engine::Component>> Target_List_;
  bool Arrow_Active_ = false;
  bool Target_List_Updating_ = false;
  std::map<std::string, Item_Kind> Drop_Kinds_;  // the item each drop template carries
};
