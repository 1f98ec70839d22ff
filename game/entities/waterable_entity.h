// Plants that come back: once harvested they wait dead until watered, then grow as a
// sapling for Grow_Countdown seconds and return alive with their authored health. The
// state and the seconds left to grow are saved.
#pragma once

#include "game/entities/entity.h"

class Waterable_Entity : public Entity {
 public:
  enum class e_Waterable_Entity_State { Dead = 0, Sapling = 1, Alive = 2 };

  float Default_Health = 0;                         // the authored health, restored on regrowth
  Engine::Ref<Engine::Scene_Object> Sapling_Group;  // the child "Sapling"
  e_Waterable_Entity_State State = e_Waterable_Entity_State::Alive;
  float Grow_Countdown = 10;      // seconds from watering to grown
  float Grow_Countdown_Left = 0;  // seconds left of the current growth

  Entity_Kind Kind() const override;
  float Drop_Velocity() const override { return 0.1f; }

  void On_Create() override;
  // A sapling whose countdown is not running (authored so, restored while inactive,
  // hidden mid-growth) starts it here.
  void On_Enable() override;

  // Waters the plant: the same as Set_State(Sapling).
  void Water_Entity() { Set_State(e_Waterable_Entity_State::Sapling); }
  void Set_State(e_Waterable_Entity_State state);
  // Only an alive plant takes damage.
  bool Apply_Damage() override;
  void Handle_Die() override;

  // Saves the health, the state (which gives the life), the seconds left to grow and
  // the drops still lying; the state is taken after the seconds it grows on.
  template <class T>
  static void Describe(Engine::Class_Builder<T>& c) {
    Entity::Describe_Fields(c, false);
    c.Field("State", &Waterable_Entity::State)
        .Saved(&Waterable_Entity::Set_State, {.Applied_Last = true})
        .Field("Grow_Countdown", &Waterable_Entity::Grow_Countdown)
        .Field("Grow_Countdown_Left", &Waterable_Entity::Grow_Countdown_Left)
        .Saved();
    Entity::Save_Lying_Drops(c);
  }

 protected:
  // Before the restored health replaces the authored one.
  void Before_Restore() override;
  void After_Restore() override;

 private:
  // The authored health, taken once: at creation, or at a restore that comes first.
  void Take_Default_Health();
  void Find_Sapling_Group();
  // Shows the groups of the current state; `grow_in` scales the shown one up from small.
  void Plant_Visibility_Update(bool grow_in = true);
  void Ensure_Growing();
  void Stop_Growing();
  Engine::Routine Start_Grow_Countdown();

  bool Default_Health_Taken_ = false;
  bool Growing_ = false;
  Engine::Routine_Id Grow_Routine_;
};

template <>
struct Engine::Enum_Names<Waterable_Entity::e_Waterable_Entity_State> {
  static constexpr std::string_view Names[] = {"Dead", "Sapling", "Alive"};
};

// The plant kinds; they differ from the base only in their drop speed.
template <e_Entity_Type Type>
class Plant_Entity final : public Waterable_Entity {
 public:
  Entity_Kind Kind() const override { return Get_Entity_Type(static_cast<int>(Type)); }
  float Drop_Velocity() const override { return Type == e_Entity_Type::Berry_Entity ? 0.25f : 0.1f; }
};

using Wheatgrass_Entity = Plant_Entity<e_Entity_Type::Wheatgrass_Entity>;
using Waterable_Tree_Entity = Plant_Entity<e_Entity_Type::Waterable_Tree_Entity>;
using Berry_Entity = Plant_Entity<e_Entity_Type::Berry_Entity>;
