/*
 * Holds a small store that is filled by the player in whole items and drained by the station in
 * fractions, and draws whichever state it is told to show. The accepted kind, count and capacity
 * are all taken from the first inventory slot. Spend_Item with a float gathers fractions and hands
 * whole items to the int overload. Ran_Dry joins the two sides: a failed spend sets it, a feed or
 * a restore clears it, and Requirements_OK reads it.
 */
#include "game/crafting/craft_station_worker.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_manager.h"
#include "game/crafting/station_units.h"
#include "game/items/display_copy.h"
#include "game/player/player_control.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
#include "game/util/world_channel.h"

namespace {
// A fixed time whatever the distance, so a copy from further away flies faster.
constexpr float Flight_Seconds = 0.25f;
constexpr float Add_Pitch_Randomness = 0.02f;
}  // namespace

void Craft_Station_Worker::Describe(Engine::Class_Builder<Craft_Station_Worker>& c) {
  Saveable::Describe(c);
  c.Field("Inventory", &Craft_Station_Worker::Inventory)
      .Field("Req_OK_Text", &Craft_Station_Worker::Req_OK_Text)
      .Field("Req_Needed_Text", &Craft_Station_Worker::Req_Needed_Text)
      .Field("Warning_Icon", &Craft_Station_Worker::Warning_Icon)
      .Field("Worker_Animator", &Craft_Station_Worker::Worker_Animator)
      .Field("Add_SFX", &Craft_Station_Worker::Add_SFX, Engine::Names_File_In("sounds"))
      .Saved_Part("Item_Count", &Craft_Station_Worker::Get_Item_Count,
                  &Craft_Station_Worker::Add_Items_On_Set_Save_Data)
      .Saved_Field("Float_Spend_Amount", &Craft_Station_Worker::Float_Spend_Amount);
}

Item_Kind Craft_Station_Worker::Get_Accepted_Item_Type() {
  auto& slots = Inventory.Get_Item_Slots();
  // The kind comes from the slot and not from its count, so an authored slot defines what the
  // worker takes; with no slots the kind is null.
  return slots.empty() ? nullptr : slots.front().Item_Type();
}

int Craft_Station_Worker::Get_Item_Count() { return Inventory.Get_Item_Count_In_Type(Get_Accepted_Item_Type()); }

int Craft_Station_Worker::Get_Item_Capacity() { return Inventory.Get_Capacity_In_Type(Get_Accepted_Item_Type()); }

bool Craft_Station_Worker::Can_Add_Items(int count) {
  ::Player_Control* player = Kelvar::Player_Control.Get();
  return player && player->Inventory_Has_Item(Get_Accepted_Item_Type(), count) &&
         Inventory.Can_Add_Items(Get_Accepted_Item_Type(), count);
}

void Craft_Station_Worker::Add_Items(int count) {
  // Both sides are checked before either changes: the player must have the items and the store
  // must have room. It also ensures there is a player for the unchecked uses below and in
  // Show_Flight.
  if (!Can_Add_Items(count)) return;
  Kelvar::Player_Control->Spend_Item(Get_Accepted_Item_Type(), count);
  Inventory.Add_Items(Get_Accepted_Item_Type(), count);
  // Cleared before Notify, so listeners that ask Requirements_OK already see the worker as fed.
  Ran_Dry = false;
  Notify();
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) audio->Play(Add_SFX, Add_Pitch_Randomness, false, false);
  Show_Flight();
}

// Purely for show: the store was already filled by Add_Items, and the copy is destroyed when it
// arrives one unit above the worker's origin.
void Craft_Station_Worker::Show_Flight() {
  Engine::Scene_Object* copy = Make_Display_Copy(Get_Accepted_Item_Type(), Object());
  if (!copy) return;
  copy->Transform().Set_Position(Kelvar::Player_Control->Transform().Position() + Engine::Vector3{0, 1, 0});
  copy->Transform().Set_Local_Euler_Angles(Random_Toss_Rotation(World()));
  Engine::Tween_Manager& tweens = Engine::Tween_Manager::Of(World());
  // The callback holds a reference and not the raw pointer, because the copy may be gone before
  // the flight ends.
  Engine::Ref<Engine::Scene_Object> flying(copy);
  tweens.Sequence()
      .Insert(0, tweens.Local_Move(*copy, {0, 1, 0}, Flight_Seconds).Ease(Engine::e_Ease::Linear))
      .Insert(0, tweens.Local_Rotate(*copy, {}, Flight_Seconds).Ease(Engine::e_Ease::Linear))
      .Insert_Callback(Flight_Seconds, Engine::Callback<>::From_Function([flying] {
                         if (Engine::Scene_Object* o = flying.Get()) o->World().Destroy(*o);
                       }));
}

// The restore sets the count; the authored starting count is what a new game begins with.
void Craft_Station_Worker::Add_Items_On_Set_Save_Data(int count) {
  auto& slots = Inventory.Get_Item_Slots();
  if (slots.empty()) {
    Inventory.Add_Items(Get_Accepted_Item_Type(), count);
  } else {
    int capacity = Get_Item_Capacity();
    // Assigned, not added: an authored 5 with a saved 2 gives 2, not 7. A saved 12 with a capacity
    // of 10 gives 10.
    slots.front().Count = std::clamp(count, 0, capacity);
  }
  Ran_Dry = false;
}

bool Craft_Station_Worker::Can_Spend_Items(int count) {
  return Inventory.Can_Spend_Items(Get_Accepted_Item_Type(), count);
}

void Craft_Station_Worker::Spend_Item(int count) {
  // Does not ask Can_Spend_Items itself; the fractional overload does so before calling here.
  Inventory.Spend_Items(Get_Accepted_Item_Type(), count);
  Notify();
}

void Craft_Station_Worker::Spend_Item(float amount) {
  // With 0.4 per step the total runs 0.4, 0.8, 1.2; the third step takes one item and keeps 0.2.
  float total = Float_Spend_Amount + amount;
  int whole = static_cast<int>(std::floor(total));
  if (whole <= 0) {
    // No whole item is due, so the count is unchanged and the listeners are not called.
    Float_Spend_Amount = total;
    return;
  }
  if (!Can_Spend_Items(whole)) {
    // Taking nothing while dropping the fraction would let a starved worker feed the
    // station for ever; it stops the station instead until it is fed.
    Ran_Dry = true;
    // The stored fraction is left as it was before this step. If it was 0.8 and the step 0.4, the
    // same step after a feed reaches 1.2 again and takes the item.
    Notify();
    return;
  }
  // Stored before the spend, because that call notifies listeners who may read the remainder. The
  // int argument selects the whole-item overload.
  Float_Spend_Amount = total - static_cast<float>(whole);
  Spend_Item(whole);
}

void Craft_Station_Worker::Set_State(e_Worker_State state) {
  // State starts as Idle, so without the flag a first request for Idle would return here and never
  // be drawn.
  if (!First_State_Set && state == State) return;
  // A state given while disabled is not stored, and the display below shows Idle regardless.
  if (Enabled) {
    State = state;
    First_State_Set = false;
  }
  Apply_State_Display();
}

void Craft_Station_Worker::Apply_State_Display() {
  e_Worker_State shown = Enabled ? State : e_Worker_State::Idle;
  bool sad = shown == e_Worker_State::Cant_Work;
  if (Engine::Scene_Object* icon = Warning_Icon.Get()) icon->Set_Active(sad);
  // The worker's controller keeps its moods as lasting conditions: both are set on
  // every redraw, so no earlier mood lingers.
  Engine::Animator* animator = Worker_Animator.Get();
  // The station's creation hook can come before the animator has read its controller;
  // the first frame draws the state again.
  if (animator && animator->Controller()) {
    animator->Set_Bool("Sad", sad);
    animator->Set_Bool("Working", shown == e_Worker_State::Working);
  }
}

void Craft_Station_Worker::On_Start() { Apply_State_Display(); }

void Craft_Station_Worker::Set_Enabled(bool enabled) {
  // Must come before Set_State, which depends on it. On disabling, State keeps its last value,
  // such as Working, while Idle is shown; on enabling, Idle is stored until the station sets
  // another state.
  Enabled = enabled;
  if (Engine::Collider* trigger = Object().Get_Component<Engine::Collider>()) trigger->Set_Enabled(enabled);
  Set_State(e_Worker_State::Idle);
}

void Craft_Station_Worker::On_Trigger_Enter(Engine::Collider& other) {
  if (!Is_Player_Object(other.Object())) return;
  // Sent on the world's channel with this worker as the argument, so listeners can tell workers
  // apart.
  Engine::Invoke_Listeners(World_Channel<Unit_Events<Craft_Station_Worker>>(World()).Entered, this);
}

void Craft_Station_Worker::On_Trigger_Exit(Engine::Collider& other) {
  if (!Is_Player_Object(other.Object())) return;
  Engine::Invoke_Listeners(World_Channel<Unit_Events<Craft_Station_Worker>>(World()).Left, this);
}
