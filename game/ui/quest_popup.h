// The quest popup opens when the player walks into a quest giver's volume: the quest's
// text, its requirement icons and, by the quest's state, a start button, a note that
// the quest is in progress, or a complete button. While it is open the camera frames
// the quest, and its counts, check marks and buttons follow what the player holds.
//
// The popup lies on a canvas above the game screen. While it asks for an answer (a
// start or complete button), its cover, a backdrop that catches every touch, is shown:
// the character stops under the card and no drag can walk out of the quest giver's
// volume and close it unanswered. The in-progress note leaves the game free to walk.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace Engine {
class Text;
class Layout_Group;
class Canvas_Group;
}  // namespace Engine
class Quest;
class Quest_Req_Icon;

class Quest_Popup : public Engine::Component {
 public:
  Engine::Ref<Engine::Text> Quest_Text;
  Engine::Ref<Engine::Scene_Object> Reqs_Panel;
  Engine::Ref<Engine::Scene_Object> Start_Button;
  Engine::Ref<Engine::Scene_Object> Working_Text;
  Engine::Ref<Engine::Scene_Object> Complete_Button;
  Engine::Template_Ref Req_Icon_Prefab;
  Engine::Ref<Engine::Layout_Group> Layout_Group_01;
  Engine::Ref<Engine::Canvas_Group> Canvas_Group;
  Engine::Ref<Engine::Scene_Object> Cover;  // shown while the popup asks for an answer

  ::Quest* Shown_Quest() const { return Quest_.Get(); }
  // Open with a start or complete button to answer.
  bool Asks_For_Answer() const;

  // Listens to the world's quests (Quest_Events); the game screen subscribes it.
  void Subscribe();
  void Show(Engine::Callback<> start_clicked_callback, Engine::Callback<> complete_clicked_callback, ::Quest& quest);
  // Closes the popup when it shows `quest`, or whatever it shows when `quest` is none.
  void Hide(::Quest* quest);
  void Start_Clicked();
  void Complete_Clicked();
  void On_Update(float delta_seconds) override;

  static void Describe(Engine::Class_Builder<Quest_Popup>& c);

 private:
  void Build_Popup();
  // Shows the start, in-progress or complete button for the quest's state now.
  void Show_Buttons(const ::Quest& quest);
  void Finish_Opening();
  // Runs the button's callback, then closes; the callback is taken first, since a
  // completion closes the popup itself.
  void Clicked(Engine::Callback<> callback);

  Engine::Callback<> Start_Clicked_Callback;
  Engine::Callback<> Complete_Clicked_Callback;
  Engine::Ref<::Quest> Quest_;
  std::vector<std::pair<Engine::Ref<Quest_Req_Icon>, size_t>> Icons_;  // each with its requirement's index
  bool Shown_Done_ = false;  // whether the buttons shown are those of met requirements
};
