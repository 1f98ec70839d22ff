/*
 * Releases items as physical objects over time and learns from its trigger which ones are still
 * lying there. Produce_Items checks for room and starts a routine that throws the batch; the
 * trigger callbacks fill and empty Out_Items, which is pruned before it is counted or handed out.
 * Saving does not use that list: it walks the outlet's children, since Make_Item parents each
 * product to the outlet. Restored products are made directly in place and join Out_Items only when
 * the trigger reports them.
 */
#include "game/crafting/craft_station_outlet.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "game/crafting/craft_station.h"
#include "game/items/item.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"

namespace {
constexpr float Out_Pitch_Randomness = 0.05f;
constexpr float Sound_Max_Distance = 10;
}  // namespace

void Craft_Station_Outlet::Describe(Engine::Class_Builder<Craft_Station_Outlet>& c) {
  Saveable::Describe(c);
  c.Field("Capacity", &Craft_Station_Outlet::Capacity)
      .Field("Out_Interval", &Craft_Station_Outlet::Out_Interval)
      .Field("Out_Point", &Craft_Station_Outlet::Out_Point)
      .Field("Out_Velocity", &Craft_Station_Outlet::Out_Velocity)
      .Field("Out_Rotation", &Craft_Station_Outlet::Out_Rotation)
      .Field("Warning_Icon", &Craft_Station_Outlet::Warning_Icon)
      .Field("Item_Out_SFX", &Craft_Station_Outlet::Item_Out_SFX, Engine::Names_File_In("sounds"))
      .Field("Out_Particles", &Craft_Station_Outlet::Out_Particles)
      .Saved_Part({"Item_Positions", "Item_Rotations"}, &Craft_Station_Outlet::Write_Products,
                  &Craft_Station_Outlet::Read_Products, {.Makes = "items"});
}

::Craft_Station* Craft_Station_Outlet::Craft_Station() {
  // Found on first use and again if the reference is empty, so the item kind and count can be
  // asked for before On_Create.
  if (!Station.Get()) Station = Object().Get_Component_In_Parent<::Craft_Station>(true);
  return Station.Get();
}

Item_Kind Craft_Station_Outlet::Out_Item_Type() {
  ::Craft_Station* station = Craft_Station();
  return station ? Item::Get_Item_Type(station->Out_Item_Type) : nullptr;
}

int Craft_Station_Outlet::Out_Item_Count() {
  ::Craft_Station* station = Craft_Station();
  return station ? station->Out_Count : 0;
}

void Craft_Station_Outlet::On_Create() {
  Craft_Station();
  // The source is added in code, so the authored object does not need one. It stays silent until
  // Throw_Item plays through it.
  auto& source = Object().Add_Component<Engine::Audio_Source>();
  source.Play_On_Awake = false;
  source.Spatial_Blend = 1;
  source.Max_Distance = Sound_Max_Distance;
  Audio_Source = &source;
}

// Drops entries by their present state instead of waiting for an exit event. An object marked for
// destruction can still be reached through its reference, so it is tested for separately.
void Craft_Station_Outlet::Remove_Nulls_From_List() {
  std::erase_if(Out_Items, [](const Engine::Ref<Engine::Scene_Object>& item) {
    const Engine::Scene_Object* o = item.Get();
    return !o || o->Destroy_Pending() || !o->Active_In_Hierarchy();
  });
}

std::vector<Engine::Scene_Object*> Craft_Station_Outlet::Get_Out_Items() {
  // Pruning first means the returned pointers are not null. They are plain pointers, so use them
  // at once rather than keeping them.
  Remove_Nulls_From_List();
  std::vector<Engine::Scene_Object*> items;
  for (const auto& item : Out_Items) items.push_back(item.Get());
  return items;
}

bool Craft_Station_Outlet::Can_Produce_Items() {
  Remove_Nulls_From_List();
  // Counts what the trigger has reported plus one full batch. With Capacity 5 and Out_Count 2, 3
  // items lying there leave room (5) and 4 do not (6).
  bool room = Capacity >= static_cast<int>(Out_Items.size()) + Out_Item_Count();
  // While disabled the icon is left alone, so a check cannot bring back what Set_Enabled hid. The
  // answer itself does not depend on Enabled.
  if (Enabled)
    if (Engine::Scene_Object* icon = Warning_Icon.Get()) icon->Set_Active(!room);
  return room;
}

void Craft_Station_Outlet::Produce_Items() {
  // Room is checked once for the whole batch; the routine does not check again between throws.
  if (!Can_Produce_Items()) return;
  Start_Routine(Produce_Items_Sequence());
  // Reported when the step starts, whereas the outlet's own listeners hear of it after the last
  // throw.
  if (::Craft_Station_Control* control = Kelvar::Craft_Station_Control.Get()) control->Action_Performed();
}

Engine::Scene_Object* Craft_Station_Outlet::Make_Item() {
  Engine::Template_Ref prefab = Item::Get_Item_Prefab(Out_Item_Type());
  // Being a child of the outlet marks the item as its product: Write_Products looks there, and the
  // local values are relative to the outlet.
  return prefab.Empty() ? nullptr : World().Instantiate(prefab.Name, &Object());
}

void Craft_Station_Outlet::Throw_Item() {
  Engine::Scene_Object* item = Make_Item();
  if (!item) return;
  item->Transform().Set_Local_Position(Out_Point);
  // The body is optional; an item without one simply stays at Out_Point.
  if (auto* body = item->Get_Component<Engine::Rigid_Body>()) {
    // The velocity follows the outlet's forward axis, so turning the outlet turns the throw. Each
    // spin axis is drawn separately.
    body->Set_Velocity(Transform().Forward() * Out_Velocity);
    Engine::Random& random = World().Random();
    body->Set_Angular_Velocity({random.Range(-Out_Rotation, Out_Rotation), random.Range(-Out_Rotation, Out_Rotation),
                                random.Range(-Out_Rotation, Out_Rotation)});
  }
  if (Engine::Particle_System* particles = Out_Particles.Get()) particles->Emit_At(item->Transform().Position());
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get())
    audio->Play_3D(Audio_Source.Get(), Item_Out_SFX, Out_Pitch_Randomness, false, false);
}

Engine::Routine Craft_Station_Outlet::Produce_Items_Sequence() {
  for (int i = 0; i < Out_Item_Count(); ++i) {
    Throw_Item();
    // The wait also follows the last throw: 3 items at 0.5 seconds leave at about 0, 0.5 and 1,
    // and listeners are notified at about 1.5.
    co_await Engine::Wait_Seconds(Out_Interval);
  }
  Notify();
}

void Craft_Station_Outlet::Set_Enabled(bool enabled) {
  Enabled = enabled;
  // Enabling does not show the icon; the next Can_Produce_Items decides that.
  if (!enabled)
    if (Engine::Scene_Object* icon = Warning_Icon.Get()) icon->Set_Active(false);
  if (Engine::Collider* trigger = Object().Get_Component<Engine::Collider>()) trigger->Set_Enabled(enabled);
}

void Craft_Station_Outlet::On_Trigger_Enter(Engine::Collider& other) {
  Engine::Scene_Object& o = other.Object();
  if (o.Get_Component<Item>()) {
    bool listed = false;
    // An object may be reported more than once, for instance through several colliders, and a
    // second entry would use up capacity twice.
    for (const auto& item : Out_Items) listed = listed || item.Get() == &o;
    if (!listed) Out_Items.emplace_back(&o);
  }
  Notify();
}

void Craft_Station_Outlet::On_Trigger_Exit(Engine::Collider& other) {
  Engine::Scene_Object* o = &other.Object();
  // Matched by identity, so an object that was never listed removes nothing, though the listeners
  // are still notified.
  std::erase_if(Out_Items, [o](const Engine::Ref<Engine::Scene_Object>& item) { return item.Get() == o; });
  Notify();
}

void Craft_Station_Outlet::Write_Products(Engine::Json& record) {
  std::vector<Engine::Vector3> positions, rotations;
  // Only what the outlet made, which it makes as its children (so their local values are
  // relative to it): anything else lying in its volume (a placed item, a drop) keeps its
  // own record or its owner's, and saved here it would come back as a product nobody
  // crafted. A product that has rolled out of the volume, or flies to the player's
  // magnet, is still the outlet's to save until it is collected.
  for (size_t i = 0; i < Object().Child_Count(); ++i) {
    Engine::Scene_Object* item = Object().Child(i);
    // A collected item is inactive at once and gone at the end of the frame.
    if (!item->Get_Component<Item>() || !item->Active_Self() || item->Destroy_Pending()) continue;
    // Both lists grow together, so the same index in each belongs to the same item.
    positions.push_back(item->Transform().Local_Position());
    rotations.push_back(item->Transform().Local_Euler_Angles());
  }
  Engine::Field_Codec<std::vector<Engine::Vector3>>::Write(positions, record["Item_Positions"]);
  Engine::Field_Codec<std::vector<Engine::Vector3>>::Write(rotations, record["Item_Rotations"]);
}

void Craft_Station_Outlet::Read_Products(const Engine::Json& record, Engine::Read_Context& context) {
  // A list that does not read makes no product.
  std::vector<Engine::Vector3> positions, rotations;
  // A missing key is not a failure: without positions nothing is made, and without rotations the
  // items keep the one they were made with. Both lists are read before the first item is made, so
  // a bad second list leaves no partial result.
  if (record.contains("Item_Positions") && !Engine::Read_Saved_Value(record, "Item_Positions", positions, context))
    return;
  if (record.contains("Item_Rotations") && !Engine::Read_Saved_Value(record, "Item_Rotations", rotations, context))
    return;
  for (size_t i = 0; i < positions.size(); ++i) {
    Engine::Scene_Object* item = Make_Item();
    // Every product is of the same kind, so if one cannot be made the rest are not tried.
    if (!item) return;
    item->Transform().Set_Local_Position(positions[i]);
    // With 3 positions and 2 rotations, the third item is still placed but keeps the rotation it
    // was made with.
    if (i < rotations.size()) item->Transform().Set_Local_Euler_Angles(rotations[i]);
  }
}
