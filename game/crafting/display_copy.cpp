/*
 * Builds a show-only object from a template and hangs it under a parent. The template is copied
 * detached, stripped, announced to the instantiate listeners and only then attached, and a failure
 * on the way yields a log entry and null.
 */
#include "game/crafting/display_copy.h"

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/items/item.h"

Engine::Scene_Object* Make_Display_Copy(const Engine::Template_Ref& prefab, Engine::Scene_Object& parent) {
  Engine::World& world = parent.World();
  std::string error;
  std::unique_ptr<Engine::Scene_Object> copy = prefab.Empty() ? nullptr : world.Copy_Template(prefab.Name, error);
  // An empty template name skips the copying and ends here too, with no reason after the colon.
  if (!copy) {
    world.Log().Error("Display copy of \"" + prefab.Name + "\" could not be made: " + error);
    return nullptr;
  }
  // Taken off before the copy joins the world: they never get a hook, so the copy never
  // touches physics nor counts as an item.
  for (size_t i = 0; i < copy->Component_Count(); ++i) {
    Engine::Component* c = copy->Component_At(i);
    if (dynamic_cast<Item*>(c) || dynamic_cast<Engine::Rigid_Body*>(c) || dynamic_cast<Engine::Collider*>(c))
      world.Destroy(*c);
  }
  // Taken before the move below, which hands over ownership and leaves `copy` empty.
  Engine::Scene_Object* o = copy.get();
  Engine::Invoke_Listeners(world.Instantiate_Listeners, o);
  world.Attach(std::move(copy), &parent, nullptr);
  return o;
}

Engine::Vector3 Random_Toss_Rotation(Engine::World& world) {
  Engine::Random& random = world.Random();
  return {random.Range(-120, 120), random.Range(-120, 120), random.Range(-120, 120)};
}
