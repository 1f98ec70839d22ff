/*
 * Runs the life of a resource entity from creation or restore through hits to death, with drops,
 * sound and a delayed save along the way. A hit enters at Apply_Damage, which lowers Health and
 * then either drops items and shakes the model or goes through Handle_Die, Entity_Death and Die.
 * Alive decides which model group shows, so code that changes it must refresh the groups
 * afterwards. Drops_ holds references to the items thrown out, from which a save takes the
 * positions still lying. Animal_Entity and Water_Entity replace the reaction to a hit.
 */
#include "game/entities/entity.h"

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween_manager.h"
#include "game/items/item.h"
#include "game/services/audio_control.h"
#include "game/services/game_cycle.h"
#include "game/services/kelvar.h"
#include "game/util/kelvar_utils.h"

namespace {
constexpr auto& Entity_Type_Names = Engine::Enum_Names<e_Entity_Type>::Names;
// The row index is the e_Entity_Type value. A value added there needs a row here, or its kind
// compiles with an empty name.
constexpr Entity_Kind_Info Entity_Kinds[Entity_Type_Count] = {
    {Entity_Type_Names[0]}, {Entity_Type_Names[1]}, {Entity_Type_Names[2]}, {Entity_Type_Names[3]},
    {Entity_Type_Names[4]}, {Entity_Type_Names[5]}, {Entity_Type_Names[6]}};

constexpr float Drop_Height = 1;     // world height every drop starts at
constexpr float Drop_Up_Speed = 5;   // upward speed of a thrown drop
constexpr float Drop_Max_Spin = 30;  // each axis of a drop's spin, uniform from 0
constexpr float Sound_Pitch_Spread = 0.05f;
constexpr float Death_Save_Delay_Seconds = 3;
}  // namespace

// Hands out a pointer into the static table, so equal values give equal pointers: 6 gives the last
// row, while -1 and 7 give null.
Entity_Kind Entity::Get_Entity_Type(int enum_id) {
  return enum_id >= 0 && enum_id < Entity_Type_Count ? &Entity_Kinds[enum_id] : nullptr;
}

void Entity::Find_Groups() {
  if (!Alive_Group) Alive_Group = Object().Find_Child("Alive");
  if (!Dead_Group) Dead_Group = Object().Find_Child("Dead");
}

void Entity::On_Create() {
  int layer = Engine::Physics_World::Of(World()).Layer_Index("Entity");
  if (layer >= 0) Kelvar_Utils::Set_Layer_Recursive(Object(), layer);
  Find_Groups();
  Group_Visibility_Update();
}

void Entity::Group_Visibility_Update() {
  if (Alive_Group) Alive_Group->Set_Active(Alive);
  if (Dead_Group) Dead_Group->Set_Active(!Alive);
}

// With the default Health of 5, four hits drop one item each and the fifth, which reaches 0, drops
// five: nine in all.
bool Entity::Apply_Damage() {
  if (!Alive) return false;
  Health -= 1;
  if (Health <= 0) {
    Handle_Die();
    Play_Damage_SFX();
    Play_Die_SFX();
    return true;
  }
  Drop_Item(Drop_On_Hit);
  Damage_Animation();
  Play_Damage_SFX();
  return false;
}

void Entity::Handle_Die() {
  if (!Alive) return;
  Entity_Death();
}

// Has no Alive check, because Waterable_Entity clears Alive before calling it; the callers guard
// against a second death. Alive must be false before Die, which picks the shown group from it.
void Entity::Entity_Death() {
  Drop_Item(Drop_On_Death);
  Alive = false;
  Die();
}

void Entity::Die() {
  Group_Visibility_Update();
  if (Game_Cycle* game = Kelvar::Game_Cycle.Get()) game->Delay_Save_Game(Death_Save_Delay_Seconds, true);
}

void Entity::Drop_Item(int count) {
  for (int i = 0; i < count; ++i) Drop_Item();
}

void Entity::Drop_Item() {
  if (Drop_Item_Prefab.Empty()) return;
  Engine::Random& random = World().Random();
  Engine::Vector2 d = random.Inside_Unit_Circle();
  float length = d.Magnitude();
  // Normalizing puts every drop at the full Drop_Distance. A point too near the centre gives no
  // usable direction, so d becomes zero and the drop goes straight up.
  d = length > 0.00001f ? d / length : Engine::Vector2{};
  Engine::Vector3 at = Transform().Position();
  Engine::Scene_Object* drop = World().Instantiate(Drop_Item_Prefab.Name, Object().Parent());
  if (!drop) return;
  // An entity at x 3, z 4 with d (0.6, 0.8) and the default distance 0.8 puts the drop at x 3.48,
  // z 4.64.
  drop->Transform().Set_Position({at.x + d.x * Drop_Distance(), Drop_Height, at.z + d.y * Drop_Distance()});
  if (auto* body = drop->Get_Component<Engine::Rigid_Body>()) {
    body->Set_Velocity({d.x * Drop_Velocity(), Drop_Up_Speed, d.y * Drop_Velocity()});
    body->Set_Angular_Velocity(
        {random.Range(0, Drop_Max_Spin), random.Range(0, Drop_Max_Spin), random.Range(0, Drop_Max_Spin)});
  }
  if (Item* item = drop->Get_Component<Item>()) {
    item->Dropped();
    // References to items already gone are pruned at each drop, so the list does not grow with
    // every item ever dropped.
    std::erase_if(Drops_, [](const Engine::Ref<Item>& r) { return !r; });
    Drops_.emplace_back(item);
  }
}

std::vector<Engine::Vector3> Entity::Lying_Drop_Positions() const {
  std::vector<Engine::Vector3> positions;
  for (const Engine::Ref<Item>& r : Drops_) {
    const Item* item = r.Get();
    // A collected drop is inactive at once and gone at the end of the frame.
    if (item && item->Object().Active_Self() && !item->Object().Destroy_Pending())
      positions.push_back(item->Transform().Position());
  }
  return positions;
}

void Entity::Restore_Lying_Drops(const std::vector<Engine::Vector3>& positions) {
  if (Drop_Item_Prefab.Empty()) return;
  for (Engine::Vector3 position : positions) {
    Engine::Scene_Object* drop = World().Instantiate(Drop_Item_Prefab.Name, Object().Parent());
    if (!drop) return;
    drop->Transform().Set_Position(position);
    if (Item* item = drop->Get_Component<Item>()) {
      item->Dropped();
      // The drop got no velocity or spin here, and joining Drops_ puts it in the next save too.
      Drops_.emplace_back(item);
    }
  }
}

void Entity::Damage_Animation() {
  Engine::Tween_Manager::Of(World()).Shake_Rotation(Object(), {10, 0, 10}, 0.35f, 50, 120);
}

void Entity::Play_Sound(const std::string& name) {
  if (::Audio_Control* audio = Kelvar::Audio_Control.Get()) {
    audio->Play(name, Sound_Pitch_Spread, false, false);
    audio->Play_Haptic_Light();
  }
}

void Entity::Play_Damage_SFX() {
  Play_Sound(Hit_SFX);
  // Every hit that is heard is also seen, the killing one included.
  if (Engine::Particle_System* chips = Hit_Chips.Get()) chips->Play();
}

void Entity::Play_Die_SFX() { Play_Sound(Die_SFX); }

void Entity::After_Restore() {
  Find_Groups();
  Group_Visibility_Update();
}

void Animal_Entity::On_Start() {
  if (auto* animator = Object().Get_Component_In_Children<Engine::Animator>(true))
    animator->Play("Idle", 0, World().Random().Value());
}

bool Animal_Entity::Apply_Damage() {
  // Two strikes can land on an animal before the tools drop it from their lists (a
  // spear in flight and a swing); only the first one kills.
  if (!Alive) return false;
  Handle_Die();
  Play_Damage_SFX();
  return true;
}

// Health and Alive stay untouched, and false tells the caller that nothing died.
bool Water_Entity::Apply_Damage() {
  Damage_Animation();
  Play_Damage_SFX();
  Drop_Item(Drop_On_Hit);
  return false;
}
