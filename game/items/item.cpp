/*
 * Maps item kinds to enumeration values, icons and templates, and runs the dropped and collected
 * states of an item in the world. The kinds live in one constant table, so a kind is the address
 * of its entry, while the way back to a value goes by name. A drop moves the item to the ghost
 * layer and schedules its return; collecting hides it, and destroys it if it had been dropped.
 * Water adds a timed removal to the drop.
 */
#include "game/items/item.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "game/items/settings.h"
#include "game/services/kelvar.h"
#include "game/util/kelvar_utils.h"

namespace {
constexpr auto& Item_Type_Names = Engine::Enum_Names<e_Item_Type>::Names;

// Entries stand in value order, because Get_Item_Type indexes the table with the enumeration
// value. A value added without an entry here would get a kind with an empty name.
constexpr Item_Kind_Info Item_Kinds[Item_Type_Count] = {
    {Item_Type_Names[0]}, {Item_Type_Names[1]}, {Item_Type_Names[2]}, {Item_Type_Names[3]},
    {Item_Type_Names[4]}, {Item_Type_Names[5]}, {Item_Type_Names[6]}, {Item_Type_Names[7]},
    {Item_Type_Names[8]}, {Item_Type_Names[9]}, {Item_Type_Names[10]}};

// Seconds a dropped water item lives.
constexpr float Water_Lifetime = 1.2f;
constexpr float Water_Ghost_Seconds = 0.2f;

int Item_Type_Position(Item_Kind kind) {
  if (!kind) return -1;
  for (int i = 0; i < Item_Type_Count; ++i)
    if (Item_Type_Names[i] == kind->Name) return i;
  return -1;
}
}  // namespace

Item_Kind Item::Get_Item_Type(e_Item_Type enum_id) {
  int i = static_cast<int>(enum_id);
  return i >= 0 && i < Item_Type_Count ? &Item_Kinds[i] : nullptr;
}

// Null also gives Wood_Item, so ask Has_Item_Type_Enum first where the difference matters.
e_Item_Type Item::Get_Item_Type_Enum(Item_Kind kind) {
  int i = Item_Type_Position(kind);
  return i < 0 ? e_Item_Type::Wood_Item : static_cast<e_Item_Type>(i);
}

bool Item::Has_Item_Type_Enum(Item_Kind kind) { return Item_Type_Position(kind) >= 0; }

std::string Item::Get_Item_Icon(Item_Kind kind) {
  const ::Settings* settings = Kelvar::Settings.Get();
  if (!kind || !settings) return {};
  for (const std::string& icon : settings->Item_Icons)
    if (icon == kind->Name) return icon;
  return {};
}

Engine::Template_Ref Item::Get_Item_Prefab(Item_Kind kind) {
  const ::Settings* settings = Kelvar::Settings.Get();
  if (!kind || !settings) return {};
  for (const Engine::Template_Ref& prefab : settings->Item_Prefabs) {
    // The loader caches the template's text; building a copy is how its item class is
    // read. Only authoring-time lookups (targets, boxes) come here, never a tick.
    std::string error;
    std::unique_ptr<Engine::Scene_Object> copy = settings->World().Copy_Template(prefab.Name, error);
    if (!copy) continue;
    const Item* item = copy->Get_Component<Item>();
    if (item && item->Kind() == kind) return prefab;
  }
  return {};
}

void Item::Set_Layer_Named(const char* layer) {
  int index = Engine::Physics_World::Of(World()).Layer_Index(layer);
  if (index >= 0) Object().Set_Layer(index);
}

void Item::On_Create() { Set_Layer_Named("Item"); }

void Item::Dropped() {
  Set_Layer_Named("Item_Ghost");
  Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(Ghost_Duration, Engine::Bind<&Item::Restore_Layer>(this)));
  Is_Dropped_ = true;
}

void Item::Restore_Layer() { Set_Layer_Named("Item"); }

void Item::Collected() {
  Object().Set_Active(false);
  if (Is_Dropped_) World().Destroy(Object());
}

void Water_Item::Dropped() {
  // Must come before Item::Dropped, which reads the duration when it schedules the return: 0.2 s
  // here instead of 0.7.
  Ghost_Duration = Water_Ghost_Seconds;
  Item::Dropped();
  Start_Routine(Delay_Destroy());
}

Engine::Routine Water_Item::Delay_Destroy() {
  co_await Engine::Wait_Seconds(Water_Lifetime);
  World().Destroy(Object());
}
