/*
 * Enters the item classes and Settings into the class registry, taking the names of the plain
 * counted kinds from the enumeration so that class name and kind name agree.
 */
#include "game/items/items_classes.h"

#include "engine/core/class_registry.h"
#include "game/items/item.h"
#include "game/items/item_collector.h"
#include "game/items/item_puller.h"
#include "game/items/settings.h"

namespace {
template <e_Item_Type Type>
void Add_Counted(Engine::Class_Registry& r) {
  r.Add<Counted_Item<Type>>(std::string(Engine::Enum_Names<e_Item_Type>::Names[static_cast<int>(Type)]));
}
}  // namespace

void Register_Items_Classes(Engine::Class_Registry& r) {
  Add_Counted<e_Item_Type::Wood_Item>(r);
  Add_Counted<e_Item_Type::Stone_Item>(r);
  Add_Counted<e_Item_Type::Meat_Item>(r);
  // Water has a class of its own with a timed removal after a drop, so it is not registered as a
  // Counted_Item.
  r.Add<Water_Item>("Water_Item");
  Add_Counted<e_Item_Type::Coin_Item>(r);
  Add_Counted<e_Item_Type::Plank_Item>(r);
  Add_Counted<e_Item_Type::Stone_Brick_Item>(r);
  Add_Counted<e_Item_Type::Wheat_Item>(r);
  Add_Counted<e_Item_Type::Flour_Pack_Item>(r);
  Add_Counted<e_Item_Type::Bread_Item>(r);
  Add_Counted<e_Item_Type::Berry_Item>(r);
  r.Add<Item_Collector>("Item_Collector");
  r.Add<Item_Puller>("Item_Puller");
  r.Add<Settings>("Settings");
}
