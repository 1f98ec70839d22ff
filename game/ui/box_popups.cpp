/*
 * Opens a popup when the player enters a box, fills it from that box, and passes button presses on
 * to the box. The world's Box_Events channel calls Show, which remembers the box, fills the
 * widgets and ends in the shared Open, where the buttons and the camera are set. A press on the
 * rewarded button goes through Request_Collect and finishes later, in the advertisement's
 * callback; a press on the free one opens the box and closes the popup at once. The base class
 * reaches the remembered box only through Forget_Box and Shows, since each popup keeps its own
 * type of reference.
 */
#include "game/ui/box_popups.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/items/item.h"
#include "game/player/camera_control.h"
#include "game/services/kelvar.h"
#include "game/services/monetization_control.h"
#include "game/util/world_channel.h"
#include "game/world/boxes.h"

namespace {
constexpr float Button_Lock_Seconds = 5;
}  // namespace

// T is the concrete popup, because Collect_Clicked and Free_Clicked are members of the derived
// classes and not of Box_Popup.
template <class T>
void Box_Popup::Describe(Engine::Class_Builder<T>& c) {
  c.Field("Button", &Box_Popup::Button)
      .Field("Free_Button", &Box_Popup::Free_Button)
      .template Operation<&T::Collect_Clicked>("Collect_Clicked")
      .template Operation<&T::Free_Clicked>("Free_Clicked");
}

void Item_Box_Popup::Describe(Engine::Class_Builder<Item_Box_Popup>& c) {
  Box_Popup::Describe(c);
  c.Field("Content_Group", &Item_Box_Popup::Content_Group).Field("Item_Icon_Prefab", &Item_Box_Popup::Item_Icon_Prefab);
}

void Powerup_Box_Popup::Describe(Engine::Class_Builder<Powerup_Box_Popup>& c) {
  Box_Popup::Describe(c);
  c.Field("Title_Text", &Powerup_Box_Popup::Title_Text)
      .Field("Desc_Text", &Powerup_Box_Popup::Desc_Text)
      .Field("Powerup_Image", &Powerup_Box_Popup::Powerup_Image);
}

// For a free box whose advertisement gives no more, only the free button shows; when it gives
// more, both do. A box that is not free shows the rewarded button alone. Both buttons are made
// pressable again here, because a lock from an earlier box may still be on them.
void Box_Popup::Open(bool free_open, bool rewarded_gives_more) {
  Engine::Button* free = Free_Button.Get();
  // Without a free button to offer, the rewarded one stays the way to open the box.
  bool offer_free = free && free_open;
  Object().Set_Active(true);
  if (free) {
    free->Object().Set_Active(offer_free);
    free->Interactable = true;
  }
  if (Engine::Button* button = Button.Get()) {
    button->Object().Set_Active(!offer_free || rewarded_gives_more);
    button->Interactable = true;
  }
  if (::Camera_Control* camera = Kelvar::Camera_Control.Get()) camera->Set_Game_Camera_Station_Drop();
}

// The box is forgotten as well as hidden, so a later Shows is false for it and a late reward does
// not close the popup a second time.
void Box_Popup::Hide() {
  Forget_Box();
  Object().Set_Active(false);
  if (::Camera_Control* camera = Kelvar::Camera_Control.Get()) camera->Set_Game_Camera_Default();
}

template <class Box>
void Box_Popup::Request_Collect(Box* box) {
  // The lock comes before the checks, so a press locks the buttons even when there is no box or no
  // advertisement service.
  Start_Routine(Lock_Button());
  ::Monetization_Control* ads = Kelvar::Monetization_Control.Get();
  if (!box || !ads) return;
  // The reward may arrive long after the press, when the box or the popup is gone. The callback
  // therefore holds references and looks both up again, instead of keeping plain pointers.
  Engine::Ref<Box> pressed_for(box);
  Engine::Ref<Box_Popup> popup(this);
  ads->Show_Rewarded(Engine::Callback<>::From_Function([pressed_for, popup] {
    Box* watched = pressed_for.Get();
    if (!watched) return;
    watched->Collect();
    // The popup closes only over the box it was watched for, not over another one.
    if (Box_Popup* p = popup.Get(); p && p->Shows(watched)) p->Hide();
  }));
}

template <class Box>
void Box_Popup::Open_Free(Box* box) {
  if (!box) return;
  box->Open_Free();
  Hide();
}

// The unlock depends on the timer alone, not on the advertisement's outcome, so one that never
// pays out does not leave the buttons dead.
Engine::Routine Box_Popup::Lock_Button() {
  // The free button too: opening for free while the advertisement runs would lose its reward.
  for (const Engine::Ref<Engine::Button>& b : {Button, Free_Button})
    if (Engine::Button* button = b.Get()) button->Interactable = false;
  co_await Engine::Wait_Seconds(Button_Lock_Seconds);
  for (const Engine::Ref<Engine::Button>& b : {Button, Free_Button})
    if (Engine::Button* button = b.Get()) button->Interactable = true;
}

// Each box class has its own channel, so the item popup does not react to power-up boxes. Show is
// taken from the concrete popup, while Hide is the shared one.
template <class Box, class Popup>
void Box_Popup::Subscribe_To_Boxes(Popup* popup) {
  Box_Events<Box>& boxes = World_Channel<Box_Events<Box>>(popup->World());
  Listen_Afresh(boxes.Entered, Engine::Bind<&Popup::Show>(popup));
  Listen_Afresh(boxes.Left, Engine::Bind<&Box_Popup::Hide>(popup));
}

void Item_Box_Popup::Subscribe() { Subscribe_To_Boxes<::Item_Box>(this); }

// The box must not be null. It is remembered first, then the icons left from the previous box are
// removed, because each Show adds one icon per Collect_Set: a box with two sets gets two icons. A
// set whose icon cannot be created is skipped, and Open comes last to choose the buttons.
void Item_Box_Popup::Show(::Item_Box* item_box) {
  Item_Box_ = item_box;
  if (Engine::Scene_Object* content = Content_Group.Get())
    for (size_t i = 0; i < content->Child_Count(); ++i) World().Destroy(*content->Child(i));
  Object().Set_Active(true);
  if (Engine::Scene_Object* content = Content_Group.Get())
    for (const Collect_Set& set : item_box->Items) {
      Engine::Scene_Object* icon = World().Instantiate(Item_Icon_Prefab.Name, content);
      if (!icon) continue;
      if (auto* image = icon->Get_Component_In_Children<Engine::Image>(true))
        image->Sprite = Item::Get_Item_Icon(set.Collect_Item);
      if (auto* count = icon->Get_Component_In_Children<Engine::Text>(true)) count->Text = std::to_string(set.Count);
    }
  Open(item_box->Free_Open, item_box->Rewarded_Gives_More());
}

void Item_Box_Popup::Collect_Clicked() { Request_Collect(Item_Box_.Get()); }

void Item_Box_Popup::Free_Clicked() { Open_Free(Item_Box_.Get()); }

bool Item_Box_Popup::Shows(const Engine::Component* box) const { return Item_Box_.Get() == box; }

void Powerup_Box_Popup::Subscribe() { Subscribe_To_Boxes<::Powerup_Box>(this); }

// The box must not be null. A text or image that is not bound in content is passed over, and the
// rest is still filled in.
void Powerup_Box_Popup::Show(::Powerup_Box* powerup_box) {
  Powerup_Box_ = powerup_box;
  Object().Set_Active(true);
  if (Engine::Text* title = Title_Text.Get()) title->Text = powerup_box->Title_Text;
  if (Engine::Text* desc = Desc_Text.Get()) desc->Text = powerup_box->Desc_Text;
  if (Engine::Image* image = Powerup_Image.Get()) image->Sprite = powerup_box->Powerup_Image;
  Open(powerup_box->Free_Open, powerup_box->Rewarded_Gives_More());
}

void Powerup_Box_Popup::Collect_Clicked() { Request_Collect(Powerup_Box_.Get()); }

void Powerup_Box_Popup::Free_Clicked() { Open_Free(Powerup_Box_.Get()); }

bool Powerup_Box_Popup::Shows(const Engine::Component* box) const { return Powerup_Box_.Get() == box; }
