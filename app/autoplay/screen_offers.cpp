#include "app/autoplay/screen_offers.h"

#include <algorithm>
#include <string_view>

#include "app/autoplay/found_below.h"
#include "app/autoplay/quest_needs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"
#include "game/crafting/craft_station.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/crafting/craft_station_worker.h"
#include "game/entities/entity.h"
#include "game/items/item.h"
#include "game/player/player_control.h"
#include "game/services/kelvar.h"
#include "game/shell/screens.h"
#include "game/ui/auto_repeat_button.h"
#include "game/ui/box_popups.h"
#include "game/ui/craft_station_popups.h"
#include "game/ui/found_item_popup.h"
#include "game/ui/merchant_popup.h"
#include "game/ui/powerup_hud.h"
#include "game/ui/quest_popup.h"
#include "game/ui/tool_buttons_popup.h"
#include "game/world/merchant.h"

namespace {

bool Showing(const Engine::Scene_Object* object) { return object && object->Active_In_Hierarchy(); }
bool Showing(const Engine::Component* component) { return component && Showing(&component->Object()); }

bool Inside(const Engine::Scene_Object* hit, const Engine::Scene_Object& object) {
  for (; hit; hit = hit->Parent())
    if (hit == &object) return true;
  return false;
}

class Offers {
 public:
  explicit Offers(Engine::World& world) : World_(world) {}

  void Tap(Engine::Button* button, std::string_view what) {
    if (button && Showing(button) && button->Is_Interactable()) Add(button->Object(), false, what);
  }
  void Tap(Engine::Scene_Object* object, std::string_view what) {
    if (Showing(object)) Tap(object->Get_Component<Engine::Button>(), what);
  }
  // The first interactable button at or below `object`, found among `buttons`.
  void Tap_Any(Engine::Scene_Object* object, Found_Below<Engine::Button>& buttons, std::string_view what) {
    if (!Showing(object)) return;
    if (Engine::Button* button = buttons.Find(*object, [](Engine::Button& b) { return b.Is_Interactable(); }))
      Tap(button, what);
  }
  // `what` and `detail` name the offer in the log.
  void Hold(Auto_Repeat_Button* button, std::string_view what, std::string_view detail = {}) {
    if (button && Showing(button) && button->Enabled()) Add(button->Object(), true, what, detail);
  }

  std::vector<Screen_Offer> Found;

 private:
  void Add(Engine::Scene_Object& element, bool hold, std::string_view what, std::string_view detail = {}) {
    Engine::Vector2 point;
    if (Press_Point(World_, element, point)) Found.push_back({&element, point, hold, std::string(what).append(detail)});
  }
  Engine::World& World_;
};

// What the screen's walks found, held from one look to the next while the tree stands.
struct Screen_Walks {
  Found_Below<Engine::Button> Completed_Buttons, Failed_Buttons, Found_Item_Buttons;
  Found_Below<Tool_Button> Tools;
  Found_Below<Powerup_Button> Powerups;
};

// Whether another of the player's tools is at work on a target now.
bool Another_Tool_At_Work(const Attack_Tool* tool) {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  if (!player) return false;
  std::vector<Attack_Tool*> tools;
  player->Object().Get_Components_In_Children(tools);
  return std::any_of(tools.begin(), tools.end(), [tool](const Attack_Tool* other) {
    return other != tool && other->Tool_Active() && other->Auto_Attack_Running && other->Has_Targets();
  });
}

// Whether a tool that asks to be taken serves the target: one that works on it when it is
// a living thing (two tools asking in turn would otherwise take turns); for an item to
// pick up, one that takes the hand from no tool at work (a can offered again as water
// comes in must not stop the collector drawing it); any other time, any.
bool Works_On_Target(const Attack_Tool* tool, const Engine::Component* target) {
  const Entity* entity = dynamic_cast<const Entity*>(target);
  if (!tool) return true;
  if (!entity) return !dynamic_cast<const Item*>(target) || !Another_Tool_At_Work(tool);
  const std::vector<Entity*> targets = tool->Targets();
  return std::find(targets.begin(), targets.end(), entity) != targets.end();
}

// Whether `unit` belongs to the station that `target` is or is a part of.
bool Unit_Of_Target(const Engine::Component* unit, const Engine::Component* target) {
  const Craft_Station* station = target ? target->Object().Get_Component_In_Parent<Craft_Station>() : nullptr;
  return unit && station && unit->Object().Get_Component_In_Parent<Craft_Station>() == station;
}

}  // namespace

bool Press_Point(Engine::World& world, Engine::Scene_Object& object, Engine::Vector2& point) {
  if (!object.Active_In_Hierarchy()) return false;
  const Engine::Pointer_Dispatch& pointers = Engine::Pointer_Dispatch::Of(world);
  const Engine::Rect rect = Engine::Ui_Frame::Of(object, pointers.Screen_Size()).Screen_Rect();
  // The middle first, then towards the corners and the edges: a badge or a count may lie
  // over a part.
  for (Engine::Vector2 share : {Engine::Vector2{0.5f, 0.5f},
                                {0.3f, 0.3f},
                                {0.7f, 0.3f},
                                {0.3f, 0.7f},
                                {0.7f, 0.7f},
                                {0.12f, 0.5f},
                                {0.88f, 0.5f},
                                {0.5f, 0.12f},
                                {0.5f, 0.88f}}) {
    const Engine::Vector2 at{rect.Min.x + rect.Size().x * share.x, rect.Min.y + rect.Size().y * share.y};
    if (Inside(pointers.Hit_Test(at), object)) {
      point = at;
      return true;
    }
  }
  return false;
}

bool Level_Completed_Showing() {
  ::UI_Control* ui = Kelvar::UI_Control.Get();
  return ui && Showing(ui->Level_Completed_Screen.Get());
}

std::vector<Screen_Offer> Screen_Offers(Engine::World& world, const Offer_Policy& policy) {
  static thread_local Screen_Walks walks;
  Offers offers(world);
  ::UI_Control* ui = Kelvar::UI_Control.Get();
  if (!ui) return {};
  if (policy.Next_Level && ui->Level_Completed_Screen)
    offers.Tap_Any(&ui->Level_Completed_Screen->Object(), walks.Completed_Buttons, "next level");
  if (ui->Level_Failed_Screen)
    offers.Tap_Any(&ui->Level_Failed_Screen->Object(), walks.Failed_Buttons, "level failed: go on");
  ::Game_Screen* screen = ui->Game_Screen.Get();
  if (!Showing(screen)) return std::move(offers.Found);

  if (::Found_Item_Popup* found = screen->Found_Item_Popup.Get())
    offers.Tap_Any(&found->Object(), walks.Found_Item_Buttons, "found item");
  if (::Quest_Popup* popup = screen->Quest_Popup.Get(); Showing(popup)) {
    offers.Tap(popup->Start_Button.Get(), "start quest");
    offers.Tap(popup->Complete_Button.Get(), "complete quest");
  }
  offers.Tap(screen->Tap_To_Start_Button.Get(), "tap to start");
  offers.Tap(screen->Next_Button.Get(), "next");

  // The rewarded tool first when the advertisements pay; the plain one otherwise.
  for (bool rewarded : {true, false})
    walks.Tools.Find(screen->Object(), [&](Tool_Button& tool) {
      if (tool.RV_Button == rewarded && (!rewarded || policy.Rewarded_Ads) &&
          Works_On_Target(tool.Tool.Get(), policy.Target))
        offers.Tap(tool.Button.Get(), rewarded ? "rewarded tool" : "tool");
      return false;
    });

  ::Item_Box_Popup* item_box = screen->Item_Box_Popup.Get();
  ::Powerup_Box_Popup* powerup_box = screen->Powerup_Box_Popup.Get();
  if (policy.Rewarded_Ads) {
    if (Showing(item_box)) offers.Tap(item_box->Button.Get(), "rewarded item box");
    if (Showing(powerup_box)) offers.Tap(powerup_box->Button.Get(), "rewarded power-up box");
    walks.Powerups.Find(screen->Object(), [&](Powerup_Button& powerup) {
      if (Showing(powerup.RV_Image.Get())) offers.Tap(powerup.Button.Get(), "rewarded power-up");
      return false;
    });
  }
  // A box that opens for free is opened, after the advertisement when that pays more.
  if (Showing(item_box)) offers.Tap(item_box->Free_Button.Get(), "open the item box");
  if (Showing(powerup_box)) offers.Tap(powerup_box->Free_Button.Get(), "open the power-up box");

  if (::Craft_Station_Inlet_Popup* inlet = screen->Craft_Station_Inlet_Popup.Get();
      Showing(inlet) && Unit_Of_Target(inlet->Shown_Inlet(), policy.Target) && Worth_Feeding(*inlet->Shown_Inlet()))
    offers.Hold(inlet->Add_One_Button.Get(), "feed the station");
  if (::Craft_Station_Worker_Popup* worker = screen->Craft_Station_Worker_Popup.Get();
      Showing(worker) && Unit_Of_Target(worker->Shown_Worker(), policy.Target))
    offers.Hold(worker->Add_One_Button.Get(), "feed the worker");
  if (::Merchant_Popup* merchant = screen->Merchant_Popup.Get();
      Showing(merchant) && merchant->Shown_Merchant() && merchant->Shown_Merchant() == policy.Target)
    for (const Engine::Ref<Merchant_List_Item>& row : merchant->Rows())
      if (row && Quest_Asks_For(row->Item_Type) == 0 && Held(row->Item_Type) > 0)
        offers.Hold(row->Sell_Button.Get(), "sell ", row->Item_Type ? row->Item_Type->Name : "");
  return std::move(offers.Found);
}
