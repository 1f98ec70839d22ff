// The item magnet: a trigger volume around the character that, every physics step,
// pushes the items inside it towards its centre and caps their speed.
#pragma once

#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace Engine {
class Rigid_Body;
}
class Item;
class Item_Collector;

class Item_Puller : public Engine::Component {
 public:
  Engine::Ref<::Item_Collector> Item_Collector;               // found on creation, on this object or above
  std::vector<Engine::Ref<Engine::Rigid_Body>> Pulled_Items;  // bodies inside the volume
  float Pull_Force = 2;                                       // velocity change a step, units a second
  float Limit_Velocity = 4;                                   // speed cap of a pulled body

  void On_Create() override;
  // Empties the list and switches the magnet on.
  void Activate();
  void Deactivate();
  // The collector took `item`: it is pulled no more.
  void Item_Collected(Item& item);
  // Drops every body whose object no longer carries an item.
  void Update_Pulled_Items();

  void On_Trigger_Enter(Engine::Collider& other) override;
  void On_Trigger_Exit(Engine::Collider& other) override;
  void On_Fixed_Update(float step_seconds) override;

  static void Describe(Engine::Class_Builder<Item_Puller>& c) {
    c.Field("Item_Collector", &Item_Puller::Item_Collector)
        .Field("Pull_Force", &Item_Puller::Pull_Force)
        .Field("Limit_Velocity", &Item_Puller::Limit_Velocity);
  }

 private:
  void Remove(const Engine::Rigid_Body* body);
};
