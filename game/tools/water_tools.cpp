/*
 * Implements two tools whose effect follows the swing after a delay. The collector strikes one
 * target, the nearest when its delay ends. The watering can works on plants in the Dead state and
 * needs its item twice over: to start its loop and again for each attack. An attack spends the
 * item, fixes its list of plants, then waters that same list at three moments.
 */
#include "game/tools/water_tools.h"

#include "game/entities/waterable_entity.h"
#include "game/services/kelvar.h"
#include "game/tools/player_items.h"
#include "game/util/kelvar_utils.h"

namespace {
constexpr float Draw_Delay_Seconds = 0.36f;
constexpr float Water_Times[] = {0.2f, 0.4f, 0.7f};
}  // namespace

void Water_Collector_Tool::Perform_Attack() {
  Report_Attack(1);
  Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(
      Draw_Delay_Seconds, Engine::Bind<&Water_Collector_Tool::Apply_Damage_To_Closest_Target>(this)));
  Play_Attack_SFX();
  Swing_Feedback();
}

void Water_Collector_Tool::Apply_Damage_To_Closest_Target() {
  // Chosen now rather than at the swing, so nothing is struck if no target remains.
  if (Entity* target = Find_Closest_Target()) Strike(*target);
}

bool Watering_Can_Tool::Keeps_In_Range(const Entity& entity) const {
  return dynamic_cast<const Waterable_Entity*>(&entity) != nullptr;
}

bool Watering_Can_Tool::Is_Target(const Entity& entity) const {
  auto* plant = dynamic_cast<const Waterable_Entity*>(&entity);
  return plant && plant->State == Waterable_Entity::e_Waterable_Entity_State::Dead;
}

// With no player found above the tool, the item counts as missing.
Item_Kind Watering_Can_Tool::Missing_Item() const {
  Player_Items* player = Player_Items::Of(*this);
  if (player && player->Inventory_Has_Item(Required_Kind(), Item_Spend_Amount)) return nullptr;
  return Required_Kind();
}

void Watering_Can_Tool::Start_Auto_Attack() {
  if (Missing_Item()) return;
  Attack_Tool::Start_Auto_Attack();
}

void Watering_Can_Tool::Perform_Attack() {
  Player_Items* player = Player_Items::Of(*this);
  // Spending doubles as the check and comes before the report, so a failed attack makes no swing
  // or sound and asks for the item instead.
  if (!player || !player->Spend_Item(Required_Kind(), Item_Spend_Amount)) {
    Check_Request_Activation(Required_Kind());
    return;
  }
  Report_Attack(1);
  // The plants this attack waters, fixed now: a plant that grows back meanwhile is
  // never set back to a sapling.
  std::vector<Engine::Ref<Waterable_Entity>> plants;
  // The cast relies on Is_Target accepting Waterable_Entity objects alone; loosening that test
  // would make it invalid.
  for (Entity* e : Targets()) plants.emplace_back(static_cast<Waterable_Entity*>(e));
  Engine::Ref<Watering_Can_Tool> self(this);
  for (float at : Water_Times)
    Kelvar::Start_Lasting_Routine(Kelvar_Utils::Call_After(at, Engine::Callback<>::From_Function([self, plants] {
                                                             if (Watering_Can_Tool* can = self.Get())
                                                               can->Water_Entities(plants);
                                                           })));
  Play_Attack_SFX();
  Swing_Feedback();
}

void Watering_Can_Tool::Water_Entities(const std::vector<Engine::Ref<Waterable_Entity>>& plants) {
  for (const Engine::Ref<Waterable_Entity>& r : plants) {
    Waterable_Entity* plant = r.Get();
    // Runs at 0.2, 0.4 and 0.7 s. Only Alive is skipped, so a plant still a sapling on a later
    // pass is set and reported again.
    if (!plant || plant->State == Waterable_Entity::e_Waterable_Entity_State::Alive) continue;
    plant->Set_State(Waterable_Entity::e_Waterable_Entity_State::Sapling);
    Report(e_Action_Perform_Type::Water, std::string(plant->Kind()->Name), plant, "", 1);
  }
}
