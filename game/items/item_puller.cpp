/*
 * Keeps a list of the bodies inside a trigger volume and pulls them towards its centre in each
 * physics step. Entering adds a body, while leaving or being collected removes it; the step itself
 * drops references that have gone empty. The collector activates the magnet at level start and
 * tells it about each item taken.
 */
#include "game/items/item_puller.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/items/item.h"
#include "game/items/item_collector.h"

void Item_Puller::On_Create() {
  // An already assigned collector is kept; the search runs only when the reference is empty.
  if (!Item_Collector) Item_Collector = Object().Get_Component_In_Parent<::Item_Collector>(true);
}

void Item_Puller::Activate() {
  // Clearing before activation keeps bodies listed during an earlier run from being pulled again
  // without having entered.
  Pulled_Items.clear();
  Object().Set_Active(true);
}

void Item_Puller::Deactivate() { Object().Set_Active(false); }

void Item_Puller::Remove(const Engine::Rigid_Body* body) {
  if (!body) return;
  std::erase_if(Pulled_Items, [body](const Engine::Ref<Engine::Rigid_Body>& r) { return r.Get() == body; });
}

void Item_Puller::Item_Collected(Item& item) {
  Remove(item.Object().Get_Component<Engine::Rigid_Body>());
  // Also sweeps out other entries that lost their body or their item component, not just the one
  // collected.
  Update_Pulled_Items();
}

void Item_Puller::Update_Pulled_Items() {
  std::erase_if(Pulled_Items,
                [](const Engine::Ref<Engine::Rigid_Body>& r) { return !r || !r->Object().Get_Component<Item>(); });
}

void Item_Puller::On_Trigger_Enter(Engine::Collider& other) {
  const Item* item = other.Object().Get_Component<Item>();
  if (!item || item->Dont_Pull) return;
  Engine::Rigid_Body* body = other.Object().Get_Component<Engine::Rigid_Body>();
  if (!body) return;
  // An item with several colliders enters once per collider; it is pulled once.
  if (std::find(Pulled_Items.begin(), Pulled_Items.end(), Engine::Ref<Engine::Rigid_Body>(body)) == Pulled_Items.end())
    Pulled_Items.emplace_back(body);
}

void Item_Puller::On_Trigger_Exit(Engine::Collider& other) {
  Remove(other.Object().Get_Component<Engine::Rigid_Body>());
}

void Item_Puller::On_Fixed_Update(float) {
  const Engine::Vector3 centre = Transform().Position();
  const float limit_squared = Limit_Velocity * Limit_Velocity;
  // The index advances only when an entry stays; after an erase the next body has moved into
  // position i.
  for (size_t i = 0; i < Pulled_Items.size();) {
    Engine::Rigid_Body* body = Pulled_Items[i].Get();
    if (!body) {
      Pulled_Items.erase(Pulled_Items.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Engine::Vector3 to_centre = centre - body->Transform().Position();
    float length = to_centre.Magnitude();
    // At the centre the length is close to 0, so a zero direction replaces the division and no
    // push is added.
    Engine::Vector3 direction = length > 0.00001f ? to_centre / length : Engine::Vector3{};
    body->Add_Force(direction * Pull_Force, Engine::e_Force_Mode::Velocity_Change);
    // The cap acts before the queued change lands in the next simulation step; setting
    // the velocity also wakes a body that had come to rest.
    Engine::Vector3 velocity = body->Velocity();
    // Only the speed is cut and the direction is kept: with the default limit of 4, a body moving
    // at 6 has 36 > 16 and is set to 4. Comparing squares avoids a square root for slower bodies.
    if (velocity.Sqr_Magnitude() > limit_squared) velocity = velocity.Normalized() * Limit_Velocity;
    body->Set_Velocity(velocity);
    ++i;
  }
}
