/*
 * Drives a plant through the states Dead, Sapling and Alive. State is the leading value: the Alive
 * flag and the shown group are derived from it at creation and after a restore. Watering goes
 * through Set_State to Ensure_Growing, whose routine counts down Grow_Countdown_Left and turns the
 * plant Alive; the killing hit comes through Handle_Die and makes it Dead. Growing_ marks a
 * running countdown, so that a second one is not started beside it.
 */
#include "game/entities/waterable_entity.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"

namespace {
using State_Type = Waterable_Entity::e_Waterable_Entity_State;

// The base class has no enumeration value; it owns its kind.
constexpr Entity_Kind_Info Waterable_Entity_Kind{"Waterable_Entity"};
constexpr float Grow_In_Start_Scale = 0.2f;
constexpr float Grow_In_Seconds = 0.5f;
}  // namespace

Entity_Kind Waterable_Entity::Kind() const { return &Waterable_Entity_Kind; }

void Waterable_Entity::Take_Default_Health() {
  if (Default_Health_Taken_) return;
  Default_Health = Health;
  Default_Health_Taken_ = true;
}

void Waterable_Entity::Find_Sapling_Group() {
  Find_Groups();
  if (!Sapling_Group) Sapling_Group = Object().Find_Child("Sapling");
}

void Waterable_Entity::On_Create() {
  Take_Default_Health();
  Find_Sapling_Group();
  // Must come before the base On_Create, which picks between the alive and dead groups by Alive.
  Alive = State == State_Type::Alive;
  Entity::On_Create();
  // A plant authored or restored as a sapling shows its sapling, not its dead model.
  Plant_Visibility_Update(false);
}

void Waterable_Entity::On_Enable() { Ensure_Growing(); }

void Waterable_Entity::Set_State(State_Type state) {
  // Watering a sapling again changes nothing, so its countdown is not restarted.
  if (state == State) return;
  State = state;
  switch (state) {
    case State_Type::Alive:
      Stop_Growing();
      Alive = true;
      Health = Default_Health;
      break;
    case State_Type::Sapling: Ensure_Growing(); break;
    case State_Type::Dead:
      Stop_Growing();
      Alive = false;
      break;
  }
  Plant_Visibility_Update();
}

void Waterable_Entity::Plant_Visibility_Update(bool grow_in) {
  auto show = [&](const Engine::Ref<Engine::Scene_Object>& group, State_Type shown_in, bool grows) {
    Engine::Scene_Object* o = group.Get();
    if (!o) return;
    bool shown = State == shown_in;
    o->Set_Active(shown);
    if (!shown || !grows || !grow_in) return;
    o->Transform().Set_Local_Scale(Engine::Vector3::One() * Grow_In_Start_Scale);
    Engine::Tween_Manager::Of(World())
        .Scale(*o, Engine::Vector3::One(), Grow_In_Seconds)
        .Ease(Engine::e_Ease::Out_Cubic);
  };
  show(Dead_Group, State_Type::Dead, false);
  show(Sapling_Group, State_Type::Sapling, true);
  show(Alive_Group, State_Type::Alive, true);
}

void Waterable_Entity::Ensure_Growing() {
  if (State != State_Type::Sapling || Growing_ || !Object().Active_In_Hierarchy()) return;
  Grow_Routine_ = Start_Routine(Start_Grow_Countdown());
}

void Waterable_Entity::Stop_Growing() {
  if (Growing_) Stop_Routine(Grow_Routine_);
}

Engine::Routine Waterable_Entity::Start_Grow_Countdown() {
  // Clears the flag however the routine ends: grown, stopped, or its object deactivated.
  struct Running {
    bool& Flag;
    explicit Running(bool& flag) : Flag(flag) { Flag = true; }
    ~Running() { Flag = false; }
  } running(Growing_);
  // A growth cut short goes on with the seconds left; otherwise the full Grow_Countdown is taken.
  // Each wait takes one off, so 2.5 needs three waits and ends at -0.5.
  if (Grow_Countdown_Left <= 0) Grow_Countdown_Left = Grow_Countdown;
  while (Grow_Countdown_Left > 0) {
    co_await Engine::Wait_Seconds(1);
    Grow_Countdown_Left -= 1;
  }
  if (State == State_Type::Alive) co_return;
  // Set here rather than through Set_State, whose Stop_Growing would stop this very routine while
  // Growing_ is still true.
  State = State_Type::Alive;
  Alive = true;
  Health = Default_Health;
  Plant_Visibility_Update();
}

bool Waterable_Entity::Apply_Damage() {
  if (State != State_Type::Alive) return false;
  return Entity::Apply_Damage();
}

void Waterable_Entity::Handle_Die() {
  if (!Alive) return;
  if (State != State_Type::Dead) {
    Alive = false;
    State = State_Type::Dead;
    Plant_Visibility_Update();
  }
  Entity_Death();
}

void Waterable_Entity::Before_Restore() {
  Take_Default_Health();
  Find_Sapling_Group();
}

// Does not call the base version, whose group update would show the dead model for a sapling.
void Waterable_Entity::After_Restore() {
  Alive = State == State_Type::Alive;
  Plant_Visibility_Update();
}
