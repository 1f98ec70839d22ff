/*
 * Keeps item counts in a short list of slots that is searched from the front, so if a kind is
 * listed twice only its first slot is used. Adding and spending both go through the capacity and
 * count queries first.
 */
#include "game/items/inventory.h"

Inventory::Item_Slot::Item_Slot(Item_Kind kind, int count, int capacity)
    : Type_Enum(Item::Get_Item_Type_Enum(kind)), Count(count), Capacity(capacity), _Item_Type(kind) {}

Item_Kind Inventory::Item_Slot::Item_Type() {
  // Once resolved, the kind stays, so a later change to Type_Enum has no effect on this slot.
  if (!_Item_Type) _Item_Type = Item::Get_Item_Type(Type_Enum);
  return _Item_Type;
}

Inventory::Item_Slot* Inventory::Find_Slot(Item_Kind kind) {
  for (Item_Slot& slot : Item_Slots)
    if (slot.Item_Type() == kind) return &slot;
  return nullptr;
}

void Inventory::Add_Item(const Item& item) {
  Item_Kind kind = item.Kind();
  if (Item::Has_Item_Type_Enum(kind)) {
    if (Item_Slot* slot = Find_Slot(kind)) ++slot->Count;
    else Item_Slots.emplace_back(kind, 1, -1);
  }
  Notify();
}

bool Inventory::Can_Add_Items(Item_Kind kind, int count) {
  // In 64 bits: an unlimited capacity minus a negative count must not wrap.
  return static_cast<long long>(Get_Capacity_In_Type(kind)) - Get_Item_Count_In_Type(kind) >= count;
}

void Inventory::Add_Items(Item_Kind kind, int count) {
  // A refusal is silent; a caller that needs to know asks Can_Add_Items first. With capacity 5 and
  // 3 held, 2 more fit and 3 do not.
  if (!Can_Add_Items(kind, count)) return;
  if (Item_Slot* slot = Find_Slot(kind)) slot->Count += count;
  else Item_Slots.emplace_back(kind, count, -1);
}

bool Inventory::Spend_Items(Item_Kind kind, int count) {
  if (!Can_Spend_Items(kind, count)) return false;
  // Spending zero of a kind without a slot succeeds, but changes nothing and notifies nobody.
  if (Item_Slot* slot = Find_Slot(kind)) {
    slot->Count -= count;
    Notify();
  }
  return true;
}

int Inventory::Get_Item_Count_In_Type(Item_Kind kind) {
  Item_Slot* slot = Find_Slot(kind);
  return slot ? slot->Count : 0;
}

int Inventory::Get_Capacity_In_Type(Item_Kind kind) {
  Item_Slot* slot = Find_Slot(kind);
  return !slot || slot->Capacity < 0 ? Unlimited : slot->Capacity;
}
