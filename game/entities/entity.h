// Resource entities: trees, rocks, animals and water sources placed in the world. Each
// has health that every tool hit lowers by one; hits drop items, the killing hit drops
// more and swaps the "Alive" model for the "Dead" one. Health, life and the drops still
// lying on the ground are saved.
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/named_enum.h"
#include "engine/render/particle_system.h"
#include "game/items/collect_set.h"
#include "game/save/saveable.h"

class Item;

// The entity kinds as authored data names them: each value's name is the class name.
ENGINE_NAMED_ENUM(e_Entity_Type, Entity_Type_Count, Tree_Entity = 0, Rock_Entity = 1, Animal_Entity = 2,
                  Water_Entity = 3, Wheatgrass_Entity = 4, Waterable_Tree_Entity = 5, Berry_Entity = 6);

// An entity kind: the identity of one entity class, compared by address.
struct Entity_Kind_Info {
  std::string_view Name;
};
using Entity_Kind = const Entity_Kind_Info*;

class Entity : public Saveable {
 public:
  float Health = 5;                       // hits left
  Engine::Template_Ref Drop_Item_Prefab;  // the item dropped; none drops nothing
  std::string Icon;                       // image shown for kill requirements
  int Drop_On_Hit = 1;                    // items of a hit that does not kill
  int Drop_On_Death = 5;                  // items of the killing hit
  bool Alive = true;
  Engine::Ref<Engine::Scene_Object> Alive_Group;   // the child "Alive"
  Engine::Ref<Engine::Scene_Object> Dead_Group;    // the child "Dead"
  std::string Hit_SFX;                             // sound of every hit
  std::string Die_SFX;                             // sound of death
  Engine::Ref<Engine::Particle_System> Hit_Chips;  // chips thrown on every hit; optional

  virtual float Drop_Distance() const { return 0.8f; }
  virtual float Drop_Velocity() const { return 1; }
  // This entity's kind (its class).
  virtual Entity_Kind Kind() const = 0;

  // Layer "Entity", the "Alive" and "Dead" groups.
  void On_Create() override;
  // One hit; true when it killed.
  virtual bool Apply_Damage();
  // Drops one item from the template, thrown out sideways.
  virtual void Drop_Item();
  void Drop_Item(int count);
  // Kills the entity now: death drops and the dead model. A dead entity dies no more.
  virtual void Handle_Die();
  // The hit shake.
  virtual void Damage_Animation();
  // The hit sound and haptic pulse, and the chips.
  virtual void Play_Damage_SFX();
  virtual void Play_Die_SFX();
  // The dead model and a delayed save.
  virtual void Die();
  virtual void Group_Visibility_Update();

  bool Is_Alive() const { return Alive; }
  const std::string& Get_Icon() const { return Icon; }
  // The kind of an e_Entity_Type value; none for any other value.
  static Entity_Kind Get_Entity_Type(int enum_id);

  // Saves the health, life and the drops still lying.
  template <class T>
  static void Describe(Engine::Class_Builder<T>& c) {
    Describe_Fields(c, true);
    Save_Lying_Drops(c);
  }

 protected:
  // The authored fields; the health is saved, and the life when `alive_saved` (a kind
  // that saves a state of its own derives its life from it).
  template <class T>
  static void Describe_Fields(Engine::Class_Builder<T>& c, bool alive_saved) {
    Saveable::Describe(c);
    c.Field("Health", &Entity::Health)
        .Saved()
        .Field("Drop_Item_Prefab", &Entity::Drop_Item_Prefab)
        .Field("Icon", &Entity::Icon, Engine::Names_File_In("icons"))
        .Field("Drop_On_Hit", &Entity::Drop_On_Hit, Engine::Range(0, Collect_Set::Max_Count))
        .Field("Drop_On_Death", &Entity::Drop_On_Death, Engine::Range(0, Collect_Set::Max_Count));
    auto alive = c.Field("Alive", &Entity::Alive);
    if (alive_saved) alive.Saved();
    c.Field("Hit_SFX", &Entity::Hit_SFX, Engine::Names_File_In("sounds"))
        .Field("Die_SFX", &Entity::Die_SFX, Engine::Names_File_In("sounds"))
        .Field("Hit_Chips", &Entity::Hit_Chips);
  }
  // World positions of the items it dropped that nobody has collected yet, as
  // "Lying_Drops": they are made again at restore, so closing the game never loses a drop.
  template <class T>
  static void Save_Lying_Drops(Engine::Class_Builder<T>& c) {
    c.Saved_Part("Lying_Drops", &Entity::Lying_Drop_Positions, &Entity::Restore_Lying_Drops, {.Makes = "lying drops"});
  }
  void After_Restore() override;

  // The death shared by every kind: drops, Alive false, Die.
  void Entity_Death();
  // Finds the "Alive" and "Dead" children once (a restore may come before creation).
  void Find_Groups();
  // Where the drops that are still lying lie.
  std::vector<Engine::Vector3> Lying_Drop_Positions() const;
  // Makes the saved drops again, at rest where they lay.
  void Restore_Lying_Drops(const std::vector<Engine::Vector3>& positions);
  static void Play_Sound(const std::string& name);

 private:
  std::vector<Engine::Ref<Item>> Drops_;
};

// The kinds that only mark themselves.
template <e_Entity_Type Type>
class Plain_Entity final : public Entity {
 public:
  Entity_Kind Kind() const override { return Get_Entity_Type(static_cast<int>(Type)); }
};

using Tree_Entity = Plain_Entity<e_Entity_Type::Tree_Entity>;
using Rock_Entity = Plain_Entity<e_Entity_Type::Rock_Entity>;

// Dies on the first hit, whatever its health; idles from a random phase.
class Animal_Entity final : public Entity {
 public:
  Entity_Kind Kind() const override { return Get_Entity_Type(static_cast<int>(e_Entity_Type::Animal_Entity)); }
  void On_Start() override;
  bool Apply_Damage() override;
};

// Never dies: every hit drops water.
class Water_Entity final : public Entity {
 public:
  Entity_Kind Kind() const override { return Get_Entity_Type(static_cast<int>(e_Entity_Type::Water_Entity)); }
  float Drop_Velocity() const override { return 0.25f; }
  bool Apply_Damage() override;
};
