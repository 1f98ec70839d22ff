/*
 * Offers the buttons that answer a tool's request and carries the choice back. Show replaces the
 * old buttons with up to two new ones, for the upgrade and for switching to the tool. A tap passes
 * through Tool_Button::Button_Clicked, directly or after a rewarded ad, to the popup's own
 * Button_Clicked, which hides the popup and calls the answer with true for the upgrade.
 */
#include "game/ui/tool_buttons_popup.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/items/item.h"
#include "game/services/kelvar.h"
#include "game/services/monetization_control.h"
#include "game/tools/attack_tool_control.h"
#include "game/util/world_channel.h"

namespace {
constexpr float RV_Lock_Seconds = 5;
constexpr float Missing_Item_Alpha = 0.7f;
}  // namespace

void Tool_Button::Describe(Engine::Class_Builder<Tool_Button>& c) {
  c.Field("Tool_Image", &Tool_Button::Tool_Image)
      .Field("Item_Image", &Tool_Button::Item_Image)
      .Field("RV_Image", &Tool_Button::RV_Image)
      .Field("Button", &Tool_Button::Button);
}

// The tool must not be null, as its kind is read without a test. A non-null item_required means
// the tool still lacks that item, and it alone decides the item picture, the dimming and whether
// the button takes taps.
void Tool_Button::Init_Button(Attack_Tool* tool, Tool_Button_Clicked clicked_callback, Item_Kind item_required, bool rv,
                              Tool_Answer answer) {
  Tool = tool;
  Button_Clicked_Callback = std::move(clicked_callback);
  RV_Button = rv;
  Answer = std::move(answer);
  if (Engine::Image* image = Tool_Image.Get())
    image->Sprite = Attack_Tool::Get_Attack_Tool_Image(tool->Tool_Kind(), rv || tool->RV_Upgrade_Active);
  if (item_required) {
    if (Engine::Image* item = Item_Image.Get()) {
      item->Sprite = Item::Get_Item_Icon(item_required);
      item->Object().Set_Active(true);
    }
    if (Engine::Image* image = Tool_Image.Get()) image->Color = Engine::Color{1, 1, 1, Missing_Item_Alpha};
  }
  if (rv)
    if (Engine::Image* badge = RV_Image.Get()) badge->Object().Set_Active(true);
  // A tool that lacks its item cannot start: its dimmed button takes no tap, and the
  // touch goes through to the ground (the tool asks again once the item is there).
  const bool usable = !item_required;
  if (auto* own = Object().Get_Component<Engine::Button>()) own->Interactable = usable;
  if (auto* backing = Object().Get_Component<Engine::Image>()) backing->Raycast_Target = usable;
  // Button may sit on another object than this one, so both get the same setting: either image
  // left as a raycast target would still catch the touch.
  if (Engine::Button* button = Button.Get()) {
    button->Interactable = usable;
    if (auto* image = button->Object().Get_Component<Engine::Image>()) image->Raycast_Target = usable;
    Engine::Add_Listener(button->Click_Listeners, Engine::Bind<&Tool_Button::Button_Clicked>(this));
  }
}

void Tool_Button::Button_Clicked() {
  if (!RV_Button) {
    if (Button_Clicked_Callback) Button_Clicked_Callback(Tool.Get(), false, Answer);
    return;
  }
  // The lock starts before the ad is asked for, so quick repeated taps cannot request a second
  // one.
  Start_Routine(Disable_Button_Temporary());
  ::Monetization_Control* ads = Kelvar::Monetization_Control.Get();
  if (!ads) return;
  // The reward outlives this button (the next request replaces the buttons): it
  // carries its own tool and answer.
  ads->Show_Rewarded(Engine::Callback<>::From_Function(
      [clicked = Button_Clicked_Callback, tool = Tool, answer = Answer, rv = RV_Button] {
        // The tool is looked up when the reward arrives, not when the button was tapped. If that
        // gives null, the popup's Hide does nothing and the answer is still called.
        if (clicked) clicked(tool.Get(), rv, answer);
      }));
}

Engine::Routine Tool_Button::Disable_Button_Temporary() {
  if (Engine::Button* button = Button.Get()) button->Interactable = false;
  co_await Engine::Wait_Seconds(RV_Lock_Seconds);
  // Looked up again because the button may have gone during the wait.
  if (Engine::Button* button = Button.Get()) button->Interactable = true;
}

void Tool_Buttons_Popup::Subscribe() {
  Tool_Request_Events& requests = World_Channel<Tool_Request_Events>(World());
  Listen_Afresh(requests.Asked, Engine::Bind<&Tool_Buttons_Popup::Show>(this));
  Listen_Afresh(requests.Withdrawn, Engine::Bind<&Tool_Buttons_Popup::Hide>(this));
}

void Tool_Buttons_Popup::Show(Attack_Tool* tool, Tool_Answer callback, Item_Kind item_required) {
  // An inactive tool with an upgrade on offer gets both buttons; an active tool whose upgrade is
  // running gets none. The tool must not be null.
  bool offers_upgrade = tool->RV_Upgrade_Enabled && !tool->RV_Upgrade_Active;
  bool offers_switch = !tool->Tool_Active();
  // A request with nothing to offer leaves the one shown whole, buttons and all.
  if (!offers_upgrade && !offers_switch) return;
  for (size_t i = 0; i < Object().Child_Count(); ++i) World().Destroy(*Object().Child(i));
  Requested_Tool = tool;
  // Stored before the buttons are made, because Add_Button copies it into each of them.
  Button_Clicked_Callback = std::move(callback);
  if (offers_upgrade) Add_Button(tool, item_required, true);
  if (offers_switch) Add_Button(tool, item_required, false);
  Object().Set_Active(true);
}

void Tool_Buttons_Popup::Add_Button(Attack_Tool* tool, Item_Kind item_required, bool rv) {
  Engine::Scene_Object* made = World().Instantiate(Tool_Button_Prefab.Name, &Object());
  Tool_Button* button = made ? made->Get_Component<Tool_Button>() : nullptr;
  if (!button) return;
  // Each button has its own name, so a scripted tap can pick one.
  made->Set_Name(rv ? "RV_Tool_Button" : "Tool_Button");
  button->Init_Button(tool, Engine::Bind<&Tool_Buttons_Popup::Button_Clicked>(this), item_required, rv,
                      Button_Clicked_Callback);
}

void Tool_Buttons_Popup::Hide(Attack_Tool* tool) {
  // A withdrawal from a tool other than the one last shown is ignored, so it cannot close a newer
  // request. The null test matters when the requested tool is gone: null would otherwise match
  // null.
  if (Requested_Tool.Get() == tool && tool) Object().Set_Active(false);
}

void Tool_Buttons_Popup::Button_Clicked(Attack_Tool* tool, bool rv, Tool_Answer answer) {
  // Hidden before the answer runs, so a new request the answer raises for the same tool stays on
  // screen.
  Hide(tool);
  if (answer) answer(rv);
}
