#include "game/items/display_copy.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/items/item.h"

namespace {
template <class T>
void Take_Off(Engine::World& world, Engine::Scene_Object& copy) {
  std::vector<T*> found;
  copy.Get_Components_In_Children(found, true);
  for (T* c : found) world.Destroy(*c);
}
}  // namespace

Engine::Scene_Object* Make_Display_Copy(Item_Kind kind, Engine::Scene_Object& parent) {
  Engine::Template_Ref prefab = Item::Get_Item_Prefab(kind);
  if (prefab.Empty()) return nullptr;
  Engine::World& world = parent.World();
  // Taken off before the copy joins the world: they never get a hook, so the copy never
  // touches physics nor counts as an item.
  return world.Instantiate(prefab.Name, &parent, [&world](Engine::Scene_Object& copy) {
    Take_Off<Item>(world, copy);
    Take_Off<Engine::Rigid_Body>(world, copy);
    Take_Off<Engine::Collider>(world, copy);
  });
}

Engine::Vector3 Random_Toss_Rotation(Engine::World& world) {
  Engine::Random& random = world.Random();
  return {random.Range(-120, 120), random.Range(-120, 120), random.Range(-120, 120)};
}
