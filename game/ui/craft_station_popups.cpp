/*
 * Drives two popups of the same shape, one for station inlets and one for station workers.
 * Unit_Events calls Show and Hide as the player enters and leaves volumes; Stood_In_ keeps those
 * volumes in order of entry, while Inlet or Worker is the single unit on display. The popup
 * listens to the displayed unit, whose updates lead to Update_Popup, and button clicks add items
 * to that unit and refresh in the same way. A change of unit goes through Unregister first, so
 * that one unit at most refreshes a popup.
 */
#include "game/ui/craft_station_popups.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/crafting/craft_station.h"
#include "game/crafting/craft_station_inlet.h"
#include "game/crafting/craft_station_worker.h"
#include "game/crafting/station_units.h"
#include "game/player/camera_control.h"
#include "game/services/kelvar.h"
#include "game/ui/auto_repeat_button.h"
#include "game/util/world_channel.h"

namespace {
enum class e_Camera_View { Default, Quest, Station_Drop };

// Does nothing when no camera is registered, so the popups also work without one.
void Set_Camera_View(e_Camera_View view) {
  ::Camera_Control* camera = Kelvar::Camera_Control.Get();
  if (!camera) return;
  switch (view) {
    case e_Camera_View::Default: camera->Set_Game_Camera_Default(); break;
    case e_Camera_View::Quest: camera->Set_Game_Camera_Quest(); break;
    case e_Camera_View::Station_Drop: camera->Set_Game_Camera_Station_Drop(); break;
  }
}

// Null when the image is unset or its object has no parent; Punch accepts that and skips the
// bounce.
Engine::Scene_Object* Parent_Of(const Engine::Ref<Engine::Image>& image) {
  return image.Get() ? image->Object().Parent() : nullptr;
}

// The icon's small bounce after a single add.
void Punch(Engine::Scene_Object* icon_parent) {
  if (!icon_parent) return;
  Engine::Tween_Manager& tweens = Engine::Tween_Manager::Of(icon_parent->World());
  // Back to full size first, because a held button can add again before the last bounce is over:
  // it repeats every 0.066 s by default and the bounce takes 0.1 s. Without the reset, each bounce
  // would start from a scale left halfway.
  icon_parent->Transform().Set_Local_Scale(Engine::Vector3::One());
  tweens.Kill_Tweens_Of(*icon_parent);
  tweens.Punch_Scale(*icon_parent, {0.1f, 0.1f, 0.1f}, 0.1f, 10, 1);
}

void Set_Text(const Engine::Ref<Engine::Text>& label, std::string text) {
  if (Engine::Text* t = label.Get()) t->Text = std::move(text);
}

void Set_Icon(const Engine::Ref<Engine::Image>& image, Item_Kind kind) {
  if (Engine::Image* i = image.Get()) i->Sprite = Item::Get_Item_Icon(kind);
}

void Set_Add_One_Enabled(const Engine::Ref<Auto_Repeat_Button>& button, bool enabled) {
  if (Auto_Repeat_Button* b = button.Get()) b->Set_Enabled(enabled);
}
// Shows `popup` for each unit of its class the player enters; hides it for each one left.
template <class Unit, class Popup>
void Subscribe_To_Units(Popup* popup) {
  Unit_Events<Unit>& units = World_Channel<Unit_Events<Unit>>(popup->World());
  Listen_Afresh(units.Entered, Engine::Bind<&Popup::Show>(popup));
  // Hide is overloaded, and the cast picks the version that takes the unit. The one without
  // arguments would close the popup even when the player still stands in another volume.
  Listen_Afresh(units.Left, Engine::Bind<static_cast<void (Popup::*)(Unit*)>(&Popup::Hide)>(popup));
}
}  // namespace

// --- Inlet popup ---

void Craft_Station_Inlet_Popup::Describe(Engine::Class_Builder<Craft_Station_Inlet_Popup>& c) {
  c.Field("Station_Name", &Craft_Station_Inlet_Popup::Station_Name)
      .Field("In_Item_Icon", &Craft_Station_Inlet_Popup::In_Item_Icon)
      .Field("In_Item_Count", &Craft_Station_Inlet_Popup::In_Item_Count)
      .Field("Out_Item_Icon", &Craft_Station_Inlet_Popup::Out_Item_Icon)
      .Field("Out_Item_Count", &Craft_Station_Inlet_Popup::Out_Item_Count)
      .Field("Add_One_Button", &Craft_Station_Inlet_Popup::Add_One_Button)
      .Operation<&Craft_Station_Inlet_Popup::Add_One_Clicked>("Add_One_Clicked")
      .Operation<&Craft_Station_Inlet_Popup::Add_Five_Clicked>("Add_Five_Clicked");
}

// The binding must be the same method and object that Show_Inlet added, or the listener would not
// be found. An inlet that no longer exists needs no removal, only the reference cleared.
void Craft_Station_Inlet_Popup::Unregister() {
  if (Craft_Station_Inlet* shown = Inlet.Get())
    shown->Remove_Action_Listener(Engine::Bind<&Craft_Station_Inlet_Popup::Inlet_Updated>(this));
  Inlet = nullptr;
}

void Craft_Station_Inlet_Popup::Subscribe() { Subscribe_To_Units<Craft_Station_Inlet>(this); }

// Entering puts the inlet at the end of the list, even if it was there already, so it counts as
// the latest.
void Craft_Station_Inlet_Popup::Show(Craft_Station_Inlet* inlet) {
  Stood_In_.Enter(inlet);
  Show_Inlet(inlet);
}

// Displays an inlet without touching Stood_In_. Hide(inlet) uses it to return to an earlier inlet,
// whose place in the order of entry must stay as it was.
void Craft_Station_Inlet_Popup::Show_Inlet(Craft_Station_Inlet* inlet) {
  // The unit shown before must stop refreshing this popup.
  Unregister();
  Inlet = inlet;
  if (inlet) inlet->Add_Action_Listener(Engine::Bind<&Craft_Station_Inlet_Popup::Inlet_Updated>(this));
  Object().Set_Active(true);
  Build_Popup();
  Set_Camera_View(e_Camera_View::Station_Drop);
  Icon_Parent = Parent_Of(In_Item_Icon);
}

void Craft_Station_Inlet_Popup::Hide() {
  Stood_In_.Clear();
  Close();
}

// Say the player enters one inlet and then a second that overlaps it, so the second is shown.
// Leaving the first only drops it from the list; leaving the second instead brings the first back.
// The list is updated before the check on the shown inlet, so an inlet left in the background
// cannot return later.
void Craft_Station_Inlet_Popup::Hide(Craft_Station_Inlet* inlet) {
  if (!inlet) return;
  Stood_In_.Leave(inlet);
  if (Inlet.Get() != inlet) return;
  if (Craft_Station_Inlet* still = Stood_In_.Latest()) Show_Inlet(still);
  else Close();
}

// Leaves Stood_In_ alone: both callers have made sure that no inlet remains in it.
void Craft_Station_Inlet_Popup::Close() {
  Unregister();
  Object().Set_Active(false);
  Set_Camera_View(e_Camera_View::Default);
}

// Writes the station's name, icons and amounts once per inlet shown. Later updates from the inlet
// run Update_Popup only, which touches nothing but the add-one button.
void Craft_Station_Inlet_Popup::Build_Popup() {
  Craft_Station_Inlet* inlet = Inlet.Get();
  const Craft_Station* station = inlet ? inlet->Craft_Station() : nullptr;
  if (!station) return;
  Set_Text(Station_Name, station->Station_Name);
  Set_Icon(In_Item_Icon, Item::Get_Item_Type(station->In_Item_Type));
  Set_Text(In_Item_Count, std::to_string(station->In_Count));
  Set_Icon(Out_Item_Icon, Item::Get_Item_Type(station->Out_Item_Type));
  Set_Text(Out_Item_Count, std::to_string(station->Out_Count));
  Update_Popup();
}

void Craft_Station_Inlet_Popup::Update_Popup() {
  Craft_Station_Inlet* inlet = Inlet.Get();
  if (!inlet) return;
  // Disabling the button also ends a hold, so repeating stops as soon as one more item cannot be
  // added.
  Set_Add_One_Enabled(Add_One_Button, inlet->Can_Add_Items(1));
}

void Craft_Station_Inlet_Popup::Add_One_Clicked() {
  Craft_Station_Inlet* inlet = Inlet.Get();
  if (!inlet) return;
  inlet->Add_Items(1);
  // This may disable the very button whose Click_Action is running. Auto_Repeat_Button checks for
  // that after the first click and then starts no repeating.
  Update_Popup();
  Punch(Icon_Parent.Get());
}

// Passes the five on as they are and plays no bounce; only the add-one button is tied to
// Can_Add_Items.
void Craft_Station_Inlet_Popup::Add_Five_Clicked() {
  if (Craft_Station_Inlet* inlet = Inlet.Get()) inlet->Add_Items(5);
  Update_Popup();
}

// --- Worker popup ---

void Craft_Station_Worker_Popup::Describe(Engine::Class_Builder<Craft_Station_Worker_Popup>& c) {
  c.Field("Worker_Text", &Craft_Station_Worker_Popup::Worker_Text)
      .Field("In_Item_Icon", &Craft_Station_Worker_Popup::In_Item_Icon)
      .Field("In_Item_Count", &Craft_Station_Worker_Popup::In_Item_Count)
      .Field("Add_One_Button", &Craft_Station_Worker_Popup::Add_One_Button)
      .Operation<&Craft_Station_Worker_Popup::Add_One_Clicked>("Add_One_Clicked")
      .Operation<&Craft_Station_Worker_Popup::Add_Five_Clicked>("Add_Five_Clicked");
}

// As in the inlet popup, the binding has to match the one Show_Worker added.
void Craft_Station_Worker_Popup::Unregister() {
  if (Craft_Station_Worker* shown = Worker.Get())
    shown->Remove_Action_Listener(Engine::Bind<&Craft_Station_Worker_Popup::Worker_Updated>(this));
  Worker = nullptr;
}

void Craft_Station_Worker_Popup::Subscribe() { Subscribe_To_Units<Craft_Station_Worker>(this); }

void Craft_Station_Worker_Popup::Show(Craft_Station_Worker* worker) {
  Stood_In_.Enter(worker);
  Show_Worker(worker);
}

// Unlike the inlet popup it has no separate build step: Update_Popup writes all the widgets,
// because a worker's count changes while it is shown. The camera view differs too, Quest instead
// of Station_Drop.
void Craft_Station_Worker_Popup::Show_Worker(Craft_Station_Worker* worker) {
  Unregister();
  Worker = worker;
  if (worker) worker->Add_Action_Listener(Engine::Bind<&Craft_Station_Worker_Popup::Worker_Updated>(this));
  Object().Set_Active(true);
  Update_Popup();
  Set_Camera_View(e_Camera_View::Quest);
  Icon_Parent = Parent_Of(In_Item_Icon);
}

void Craft_Station_Worker_Popup::Hide() {
  Stood_In_.Clear();
  Close();
}

// The same order as for inlets: drop the worker from the list, ignore it if it is not the one
// shown, then fall back to the latest remaining worker or close.
void Craft_Station_Worker_Popup::Hide(Craft_Station_Worker* worker) {
  if (!worker) return;
  Stood_In_.Leave(worker);
  if (Worker.Get() != worker) return;
  if (Craft_Station_Worker* still = Stood_In_.Latest()) Show_Worker(still);
  else Close();
}

void Craft_Station_Worker_Popup::Close() {
  Unregister();
  Object().Set_Active(false);
  Set_Camera_View(e_Camera_View::Default);
}

// Runs on showing, on each worker update and after each add. The count reads as held over
// capacity, so 3 items with room for 10 give "3/10".
void Craft_Station_Worker_Popup::Update_Popup() {
  Craft_Station_Worker* worker = Worker.Get();
  if (!worker) return;
  Set_Text(Worker_Text, worker->Worker_Text());
  Set_Icon(In_Item_Icon, worker->Get_Accepted_Item_Type());
  Set_Text(In_Item_Count, std::to_string(worker->Get_Item_Count()) + "/" + std::to_string(worker->Get_Item_Capacity()));
  Set_Add_One_Enabled(Add_One_Button, worker->Can_Add_Items(1));
}

// The worker is looked up again inside Update_Popup, so nothing here depends on the pointer once
// Add_Items has returned.
void Craft_Station_Worker_Popup::Add_One_Clicked() {
  Craft_Station_Worker* worker = Worker.Get();
  if (!worker) return;
  worker->Add_Items(1);
  Update_Popup();
  Punch(Icon_Parent.Get());
}

void Craft_Station_Worker_Popup::Add_Five_Clicked() {
  if (Craft_Station_Worker* worker = Worker.Get()) worker->Add_Items(5);
  Update_Popup();
}
