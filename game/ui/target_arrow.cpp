/*
 * Keeps a list of candidate targets and turns its object towards the nearest. Player, quest and
 * craft station events reach Request_Update, which folds a burst of them into one delayed
 * Update_Target_List. That rebuilds the list from the current quest's requirements, or from the
 * world's quests when there is none. On_Update does not search the world: it picks the closest
 * active entry of the list and eases the rotation towards it.
 */
#include "game/ui/target_arrow.h"

#include <cmath>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/crafting/craft_station.h"
#include "game/entities/entity.h"
#include "game/items/item.h"
#include "game/player/player_control.h"
#include "game/quests/quest.h"
#include "game/quests/quest_control.h"
#include "game/services/kelvar.h"
#include "game/tools/game_elements.h"
#include "game/world/merchant.h"
#include "game/world/structure.h"

namespace {

// Every T on an active object below the world root, from the world's list of its type
// rather than a walk of the world.
template <class T>
std::vector<T*> Find_In_World() {
  std::vector<T*> found;
  ::Game_Elements* elements = Kelvar::Game_Elements.Get();
  // Without the world root the result is empty, so callers simply find no targets.
  if (!elements) return found;
  const Engine::Scene_Object& root = elements->Object();
  for (T* component : root.World().template All<T>())
    if (component->Object().Active_In_Hierarchy() && component->Object().Is_Under(root)) found.push_back(component);
  return found;
}

// The two uses differ only for a started quest: it counts when givers are listed for want of a
// current quest, but not when it is another quest's requirement. Enabled counts in both, and
// paused follows the quest's own flag.
bool Serves_Arrow(const Quest& quest, bool for_giver_list) {
  using State = Quest::e_Quest_State;
  if (quest.State == State::Enabled) return true;
  if (quest.State == State::Paused) return quest.Arrow_When_Paused;
  return for_giver_list && quest.State == State::Started;
}

}  // namespace

void Target_Arrow::Describe(Engine::Class_Builder<Target_Arrow>& c) {
  c.Field("Arrow", &Target_Arrow::Arrow)
      .Field("Update_Delay", &Target_Arrow::Update_Delay)
      .Field("Turn_Speed", &Target_Arrow::Turn_Speed);
}

void Target_Arrow::On_Start() {
  if (::Player_Control* player = Kelvar::Player_Control.Get())
    player->Add_Action_Listener(Engine::Bind<&Target_Arrow::On_Player_Action>(this));
  if (::Quest_Control* registry = Kelvar::Quest_Control.Get())
    registry->Add_Action_Listener(Engine::Bind<&Target_Arrow::On_Quest_Action>(this));
  if (::Craft_Station_Control* stations = Kelvar::Craft_Station_Control.Get())
    stations->Add_Action_Listener(Engine::Bind<&Target_Arrow::Request_Update>(this));
  // The first list is built at once, since no event may come for a while to ask for it.
  Update_Target_List();
}

// Takes back the listeners added in On_Start. They are bound to this object and must not be called
// once it is gone.
void Target_Arrow::On_Destroy() {
  if (::Player_Control* player = Kelvar::Player_Control.Get())
    player->Remove_Action_Listener(Engine::Bind<&Target_Arrow::On_Player_Action>(this));
  if (::Quest_Control* registry = Kelvar::Quest_Control.Get())
    registry->Remove_Action_Listener(Engine::Bind<&Target_Arrow::On_Quest_Action>(this));
  if (::Craft_Station_Control* stations = Kelvar::Craft_Station_Control.Get())
    stations->Remove_Action_Listener(Engine::Bind<&Target_Arrow::Request_Update>(this));
}

void Target_Arrow::On_Player_Action(Action_Info) { Request_Update(); }
void Target_Arrow::On_Quest_Action(Quest_Action_Info) { Request_Update(); }

// The first request starts the wait and those that follow during it are dropped, which loses
// nothing because the rebuild reads the world when the wait ends. With a delay of 0.5, events at
// 0, 0.1 and 0.4 seconds give one rebuild at about 0.5; later events do not extend the wait.
void Target_Arrow::Request_Update() {
  if (Target_List_Updating_) return;
  Target_List_Updating_ = true;
  Start_Routine(Delayed_Update());
}

Engine::Routine Target_Arrow::Delayed_Update() {
  // The flag is cleared however the wait ends, so a stopped routine never blocks the next.
  struct Clear_Flag {
    bool& flag;
    ~Clear_Flag() { flag = false; }
  } clear{Target_List_Updating_};
  co_await Engine::Wait_Seconds(Update_Delay);
  Update_Target_List();
}

// Finds what a template would drop by making a temporary copy and reading its Item component; the
// copy is freed on return. The result is cached by name, null included, so a template that fails
// to copy or carries no item is not copied again at every rebuild.
Item_Kind Target_Arrow::Drop_Kind(const std::string& template_name) {
  auto known = Drop_Kinds_.find(template_name);
  if (known != Drop_Kinds_.end()) return known->second;
  std::string error;
  std::unique_ptr<Engine::Scene_Object> copy = World().Copy_Template(template_name, error);
  const Item* item = copy ? copy->Get_Component<Item>() : nullptr;
  Item_Kind kind = item ? item->Kind() : nullptr;
  Drop_Kinds_.emplace(template_name, kind);
  return kind;
}

void Target_Arrow::Add_Collect_Targets(Item_Kind kind) {
  std::vector<Engine::Component*> gathered;
  for (Item* item : Find_In_World<Item>())
    if (item->Kind() == kind) gathered.push_back(item);
  // Sources are considered only when no such item lies in the world: one item far away still wins
  // over a craft station close by.
  if (gathered.empty()) {
    for (Entity* entity : Find_In_World<Entity>())
      if (entity->Is_Alive() && !entity->Drop_Item_Prefab.Empty() && Drop_Kind(entity->Drop_Item_Prefab.Name) == kind)
        gathered.push_back(entity);
    for (Craft_Station* station : Find_In_World<Craft_Station>())
      if (station->Enabled && Item::Get_Item_Type(station->Out_Item_Type) == kind) gathered.push_back(station);
    if (kind == Item::Get_Item_Type(e_Item_Type::Coin_Item))
      for (Merchant* merchant : Find_In_World<Merchant>())
        if (merchant->Enabled) gathered.push_back(merchant);
  }
  for (Engine::Component* target : gathered) Target_List_.emplace_back(target);
}

void Target_Arrow::Add_Build_Targets(Structure& structure) {
  // Walking into the structure builds it only with its items held: first to where the
  // missing ones are had.
  ::Player_Control* player = Kelvar::Player_Control.Get();
  bool missing = false;
  for (const Collect_Set& set : structure.Requirements)
    if (player && !player->Inventory_Has_Item(set.Collect_Item_Type(), set.Count)) {
      Add_Collect_Targets(set.Collect_Item_Type());
      missing = true;
    }
  // Also reached when there is no player to ask, because then no set counts as missing.
  if (!missing) Target_List_.emplace_back(&structure);
}

// Requirements already met add nothing, so the list can stay empty here; Update_Target_List then
// falls back to the quest itself.
void Target_Arrow::Add_Quest_Targets(const Quest& quest) {
  for (const Quest::Requirement& req : quest.Requirements) {
    switch (req.Type) {
      case e_Action_Perform_Type::Collect:
        if (!quest.Collect_Requirement_Done(req)) Add_Collect_Targets(req.Item.Collect_Item_Type());
        break;
      case e_Action_Perform_Type::Build:
        if (req.Structure && !req.Structure->Built()) Add_Build_Targets(*req.Structure);
        break;
      case e_Action_Perform_Type::Kill:
        if (!quest.Kill_Requirement_Done(req)) Target_List_.emplace_back(req.Entity.Get());
        break;
      case e_Action_Perform_Type::Complete:
        if (req.Quest && Serves_Arrow(*req.Quest, false)) Target_List_.emplace_back(req.Quest.Get());
        break;
      // These two name no place to go, so they add no target.
      case e_Action_Perform_Type::Water:
      case e_Action_Perform_Type::Attack: break;
    }
  }
}

void Target_Arrow::Update_Target_List() {
  Target_List_.clear();
  ::Quest_Control* registry = Kelvar::Quest_Control.Get();
  if (::Quest* current = registry ? registry->Current_Quest.Get() : nullptr) {
    Add_Quest_Targets(*current);
    if (Target_List_.empty()) Target_List_.emplace_back(current);
  } else {
    for (Quest* quest : Find_In_World<Quest>())
      if (Serves_Arrow(*quest, true)) Target_List_.emplace_back(quest);
  }
  // Asks for the closest target rather than whether the list is empty, since listed objects may be
  // gone or inactive.
  if (Closest_Target()) Show_Arrow();
  else Hide_Arrow();
}

Engine::Component* Target_Arrow::Closest_Target() const {
  Engine::Component* best = nullptr;
  // Distances are compared squared, which keeps their order without a root: offsets (3, 0, 4) and
  // (0, 0, 6) give 25 and 36, so the first wins. The starting value limits the reach to about
  // 3.2e7 units. On a tie the earlier entry stays.
  float best_distance = 1e15f;
  Engine::Vector3 from = Object().Transform().Position();
  for (const Engine::Ref<Engine::Component>& entry : Target_List_) {
    Engine::Component* target = entry.Get();
    // Gone, collected or hidden since the rebuild: not worth pointing at.
    if (!target || !target->Object().Active_In_Hierarchy()) continue;
    Engine::Vector3 d = target->Object().Transform().Position() - from;
    float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    if (distance < best_distance) {
      best = target;
      best_distance = distance;
    }
  }
  return best;
}

void Target_Arrow::Show_Arrow() {
  if (Engine::Scene_Object* arrow = Arrow.Get()) arrow->Set_Active(true);
  Arrow_Active_ = true;
  // A blend of 1 turns the arrow all the way at once, so it does not sweep round from an old
  // heading after a rebuild.
  if (Engine::Component* target = Closest_Target()) Turn_Towards(*target, 1);
}

void Target_Arrow::Hide_Arrow() {
  if (Engine::Scene_Object* arrow = Arrow.Get()) arrow->Set_Active(false);
  Arrow_Active_ = false;
}

void Target_Arrow::On_Update(float delta_seconds) {
  // On_Update hides the arrow object without clearing this flag, so it keeps looking, and a listed
  // target that becomes active again brings the arrow back.
  if (!Arrow_Active_) return;
  Engine::Component* target = Closest_Target();
  Engine::Scene_Object* arrow = Arrow.Get();
  // Everything it pointed at has gone or been hidden: hide until the next rebuild.
  if (arrow) arrow->Set_Active(target != nullptr);
  // The exponential makes the turn independent of the frame rate. At speed 8 a frame of 1/60
  // second covers about 12.5% of the remaining angle and one of 1/30 about 23.4%, the same as two
  // of the shorter frames.
  if (target) Turn_Towards(*target, 1 - std::exp(-Turn_Speed * delta_seconds));
}

void Target_Arrow::Turn_Towards(const Engine::Component& target, float blend) {
  Engine::Transform& t = Object().Transform();
  Engine::Vector3 to = target.Object().Transform().Position() - t.Position();
  to.y = 0;  // level: the arrow lies flat and only turns about the vertical
  // Almost directly above or below the target there is no level direction to look along, so the
  // arrow keeps its rotation.
  if (to.x * to.x + to.z * to.z < 1e-8f) return;
  Engine::Quaternion wanted = Engine::Quaternion::Look_Rotation(to, Engine::Vector3::Up());
  t.Set_Rotation(Engine::Quaternion::Slerp(t.Rotation(), wanted, blend));
}
