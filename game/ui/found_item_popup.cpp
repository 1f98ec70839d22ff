/*
 * Shows a found item on a card with a pickup button, and spoken lines in a talk bubble. The item
 * popup keeps its caller's callback from Show until Hide, and a click runs it, closes the popup
 * and plays a sound. The bubble follows the world's Talk_Events: a spoken line replaces the text,
 * and an ended line closes the bubble only if that line is still the one shown. New bubble text is
 * followed by a delayed layout refresh.
 */
#include "game/ui/found_item_popup.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/items/settings.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
#include "game/util/kelvar_utils.h"
#include "game/util/world_channel.h"
#include "game/world/talk_bubble_trigger.h"

void Found_Item_Popup::Describe(Engine::Class_Builder<Found_Item_Popup>& c) {
  c.Field("Item_Image", &Found_Item_Popup::Item_Image)
      .Field("Item_Text", &Found_Item_Popup::Item_Text)
      .Field("Card", &Found_Item_Popup::Card)
      .Operation<&Found_Item_Popup::Pickup_Clicked>("Pickup_Clicked");
}

void Talk_Bubble::Describe(Engine::Class_Builder<Talk_Bubble>& c) { c.Field("Bubble_Text", &Talk_Bubble::Bubble_Text); }

void Found_Item_Popup::Show(Engine::Callback<> pickup_clicked, const std::string& item_image,
                            const std::string& item_text) {
  Pickup_Clicked_Callback = std::move(pickup_clicked);
  if (Engine::Image* image = Item_Image.Get()) image->Sprite = item_image;
  if (Engine::Text* text = Item_Text.Get()) text->Text = Kelvar_Utils::Markup_Richtext(item_text);
  Object().Set_Active(true);
  const ::Settings* settings = Kelvar::Settings.Get();
  // Without settings the popup is already open and filled; only the opening animation is skipped.
  if (!settings) return;
  Engine::Scene_Object& card = Card ? *Card : Object();
  auto& tweens = Engine::Tween_Manager::Of(World());
  // A tween left from an earlier opening has to go before the start scale is set, or the two would
  // both drive the card's scale.
  tweens.Kill_Tweens_Of(card);
  card.Transform().Set_Local_Scale(settings->Window_Open_Anim_Start_Scale);
  tweens.Scale(card, Engine::Vector3::One(), settings->Window_Open_Anim_Duration).Ease(Engine::e_Ease::Out_Cubic);
}

void Found_Item_Popup::Hide() {
  Pickup_Clicked_Callback = {};
  Object().Set_Active(false);
}

void Found_Item_Popup::Pickup_Clicked() {
  // Works on a copy, because the callback may itself call Hide or Show, which replaces the member
  // while it is being run. An empty callback is skipped, and the click still closes the popup.
  Engine::Callback<> pickup = Pickup_Clicked_Callback;
  if (pickup) pickup();
  Hide();
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Play("Button_Click", false, false);
}

Engine::Layout_Group* Talk_Bubble::Layout_Group_01() {
  if (!Layout_Group_01_.Get()) Layout_Group_01_ = Object().Get_Component<Engine::Vertical_Layout_Group>();
  return Layout_Group_01_.Get();
}

void Talk_Bubble::On_Start() {
  Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(0, Engine::Bind<&Talk_Bubble::Refresh_Layout>(this)));
}

void Talk_Bubble::Show(const std::string& text) {
  Object().Set_Active(true);
  // Keeps the line as it was spoken, before markup, because Hide_Line compares it with the plain
  // text of the line that ended.
  Shown_Text_ = text;
  if (Engine::Text* label = Bubble_Text.Get()) label->Text = Kelvar_Utils::Markup_Richtext(text);
  Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(0, Engine::Bind<&Talk_Bubble::Refresh_Layout>(this)));
}

void Talk_Bubble::Hide() {
  Shown_Text_.clear();
  Object().Set_Active(false);
}

// If a second line is spoken before the first has ended, the end of the first no longer matches
// and the second stays up.
void Talk_Bubble::Hide_Line(const std::string& text) {
  if (Object().Active_Self() && Shown_Text_ == text) Hide();
}

void Talk_Bubble::Subscribe() {
  Talk_Events& talk = World_Channel<Talk_Events>(World());
  Listen_Afresh(talk.Spoken, Engine::Bind<&Talk_Bubble::Show>(this));
  Listen_Afresh(talk.Ended, Engine::Bind<&Talk_Bubble::Hide_Line>(this));
}

// Switching the group off and on makes it arrange its children again for the new text. It ends up
// enabled whatever its state was before.
void Talk_Bubble::Refresh_Layout() {
  if (Engine::Layout_Group* layout = Layout_Group_01()) {
    layout->Set_Enabled(false);
    layout->Set_Enabled(true);
  }
}
