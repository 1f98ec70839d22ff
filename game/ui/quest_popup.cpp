/*
 * Fills the quest card and keeps it current while it is open. Show, reached through the world's
 * quest events, stores the two callbacks and the quest, builds the card almost transparent and
 * leaves Finish_Opening to a deferred call that makes it opaque. On_Update then polls the quest,
 * and Show_Buttons picks the button from its state. A click runs the stored callback and ends in
 * Hide, which drops the quest reference that On_Update tests before doing any work.
 */
#include "game/ui/quest_popup.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/player/camera_control.h"
#include "game/quests/quest.h"
#include "game/services/kelvar.h"
#include "game/ui/quest_info_bar.h"
#include "game/util/kelvar_utils.h"
#include "game/util/world_channel.h"

namespace {
// Laid out but not yet seen, until the layout has been redone on the next frame.
constexpr float Opening_Alpha = 0.001f;

void Set_Shown(Engine::Ref<Engine::Scene_Object>& object, bool shown) {
  if (Engine::Scene_Object* o = object.Get()) o->Set_Active(shown);
}
}  // namespace

void Quest_Popup::Describe(Engine::Class_Builder<Quest_Popup>& c) {
  c.Field("Quest_Text", &Quest_Popup::Quest_Text)
      .Field("Reqs_Panel", &Quest_Popup::Reqs_Panel)
      .Field("Start_Button", &Quest_Popup::Start_Button)
      .Field("Working_Text", &Quest_Popup::Working_Text)
      .Field("Complete_Button", &Quest_Popup::Complete_Button)
      .Field("Req_Icon_Prefab", &Quest_Popup::Req_Icon_Prefab)
      .Field("Layout_Group_01", &Quest_Popup::Layout_Group_01)
      .Field("Canvas_Group", &Quest_Popup::Canvas_Group)
      .Field("Cover", &Quest_Popup::Cover)
      .Operation<&Quest_Popup::Start_Clicked>("Start_Clicked")
      .Operation<&Quest_Popup::Complete_Clicked>("Complete_Clicked");
}

void Quest_Popup::Subscribe() {
  Quest_Events& quests = World_Channel<Quest_Events>(World());
  Listen_Afresh(quests.Popup_Asked, Engine::Bind<&Quest_Popup::Show>(this));
  Listen_Afresh(quests.Popup_Closed, Engine::Bind<&Quest_Popup::Hide>(this));
}

void Quest_Popup::Show(Engine::Callback<> start_clicked_callback, Engine::Callback<> complete_clicked_callback,
                       ::Quest& quest) {
  Start_Clicked_Callback = std::move(start_clicked_callback);
  Complete_Clicked_Callback = std::move(complete_clicked_callback);
  Quest_ = &quest;
  // Activated before Build_Popup, because Asks_For_Answer tests this object's own active flag: in
  // the other order the cover would stay hidden over a start or complete button.
  Object().Set_Active(true);
  if (Engine::Canvas_Group* group = Canvas_Group.Get()) group->Alpha = Opening_Alpha;
  Build_Popup();
  if (::Camera_Control* camera = Kelvar::Camera_Control.Get()) camera->Set_Game_Camera_Quest();
  Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(0, Engine::Bind<&Quest_Popup::Finish_Opening>(this)));
}

void Quest_Popup::Build_Popup() {
  ::Quest* quest = Quest_.Get();
  // The card is first put into an empty state, so a build without a quest leaves this text and no
  // buttons or cover, rather than those of the quest shown before.
  if (Engine::Text* text = Quest_Text.Get()) text->Text = ":)";
  Engine::Scene_Object* panel = Reqs_Panel.Get();
  if (panel)
    for (size_t i = 0; i < panel->Child_Count(); ++i) World().Destroy(*panel->Child(i));
  Icons_.clear();
  Set_Shown(Start_Button, false);
  Set_Shown(Working_Text, false);
  Set_Shown(Complete_Button, false);
  Set_Shown(Cover, false);
  if (!quest) return;
  if (Engine::Text* text = Quest_Text.Get()) text->Text = quest->Get_Quest_Text();
  if (panel) {
    panel->Set_Active(!quest->Hide_Icons);
    // Make returns null for a requirement without an icon, so each icon is stored with its
    // requirement's index. With an attack at 0 and an item at 1, Icons_ holds a single pair whose
    // index is 1.
    if (!quest->Hide_Icons)
      for (size_t i = 0; i < quest->Requirements.size(); ++i)
        if (Quest_Req_Icon* icon =
                Quest_Req_Icon::Make(World(), Req_Icon_Prefab, *panel, *quest, quest->Requirements[i], false))
          Icons_.emplace_back(icon, i);
  }
  Show_Buttons(*quest);
}

void Quest_Popup::On_Update(float) {
  ::Quest* quest = Quest_.Get();
  if (!quest) return;
  for (const auto& [icon, index] : Icons_)
    if (icon && index < quest->Requirements.size()) icon->Refresh(*quest, quest->Requirements[index]);
  // Compared with the value Show_Buttons cached, so the buttons are switched only when the
  // requirements become met or unmet. Picking up the last item of a started quest replaces
  // Working_Text with Complete_Button; spending it brings the text back.
  if (quest->Requirements_Done() != Shown_Done_) Show_Buttons(*quest);
}

void Quest_Popup::Show_Buttons(const ::Quest& quest) {
  Set_Shown(Start_Button, false);
  Set_Shown(Working_Text, false);
  Set_Shown(Complete_Button, false);
  bool done = Shown_Done_ = quest.Requirements_Done();
  switch (quest.State) {
    // An enabled quest whose requirements are already met goes straight to the complete button,
    // without a start.
    case Quest::e_Quest_State::Enabled: Set_Shown(done ? Complete_Button : Start_Button, true); break;
    case Quest::e_Quest_State::Started:
    case Quest::e_Quest_State::Paused: Set_Shown(done ? Complete_Button : Working_Text, true); break;
    default: break;
  }
  // Must come last: Asks_For_Answer reads the active flags of the buttons set just above.
  Set_Shown(Cover, Asks_For_Answer());
}

bool Quest_Popup::Asks_For_Answer() const {
  auto shown = [](const Engine::Ref<Engine::Scene_Object>& o) { return o && o->Active_Self(); };
  return Object().Active_Self() && (shown(Start_Button) || shown(Complete_Button));
}

void Quest_Popup::Finish_Opening() {
  if (Engine::Layout_Group* layout = Layout_Group_01.Get()) {
    layout->Set_Enabled(false);
    layout->Set_Enabled(true);
  }
  if (Engine::Canvas_Group* group = Canvas_Group.Get()) group->Alpha = 1;
}

void Quest_Popup::Hide(::Quest* quest) {
  // A close meant for another quest is ignored, so it cannot shut the card of the quest now shown.
  if (quest && Quest_.Get() != quest) return;
  Start_Clicked_Callback = nullptr;
  Complete_Clicked_Callback = nullptr;
  Quest_.Reset();
  Object().Set_Active(false);
  if (::Camera_Control* camera = Kelvar::Camera_Control.Get()) camera->Set_Game_Camera_Default();
}

void Quest_Popup::Clicked(Engine::Callback<> callback) {
  // The click sound is every button's, played by the audio control.
  if (callback) callback();
  Hide(nullptr);
}

void Quest_Popup::Start_Clicked() { Clicked(Start_Clicked_Callback); }
void Quest_Popup::Complete_Clicked() { Clicked(Complete_Clicked_Callback); }
