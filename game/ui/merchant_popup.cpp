/*
 * Shows a merchant's price list as rows with sell buttons and passes each sale on to that
 * merchant. World events open and close the popup; opening stores the merchant first, because
 * building the rows reads it. A tap goes from the row through its stored callback to the popup,
 * which sells one item and then checks every row's button again. Items collected meanwhile lead to
 * the same check through the player's action events.
 */
#include "game/ui/merchant_popup.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/items/item.h"
#include "game/player/camera_control.h"
#include "game/player/player_control.h"
#include "game/services/kelvar.h"
#include "game/ui/auto_repeat_button.h"
#include "game/util/kelvar_utils.h"
#include "game/util/world_channel.h"
#include "game/world/merchant.h"

namespace {
constexpr float Punch = 0.1f;
constexpr float Punch_Seconds = 0.1f;
}  // namespace

void Merchant_List_Item::Describe(Engine::Class_Builder<Merchant_List_Item>& c) {
  c.Field("Item_Icon", &Merchant_List_Item::Item_Icon)
      .Field("Item_Price", &Merchant_List_Item::Item_Price)
      .Field("Sell_Button", &Merchant_List_Item::Sell_Button)
      .Operation<&Merchant_List_Item::Sell_Clicked>("Sell_Clicked");
}

void Merchant_List_Item::Init(Item_Kind kind, int price, Engine::Callback<Item_Kind> callback) {
  Item_Type = kind;
  if (Engine::Image* icon = Item_Icon.Get()) {
    icon->Sprite = Item::Get_Item_Icon(kind);
    // The punch scales the icon's parent, so anything else under that parent swells along with the
    // icon.
    Icon_Parent = icon->Object().Parent();
  }
  if (Engine::Text* label = Item_Price.Get()) label->Text = std::to_string(price);
  Sell_Clicked_Callback = std::move(callback);
  Layout_Group_01 = Object().Get_Component_In_Children<Engine::Horizontal_Layout_Group>(true);
  Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(0, Engine::Bind<&Merchant_List_Item::Refresh_Layout>(this)));
}

void Merchant_List_Item::Refresh_Layout() {
  if (Engine::Layout_Group* layout = Layout_Group_01.Get()) {
    layout->Set_Enabled(false);
    layout->Set_Enabled(true);
  }
}

void Merchant_List_Item::Set_Button_Enabled(bool enabled) {
  if (Auto_Repeat_Button* button = Sell_Button.Get()) button->Set_Enabled(enabled);
}

void Merchant_List_Item::Sell_Clicked() {
  // A row that was never initialised neither sells nor animates.
  if (!Sell_Clicked_Callback) return;
  Sell_Clicked_Callback(Item_Type);
  Engine::Scene_Object* icon = Icon_Parent.Get();
  if (!icon) return;
  auto& tweens = Engine::Tween_Manager::Of(World());
  // A held button can sell again before the 0.1 s punch has ended, so the scale goes back to one
  // and the old punch is dropped first; otherwise the next one would start from a swollen icon.
  icon->Transform().Set_Local_Scale(Engine::Vector3::One());
  tweens.Kill_Tweens_Of(*icon);
  tweens.Punch_Scale(*icon, {Punch, Punch, Punch}, Punch_Seconds, 10, 1);
}

void Merchant_Popup::Show(::Merchant* merchant) {
  Merchant_ = merchant;
  Object().Set_Active(true);
  Listen_To_Player(true);
  Build_Popup();
  if (::Camera_Control* camera = Kelvar::Camera_Control.Get()) camera->Set_Game_Camera_Quest();
}

void Merchant_Popup::Hide(::Merchant* merchant) {
  // While merchant B is shown, a close event from A is ignored. If the shown merchant no longer
  // exists, a close from any merchant goes through.
  if (merchant && Merchant_.Get() && Merchant_.Get() != merchant) return;
  Merchant_ = nullptr;
  Object().Set_Active(false);
  Listen_To_Player(false);
  if (::Camera_Control* camera = Kelvar::Camera_Control.Get()) camera->Set_Game_Camera_Default();
}

void Merchant_Popup::Subscribe() {
  Merchant_Events& merchants = World_Channel<Merchant_Events>(World());
  Listen_Afresh(merchants.Entered, Engine::Bind<&Merchant_Popup::Show>(this));
  Listen_Afresh(merchants.Closed, Engine::Bind<&Merchant_Popup::Hide>(this));
}

// The player holds a callback bound to this popup, so it has to be taken back before the popup is
// gone, even if it was never hidden.
void Merchant_Popup::On_Destroy() { Listen_To_Player(false); }

void Merchant_Popup::Listen_To_Player(bool listen) {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  if (!player) return;
  // The callback is bound afresh on each call, so removal finds the earlier one by comparison and
  // no handle is kept.
  const auto callback = Engine::Bind<&Merchant_Popup::On_Player_Action>(this);
  player->Remove_Action_Listener(callback);  // shown twice, it still hears each action once
  if (listen) player->Add_Action_Listener(callback);
}

void Merchant_Popup::On_Player_Action(Action_Info info) {
  // Sales need no handling here, because the sell click refreshes the buttons itself.
  if (info.Action_Type == e_Action_Perform_Type::Collect) Update_Popup();
}

void Merchant_Popup::Sell_Item_Clicked(Item_Kind kind) {
  if (::Merchant* merchant = Merchant_.Get()) merchant->Sell_Item(kind, 1);
  Update_Popup();
}

void Merchant_Popup::Build_Popup() {
  // Old rows are looked up among the children, inactive ones included, so rows that the list never
  // held are cleared too.
  std::vector<Merchant_List_Item*> old_rows;
  Object().Get_Components_In_Children(old_rows, true);
  for (Merchant_List_Item* row : old_rows) World().Destroy(row->Object());
  List_Items.clear();
  ::Merchant* merchant = Merchant_.Get();
  if (!merchant) return;
  for (const Item_Price& price : merchant->Item_Prices) {
    Engine::Scene_Object* made = World().Instantiate(Merchant_List_Item_Prefab.Name, &Object());
    auto* row = made ? made->Get_Component<Merchant_List_Item>() : nullptr;
    if (!row) continue;
    // Each row is named after its kind, so a scripted tap can pick one.
    made->Set_Name(std::string("Sell_") +
                   std::string(Engine::Enum_Names<e_Item_Type>::Names[static_cast<int>(price.Item_Type)]));
    row->Init(price.Type(), price.Price, Engine::Bind<&Merchant_Popup::Sell_Item_Clicked>(this));
    List_Items.push_back(row);
  }
  Update_Popup();
}

// Without a merchant every button is disabled, so a row left on screen cannot offer a sale that
// has no buyer.
void Merchant_Popup::Update_Popup() {
  ::Merchant* merchant = Merchant_.Get();
  for (const Engine::Ref<Merchant_List_Item>& ref : List_Items)
    if (Merchant_List_Item* row = ref.Get())
      row->Set_Button_Enabled(merchant && merchant->Can_Sell_Item(row->Item_Type, 1));
}
