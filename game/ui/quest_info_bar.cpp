/*
 * Shows a quest's text with a row of requirement icons and keeps their counts and check marks
 * current. Quest events open and close the bar; opening fades the text in, builds the icons with a
 * staggered pop-in, and then refreshes the two layout groups one after the other. While the bar is
 * open, each update polls the requirements instead of waiting for change events. An icon's refresh
 * reports the moment its check mark appears, and that report sets off the punch and the sound.
 */
#include "game/ui/quest_info_bar.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/entities/entity.h"
#include "game/entities/waterable_entity.h"
#include "game/items/item.h"
#include "game/player/player_control.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
#include "game/util/kelvar_utils.h"
#include "game/util/world_channel.h"
#include "game/world/structure.h"

namespace {

constexpr float Pop_Stagger = 0.15f;
constexpr float Pop_In_Seconds = 0.05f;
constexpr Engine::Vector3 Punch{0.5f, 0.5f, 0.5f};
constexpr float Punch_Seconds = 0.35f;
constexpr int Punch_Vibrato = 9;

// The picture of a requirement's icon; empty hides the icon.
std::string Requirement_Picture(const Quest::Requirement& req) {
  switch (req.Type) {
    case e_Action_Perform_Type::Collect: return Item::Get_Item_Icon(req.Item.Collect_Item_Type());
    case e_Action_Perform_Type::Build: return req.Structure ? req.Structure->Get_Icon() : std::string();
    // Without an entity to ask, a kill requirement falls back on the picture given in the
    // requirement itself; the other kinds end up with an empty picture.
    case e_Action_Perform_Type::Kill: return req.Entity ? req.Entity->Get_Icon() : req.Entity_Icon;
    case e_Action_Perform_Type::Complete: return req.Quest ? req.Quest->Get_Icon() : std::string();
    case e_Action_Perform_Type::Water: return req.Waterable_Entity ? req.Waterable_Entity->Get_Icon() : std::string();
    case e_Action_Perform_Type::Attack: break;
  }
  return {};
}

void Play_Sound(const char* name) {
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Play(name, false, false);
}

}  // namespace

void Quest_Req_Icon::Describe(Engine::Class_Builder<Quest_Req_Icon>& c) {
  c.Field("Item_Icon", &Quest_Req_Icon::Item_Icon)
      .Field("Progress_Text", &Quest_Req_Icon::Progress_Text)
      .Field("Check_Icon", &Quest_Req_Icon::Check_Icon);
}

// Returns null when the requirement gets no icon, so a caller cannot assume that icons and
// requirements share the same index.
Quest_Req_Icon* Quest_Req_Icon::Make(Engine::World& world, const Engine::Template_Ref& prefab,
                                     Engine::Scene_Object& parent, const Quest& quest, const Quest::Requirement& req,
                                     bool with_water) {
  // These two checks come before the instantiation, so a skipped requirement leaves no object
  // under the parent.
  if (req.Type == e_Action_Perform_Type::Attack) return nullptr;
  if (req.Type == e_Action_Perform_Type::Water && !with_water) return nullptr;
  Engine::Scene_Object* made = world.Instantiate(prefab.Name, &parent);
  Quest_Req_Icon* icon = made ? made->Get_Component<Quest_Req_Icon>() : nullptr;
  if (!icon) return nullptr;
  std::string picture = Requirement_Picture(req);
  if (Engine::Image* image = icon->Item_Icon.Get()) image->Sprite = picture;
  if (Engine::Text* progress = icon->Progress_Text.Get())
    progress->Object().Set_Active(req.Type == e_Action_Perform_Type::Collect);
  // A collect icon stays visible without a picture because its count still tells the player
  // something. A hidden icon is still returned and refreshed like the others.
  if (picture.empty() && req.Type != e_Action_Perform_Type::Collect) made->Set_Active(false);
  // The result is dropped on purpose: a requirement already met gets its check mark now, so the
  // first update does not celebrate it as new.
  icon->Refresh(quest, req);
  return icon;
}

// Returns true only on the call that turns the check mark on. With 3 items needed, going from 2 to
// 3 reports true once and later calls report false; if the requirement lapses, the mark goes and
// meeting it again reports again.
bool Quest_Req_Icon::Refresh(const Quest& quest, const Quest::Requirement& req) {
  if (req.Type == e_Action_Perform_Type::Collect)
    if (Engine::Text* progress = Progress_Text.Get()) {
      ::Player_Control* player = Kelvar::Player_Control.Get();
      int held = player ? player->Item_Count_In_Inventory(req.Item.Collect_Item_Type()) : 0;
      progress->Text = std::to_string(held) + "/" + std::to_string(req.Item.Count);
    }
  Engine::Scene_Object* check = Check_Icon.Get();
  // Without a check mark there is no earlier state to compare with, so such an icon never reports
  // a requirement as newly met.
  if (!check) return false;
  bool was_hidden = !check->Active_Self();
  bool met = quest.Requirement_Done(req);
  check->Set_Active(met);
  return met && was_hidden;
}

void Quest_Info_Bar::Describe(Engine::Class_Builder<Quest_Info_Bar>& c) {
  c.Field("Quest_Text", &Quest_Info_Bar::Quest_Text)
      .Field("Layout_Group_01", &Quest_Info_Bar::Layout_Group_01)
      .Field("Layout_Group_02", &Quest_Info_Bar::Layout_Group_02)
      .Field("Quest_Req_Icon_Info_Bar_Prefab", &Quest_Info_Bar::Quest_Req_Icon_Info_Bar_Prefab)
      .Field("Reqs_Panel", &Quest_Info_Bar::Reqs_Panel)
      .Field("Req_Icon_Anim_Delay", &Quest_Info_Bar::Req_Icon_Anim_Delay);
}

void Quest_Info_Bar::Subscribe() {
  Quest_Events& quests = World_Channel<Quest_Events>(World());
  Listen_Afresh(quests.Bar_Shown, Engine::Bind<&Quest_Info_Bar::Show>(this));
  Listen_Afresh(quests.Bar_Hidden, Engine::Bind<&Quest_Info_Bar::Hide>(this));
}

void Quest_Info_Bar::Show(::Quest& quest) {
  Quest_ = &quest;
  Object().Set_Active(true);
  if (Engine::Text* text = Quest_Text.Get()) {
    text->Text = quest.Get_Quest_Text();
    text->Set_Fade_Alpha(0);
    Engine::Tween_Manager::Of(World()).Fade(*text, 1, 0.5f);
  }
  Build_Icons();
  // The layout is refreshed in a deferred call, after the text and the icons of this quest have
  // been set.
  Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(0, Engine::Bind<&Quest_Info_Bar::Refresh_Layout_01>(this)));
}

void Quest_Info_Bar::Hide(::Quest* quest) {
  // A hide meant for an earlier quest must not close the bar once it shows the next one. Null is
  // ignored too and does not mean any quest.
  if (!quest || Quest_.Get() != quest) return;
  Object().Set_Active(false);
  // The pop sounds are callbacks in this sequence, so killing it also silences icons that have not
  // popped yet.
  Anim_Sequence.Kill();
  Quest_.Reset();
}

void Quest_Info_Bar::Build_Icons() {
  // Cleared ahead of the early returns below, so a quest that hides its icons leaves none of the
  // previous quest's icons to update.
  Quest_Req_Icons_.clear();
  Icon_Requirement_.clear();
  Anim_Sequence.Kill();
  ::Quest* quest = Quest_.Get();
  Engine::Scene_Object* panel = Reqs_Panel.Get();
  if (!quest || !panel) return;
  for (size_t i = 0; i < panel->Child_Count(); ++i) World().Destroy(*panel->Child(i));
  if (quest->Hide_Icons) {
    panel->Set_Active(false);
    return;
  }
  panel->Set_Active(true);
  for (size_t r = 0; r < quest->Requirements.size(); ++r)
    if (Quest_Req_Icon* icon = Quest_Req_Icon::Make(World(), Quest_Req_Icon_Info_Bar_Prefab, *panel, *quest,
                                                    quest->Requirements[r], true)) {
      Quest_Req_Icons_.emplace_back(icon);
      // Remembers which requirement each icon stands for: with Attack, Collect, Build the attack
      // gets no icon, so icons 0 and 1 hold requirements 1 and 2.
      Icon_Requirement_.push_back(r);
    }

  auto& tweens = Engine::Tween_Manager::Of(World());
  Anim_Sequence = tweens.Sequence();
  for (size_t i = 0; i < Quest_Req_Icons_.size(); ++i) {
    Engine::Scene_Object& icon = Quest_Req_Icons_[i]->Object();
    icon.Transform().Set_Local_Scale({0.01f, 0.01f, 0.01f});
    // Icons start 0.15 s apart. Counted from the delay, the first grows until 0.05 s and punches
    // until 0.40 s, while the second already starts at 0.15 s, so neighbouring pops overlap.
    float at = Req_Icon_Anim_Delay + Pop_Stagger * static_cast<float>(i);
    Anim_Sequence.Insert(at, tweens.Scale(icon, {1, 1, 1}, Pop_In_Seconds));
    Anim_Sequence.Insert(at + Pop_In_Seconds, tweens.Punch_Scale(icon, Punch, Punch_Seconds, Punch_Vibrato, 1));
    // The sound plays as the icon reaches full size and its punch begins.
    Anim_Sequence.Insert_Callback(at + Pop_In_Seconds, Engine::Callback<>::From_Function([] { Play_Sound("Pop"); }));
  }
}

void Quest_Info_Bar::On_Update(float) { Update_Indicators(); }

void Quest_Info_Bar::Update_Indicators() {
  ::Quest* quest = Quest_.Get();
  if (!quest || quest->Hide_Icons) return;
  for (size_t i = 0; i < Quest_Req_Icons_.size(); ++i) {
    Quest_Req_Icon* icon = Quest_Req_Icons_[i].Get();
    // The requirement list is read live, so an index stored when the icons were built is checked
    // against its present length before use.
    if (!icon || Icon_Requirement_[i] >= quest->Requirements.size()) continue;
    if (!icon->Refresh(*quest, quest->Requirements[Icon_Requirement_[i]])) continue;
    // A requirement just met: its check mark pops in.
    auto& tweens = Engine::Tween_Manager::Of(World());
    tweens.Punch_Scale(icon->Object(), Punch, Punch_Seconds, Punch_Vibrato, 1);
    if (Engine::Scene_Object* check = icon->Check_Icon.Get()) {
      // The check mark was switched on at full size by the refresh, so it is shrunk first and then
      // grows with a slight overshoot, over the same 0.35 s as the icon's punch.
      check->Transform().Set_Local_Scale({0.01f, 0.01f, 0.01f});
      tweens.Scale(*check, {1, 1, 1}, Punch_Seconds).Ease(Engine::e_Ease::Out_Back);
    }
    Play_Sound("Pop");
  }
}

void Quest_Info_Bar::Refresh_Layout_01() {
  if (Engine::Layout_Group* layout = Layout_Group_01.Get()) {
    layout->Set_Enabled(false);
    layout->Set_Enabled(true);
  }
  // The second group is scheduled from here and not from Show, so it is refreshed only after the
  // first group has been.
  Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(0, Engine::Bind<&Quest_Info_Bar::Refresh_Layout_02>(this)));
}

void Quest_Info_Bar::Refresh_Layout_02() {
  if (Engine::Layout_Group* layout = Layout_Group_02.Get()) {
    layout->Set_Enabled(false);
    layout->Set_Enabled(true);
  }
}
