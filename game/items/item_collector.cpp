/*
 * Counts what the player picks up, is granted and spends, and turns the counts into saved arrays
 * and back. A touched world item goes from the trigger through Collect_Item, which counts it,
 * tells the magnet, takes it out of the world and reports it; the trigger then plays the burst,
 * sound and haptic. Grants skip the world steps and go straight to the slot and the report.
 * Spending and saving read the same slot list, where a kind without a slot counts as 0.
 */
#include "game/items/item_collector.h"

#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/items/item_puller.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"

void Item_Collector::Describe(Engine::Class_Builder<Item_Collector>& c) {
  Saveable::Describe(c);
  // Both arrays or nothing: a record short of one would restore an empty inventory, and
  // the next save would write it over what the player held.
  c.Field("Item_Puller", &Item_Collector::Item_Puller)
      .Field("Pickup_Pop", &Item_Collector::Pickup_Pop)
      .Saved_Part({"Types", "Counts"}, &Item_Collector::Write_Inventory, &Item_Collector::Read_Inventory,
                  {.Required = true});
}

void Item_Collector::Init_Item_Collector(Engine::Callback<Action_Info> callback) {
  Item_Collected_Callback = std::move(callback);
  Object().Set_Active(true);
  if (::Item_Puller* puller = Item_Puller.Get()) puller->Activate();
}

Item_Slot* Item_Collector::Find_Slot(Item_Kind kind) {
  for (Item_Slot& slot : Inventory)
    if (slot.Item_Type == kind) return &slot;
  return nullptr;
}

const Item_Slot* Item_Collector::Find_Slot(Item_Kind kind) const {
  return const_cast<Item_Collector*>(this)->Find_Slot(kind);
}

void Item_Collector::Add_To_Slot(Item_Kind kind, int count) {
  // Searching first keeps one slot per kind. The push_back may move the slots, so a pointer got
  // from Find_Slot must not be kept across this call.
  if (Item_Slot* slot = Find_Slot(kind)) slot->Count += count;
  else Inventory.push_back({std::string(kind->Name), kind, count});
}

void Item_Collector::Report(Item_Kind kind, Engine::Component* target) {
  if (Item_Collected_Callback)
    Item_Collected_Callback(Action_Info(e_Action_Perform_Type::Collect, std::string(kind->Name), target, "", 1));
}

void Item_Collector::Collect_Item(Item& item) {
  Item_Kind kind = item.Kind();
  // Only kinds with an enumeration value are counted; the trigger item has none.
  if (Item::Has_Item_Type_Enum(kind)) Add_To_Slot(kind, 1);
  if (::Item_Puller* puller = Item_Puller.Get()) puller->Item_Collected(item);
  item.Collected();
  // The slot is already raised here, so a callback that asks for the total sees a counted item
  // included.
  Report(kind, &item);
}

void Item_Collector::Collect_Item(Item_Kind kind, int count) {
  if (!kind) return;
  Add_To_Slot(kind, count);
  Report(kind, nullptr);
}

bool Item_Collector::Spend_Item(Item_Kind kind, int count) {
  if (Get_Collected_Item_Count_In_Type(kind) < count) return false;
  // Holding 3 and asked for 5, the check above fails and the 3 stay. A count of 0 for a kind
  // without a slot succeeds with nothing to subtract from.
  if (Item_Slot* slot = Find_Slot(kind)) slot->Count -= count;
  return true;
}

int Item_Collector::Get_Collected_Item_Count_In_Type(Item_Kind kind) const {
  const Item_Slot* slot = Find_Slot(kind);
  return slot ? slot->Count : 0;
}

void Item_Collector::On_Trigger_Enter(Engine::Collider& other) {
  Item* item = other.Object().Get_Component<Item>();
  // An item already taken this step (a second collider of it) is not taken twice.
  if (!item || !item->Object().Active_In_Hierarchy()) return;
  // Read before collecting, since a dropped item is destroyed there and the burst still needs its
  // place.
  Engine::Vector3 where = item->Transform().Position();
  Collect_Item(*item);
  Pop_At(where);
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) {
    audio->Play("Collect_Item", false, false);
    audio->Play_Haptic_Light();
  }
}

void Item_Collector::Pop_At(Engine::Vector3 position) {
  Engine::Particle_System* pop = Pickup_Pop.Get();
  if (!pop) return;
  pop->Transform().Set_Position(position);
  pop->Play();
}

void Item_Collector::Write_Inventory(Engine::Json& record) {
  std::vector<std::string> types;
  std::vector<int> counts;
  // Kinds not held are written too, with 0, because the reader reports a name missing from the
  // types as broken data.
  for (int i = 0; i < Item_Type_Count; ++i) {
    Item_Kind kind = Item::Get_Item_Type(static_cast<e_Item_Type>(i));
    types.emplace_back(kind->Name);
    counts.push_back(Get_Collected_Item_Count_In_Type(kind));
  }
  Engine::Field_Codec<std::vector<std::string>>::Write(types, record["Types"]);
  Engine::Field_Codec<std::vector<int>>::Write(counts, record["Counts"]);
}

void Item_Collector::Read_Inventory(const Engine::Json& record, Engine::Read_Context& context) {
  std::vector<std::string> types;
  std::vector<int> counts;
  if (!Engine::Read_Saved_Value(record, "Types", types, context) ||
      !Engine::Read_Saved_Value(record, "Counts", counts, context))
    return;
  for (int i = 0; i < Item_Type_Count; ++i) {
    Item_Kind kind = Item::Get_Item_Type(static_cast<e_Item_Type>(i));
    auto at = std::find(types.begin(), types.end(), kind->Name);
    if (at == types.end()) {
      World().Log().Error("Inventory data is broken!: item_type=" + std::string(kind->Name));
      continue;
    }
    size_t position = static_cast<size_t>(at - types.begin());
    // Names and counts pair by position in the record, not by enumeration value. With types
    // Wood_Item, Coin_Item and the single count 5, wood gets 5 and coin, at position 1 of a list
    // of size 1, is skipped.
    if (position >= counts.size()) continue;
    if (counts[position] > 0) Inventory.push_back({std::string(kind->Name), kind, counts[position]});
  }
}
