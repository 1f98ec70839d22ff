/*
 * Keeps a count of stacked items as real scene objects: the length of Stacked_Items is the
 * capacity check's figure, the source of slot positions and the saved value. Add_Items charges the
 * player, appends copies and flies each to its slot; Spend_Item removes one batch from the end.
 * Both notify the action listeners once the stack has changed. The item kind and batch size are
 * read from the parent station on each call, so they follow the station rather than being stored
 * here.
 */
#include "game/crafting/craft_station_inlet.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_manager.h"
#include "game/crafting/craft_station.h"
#include "game/crafting/station_units.h"
#include "game/items/display_copy.h"
#include "game/player/player_control.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
#include "game/util/world_channel.h"

namespace {
// Flight time grows with distance, so copies move at one speed: 5 units take 0.45 seconds.
constexpr float Flight_Seconds_Per_Unit = 0.09f;
constexpr float Add_Pitch_Randomness = 0.02f;
}  // namespace

void Craft_Station_Inlet::Describe(Engine::Class_Builder<Craft_Station_Inlet>& c) {
  Saveable::Describe(c);
  // Only a number is saved. On load Add_Items_On_Set_Save_Data makes the copies anew, and their
  // places follow from their indexes.
  c.Field("Capacity", &Craft_Station_Inlet::Capacity)
      .Field("X_Count", &Craft_Station_Inlet::X_Count)
      .Field("Y_Count", &Craft_Station_Inlet::Y_Count)
      .Field("Z_Count", &Craft_Station_Inlet::Z_Count)
      .Field("X_Space", &Craft_Station_Inlet::X_Space)
      .Field("Y_Space", &Craft_Station_Inlet::Y_Space)
      .Field("Z_Space", &Craft_Station_Inlet::Z_Space)
      .Field("Item_Rotation", &Craft_Station_Inlet::Item_Rotation)
      .Field("Warning_Icon", &Craft_Station_Inlet::Warning_Icon)
      .Field("Locator_Image", &Craft_Station_Inlet::Locator_Image)
      .Field("Trigger_Collider", &Craft_Station_Inlet::Trigger_Collider)
      .Field("Add_SFX", &Craft_Station_Inlet::Add_SFX, Engine::Names_File_In("sounds"))
      .Saved_Part("Item_Count", &Craft_Station_Inlet::Get_Stacked_Count,
                  &Craft_Station_Inlet::Add_Items_On_Set_Save_Data, {.Makes = "stacked items"});
}

::Craft_Station* Craft_Station_Inlet::Craft_Station() {
  // Looked up again whenever the reference is empty, so callers do not depend on On_Create having
  // run first.
  if (!Station.Get()) Station = Object().Get_Component_In_Parent<::Craft_Station>(true);
  return Station.Get();
}

Item_Kind Craft_Station_Inlet::In_Item_Type() {
  ::Craft_Station* station = Craft_Station();
  return station ? Item::Get_Item_Type(station->In_Item_Type) : nullptr;
}

int Craft_Station_Inlet::In_Item_Count() {
  ::Craft_Station* station = Craft_Station();
  // Without a station the batch is 0, so Can_Spend_Items answers true and Spend_Item removes
  // nothing.
  return station ? station->In_Count : 0;
}

void Craft_Station_Inlet::On_Create() { Craft_Station(); }

Engine::Vector3 Craft_Station_Inlet::Get_Stacked_Item_Position(int index) const {
  // A copy must be in Stacked_Items before its slot is asked for; otherwise this returns zero, not
  // the next free slot.
  if (index < 0 || index >= Get_Stacked_Count()) return {};
  // Counts below 1 are authoring mistakes; they stack as 1 rather than divide by zero.
  int x_count = std::max(X_Count, 1), y_count = std::max(Y_Count, 1);
  // Each column fills upwards, then the next column along x, then the next layer towards negative
  // z. With 3 by 3 and 0.5 spacing, index 14 gives layer 1, rest 5, column 1 and height 2, which
  // lands at {0, 1, 0}. Index 0 lands at {-0.5, 0, 0.5}. Z_Count only shifts the start of the
  // layers; it does not limit how many there are.
  int layer = index / (x_count * y_count);
  int rest = index - layer * x_count * y_count;
  int column = rest / y_count;
  int height = rest - column * y_count;
  return {X_Space * column - (X_Space * x_count * 0.5f - X_Space * 0.5f), Y_Space * height,
          (Z_Space * Z_Count * 0.5f - Z_Space * 0.5f) + Z_Space * -layer};
}

void Craft_Station_Inlet::Update_Stacked_Items() {
  for (size_t i = 0; i < Stacked_Items.size(); ++i)
    if (Engine::Scene_Object* item = Stacked_Items[i].Get())
      item->Transform().Set_Local_Position(Get_Stacked_Item_Position(static_cast<int>(i)));
}

Engine::Scene_Object* Craft_Station_Inlet::Stack_Copy() {
  Engine::Scene_Object* copy = Make_Display_Copy(In_Item_Type(), Object());
  // Only a copy that was really made enters the list, so a failed one does not raise the stacked
  // count.
  if (copy) Stacked_Items.emplace_back(copy);
  return copy;
}

bool Craft_Station_Inlet::Can_Add_Items(int count) {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  // The whole count must fit: with Capacity 24 and 20 stacked, 4 are accepted and 5 refused.
  return player && player->Inventory_Has_Item(In_Item_Type(), count) && Capacity - Get_Stacked_Count() >= count;
}

void Craft_Station_Inlet::Add_Items(int count) {
  if (!Can_Add_Items(count)) return;
  ::Player_Control* player = Kelvar::Player_Control.Get();
  player->Spend_Item(In_Item_Type(), count);
  Engine::Vector3 from = player->Transform().Position() + Engine::Vector3{0, 1, 0};
  Engine::Tween_Manager& tweens = Engine::Tween_Manager::Of(World());
  for (int n = 0; n < count; ++n) {
    Engine::Scene_Object* copy = Stack_Copy();
    if (!copy) continue;
    // The start is set in world space first, because the distance below is measured from the local
    // position that results from it.
    copy->Transform().Set_Position(from);
    copy->Transform().Set_Local_Euler_Angles(Random_Toss_Rotation(World()));
    Engine::Vector3 target = Get_Stacked_Item_Position(Get_Stacked_Count() - 1);
    float flight = Flight_Seconds_Per_Unit * (target - copy->Transform().Local_Position()).Magnitude();
    // Both tweens are inserted at time 0 with the same length, so the copy reaches its slot and
    // its final rotation together.
    tweens.Sequence()
        .Insert(0, tweens.Local_Move(*copy, target, flight).Ease(Engine::e_Ease::Linear))
        .Insert(0, tweens.Local_Rotate(*copy, Item_Rotation, flight).Ease(Engine::e_Ease::Linear));
  }
  Notify();
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Play(Add_SFX, Add_Pitch_Randomness, false, false);
}

// Rebuilds the stack without charging the player, flying, playing a sound or notifying. The copies
// get their positions together, once all are in the list.
void Craft_Station_Inlet::Add_Items_On_Set_Save_Data(int count) {
  for (int n = 0; n < count; ++n)
    if (Engine::Scene_Object* copy = Stack_Copy()) copy->Transform().Set_Local_Euler_Angles(Item_Rotation);
  Update_Stacked_Items();
}

bool Craft_Station_Inlet::Can_Spend_Items() {
  // Asking also redraws the icon: it shows when the stack is short and hides again once there is
  // enough.
  bool short_of_items = Get_Stacked_Count() < In_Item_Count();
  Set_Warning_Icon(short_of_items);
  return !short_of_items;
}

void Craft_Station_Inlet::Spend_Item() {
  // This check is what keeps back() and pop_back() below from running on an empty list.
  if (!Can_Spend_Items()) return;
  Engine::Tween_Manager& tweens = Engine::Tween_Manager::Of(World());
  for (int n = 0; n < In_Item_Count(); ++n) {
    if (Engine::Scene_Object* item = Stacked_Items.back().Get()) {
      // An item still in flight stops flying before it goes.
      tweens.Kill_Tweens_Of(*item);
      World().Destroy(*item);
    }
    // The entry goes even if its object is already gone, so the count always falls by a full
    // batch. Taking from the end leaves the other items' indexes, and so their slots, unchanged.
    Stacked_Items.pop_back();
  }
  Update_Stacked_Items();
  Notify();
}

void Craft_Station_Inlet::Set_Warning_Icon(bool state) {
  if (Engine::Scene_Object* icon = Warning_Icon.Get()) icon->Set_Active(Enabled && state);
}

// A disabled inlet that still holds items stays active so that its stack remains visible; only the
// icon, locator and trigger go. An empty one is hidden whole. Enabling undoes both cases, but
// leaves the warning icon to the next Can_Spend_Items.
void Craft_Station_Inlet::Set_Enabled(bool enabled) {
  // Set before anything else because Set_Warning_Icon reads it.
  Enabled = enabled;
  Engine::Scene_Object* locator = Locator_Image.Get();
  Engine::Collider* trigger = Trigger_Collider.Get();
  if (enabled) {
    Object().Set_Active(true);
    if (locator) locator->Set_Active(true);
    if (trigger) trigger->Set_Enabled(true);
  } else if (Stacked_Items.empty()) {
    Object().Set_Active(false);
  } else {
    Set_Warning_Icon(false);
    if (locator) locator->Set_Active(false);
    if (trigger) trigger->Set_Enabled(false);
  }
}

void Craft_Station_Inlet::On_Trigger_Enter(Engine::Collider& other) {
  if (!Is_Player_Object(other.Object())) return;
  // The inlet passes itself, so a listener on the world's channel learns which inlet was entered.
  Engine::Invoke_Listeners(World_Channel<Unit_Events<Craft_Station_Inlet>>(World()).Entered, this);
}

void Craft_Station_Inlet::On_Trigger_Exit(Engine::Collider& other) {
  if (!Is_Player_Object(other.Object())) return;
  Engine::Invoke_Listeners(World_Channel<Unit_Events<Craft_Station_Inlet>>(World()).Left, this);
}
