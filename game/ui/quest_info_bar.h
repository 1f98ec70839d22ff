// The quest info bar shows the current started quest: its text and one icon per
// requirement (a count such as 3/5 for items, a check mark for each requirement met).
// The icons pop in one after another; a check mark that appears bounces with "Pop".
// The requirement icon and its rules are shared with the quest popup.
#pragma once

#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/tween/tween.h"
#include "game/quests/quest.h"

namespace Engine {
class Image;
class Text;
class Layout_Group;
}  // namespace Engine

class Quest_Req_Icon : public Engine::Component {
 public:
  Engine::Ref<Engine::Image> Item_Icon;
  Engine::Ref<Engine::Text> Progress_Text;
  Engine::Ref<Engine::Scene_Object> Check_Icon;

  // Makes the icon of `req` from `prefab` under `parent`; none for a requirement that
  // shows no icon (an attack, or a water requirement when `with_water` is false).
  static Quest_Req_Icon* Make(Engine::World& world, const Engine::Template_Ref& prefab, Engine::Scene_Object& parent,
                              const Quest& quest, const Quest::Requirement& req, bool with_water);
  // Rewrites the count and the check mark; answers whether the mark has just appeared.
  bool Refresh(const Quest& quest, const Quest::Requirement& req);

  static void Describe(Engine::Class_Builder<Quest_Req_Icon>& c);
};

class Quest_Info_Bar : public Engine::Component {
 public:
  Engine::Ref<Engine::Text> Quest_Text;
  Engine::Ref<Engine::Layout_Group> Layout_Group_01;
  Engine::Ref<Engine::Layout_Group> Layout_Group_02;
  Engine::Template_Ref Quest_Req_Icon_Info_Bar_Prefab;
  Engine::Ref<Engine::Scene_Object> Reqs_Panel;
  float Req_Icon_Anim_Delay = 0.7f;

  // The quest shown, or none.
  ::Quest* Shown_Quest() const { return Quest_.Get(); }
  const std::vector<Engine::Ref<Quest_Req_Icon>>& Req_Icons() const { return Quest_Req_Icons_; }

  // Listens to the world's quests (Quest_Events); the game screen subscribes it.
  void Subscribe();
  void Show(::Quest& quest);
  // Hides the bar when it shows `quest`.
  void Hide(::Quest* quest);
  // Refreshes counts and check marks; the counts change with every collect, spend and
  // grant, so the bar follows them each frame while it shows a quest.
  void Update_Indicators();
  void On_Update(float delta_seconds) override;

  static void Describe(Engine::Class_Builder<Quest_Info_Bar>& c);

 private:
  void Build_Icons();
  void Refresh_Layout_01();
  void Refresh_Layout_02();

  Engine::Ref<::Quest> Quest_;
  std::vector<Engine::Ref<Quest_Req_Icon>> Quest_Req_Icons_;
  // The requirement of each icon, by index into the quest's list.
  std::vector<size_t> Icon_Requirement_;
  Engine::Sequence Anim_Sequence;
};
