/*
 * Builds a show-only copy of an item in a fixed order: look up the template, copy it, attach it
 * inactive, strip it, then wake it. A kind with an empty template name and a copy that fails both
 * give null, so callers must check for it; the text of the failure stays in a local and is
 * dropped.
 */
#include "game/world/item_flight.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/items/item.h"

Engine::Scene_Object* Make_Display_Copy(Engine::World& world, Item_Kind kind, Engine::Scene_Object& parent) {
  Engine::Template_Ref prefab = Item::Get_Item_Prefab(kind);
  if (prefab.Name.empty()) return nullptr;
  std::string error;
  std::unique_ptr<Engine::Scene_Object> made = world.Copy_Template(prefab.Name, error);
  if (!made) return nullptr;
  // Stripped while still asleep, so the item never counts, falls or triggers.
  made->Set_Active_Before_Attach(false);
  // Kept as a plain pointer, since the move into Attach leaves `made` empty.
  Engine::Scene_Object* copy = made.get();
  world.Attach(std::move(made), &parent, nullptr);
  std::vector<Engine::Component*> strip;
  std::vector<Item*> items;
  std::vector<Engine::Rigid_Body*> bodies;
  std::vector<Engine::Collider*> colliders;
  copy->Get_Components_In_Children(items, true);
  copy->Get_Components_In_Children(bodies, true);
  copy->Get_Components_In_Children(colliders, true);
  strip.insert(strip.end(), items.begin(), items.end());
  strip.insert(strip.end(), bodies.begin(), bodies.end());
  strip.insert(strip.end(), colliders.begin(), colliders.end());
  for (Engine::Component* c : strip) world.Destroy(*c);
  copy->Set_Active(true);
  return copy;
}
