// The shipped quest chain, completed quest by quest in the real main scene: the chain
// runs in its order to the end of the level, and at every quest the target arrow has
// somewhere to lead a player who follows it (a bot that plays the island does): a thing
// that serves a requirement, or, for a quest whose requirements the arrow cannot show
// (watering, waiting for a box or the map piece), the quest's giver standing at the place
// where the player makes progress. Every quest is played: none is done in the frame it
// starts, even for a player who has picked up everything lying about and holds what the
// quests before it asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/physics/colliders.h"
#include "game/crafting/craft_station_outlet.h"
#include "game/entities/waterable_entity.h"
#include "game/items/item.h"
#include "game/player/player_control.h"
#include "game/quests/quest.h"
#include "game/quests/quest_control.h"
#include "game/services/kelvar.h"
#include "game/ui/target_arrow.h"
#include "game/world/boxes.h"
#include "game/world/trigger_item.h"
#include "support/game_world.h"

namespace {

std::filesystem::path Content() { return std::filesystem::path(KELVAR_SOURCE_DIR) / "content"; }

// The shipped island loaded and played for `seconds`: its world and its game root.
struct Island {
  explicit Island(double seconds) : World(Kelvar_Test::Make_Game_World(Content())) {
    Kelvar_Test::Load(*World, "Main");
    if (seconds > 0) Kelvar_Test::Run(*World, seconds);
    Root = World->Find_Scene("Main")->Find_Root("Game_Elements");
  }
  std::unique_ptr<Engine::Runtime> World;
  Engine::Scene_Object* Root = nullptr;
};

float Flat_Distance(const Engine::Component& a, const Engine::Component& b) {
  Engine::Vector3 p = a.Object().Transform().Position(), q = b.Object().Transform().Position();
  return std::hypot(p.x - q.x, p.z - q.z);
}

constexpr float Watering_Can_Reach = 2.2f;  // the radius of the can's range volume

bool Completes(const std::vector<Game_Action>& actions, const Quest& quest) {
  for (const Game_Action& action : actions)
    if (action.Action_Type == e_Game_Action_Type::Complete_Quest && action.Quest.Get() == &quest) return true;
  return false;
}

// The box or trigger item whose own actions complete `quest`; none when there is none.
Engine::Component* Completer_Of(Engine::Scene_Object& root, const Quest& quest) {
  std::vector<Item_Box*> crates;
  std::vector<Powerup_Box*> boxes;
  std::vector<Trigger_Item*> finds;
  root.Get_Components_In_Children(crates, true);
  root.Get_Components_In_Children(boxes, true);
  root.Get_Components_In_Children(finds, true);
  for (Item_Box* c : crates)
    if (Completes(c->Opened_Actions, quest)) return c;
  for (Powerup_Box* b : boxes)
    if (Completes(b->Opened_Actions, quest)) return b;
  for (Trigger_Item* f : finds)
    if (Completes(f->Collected_Actions, quest)) return f;
  return nullptr;
}

TEST(Content_Chain, Every_Quest_In_Turn_Has_Somewhere_For_The_Arrow_And_The_Last_Ends_The_Level) {
  Island island(3);  // the level plays
  auto& world = island.World;
  Engine::Scene_Object* root = island.Root;
  ASSERT_NE(root, nullptr);
  auto* arrow = root->Get_Component_In_Children<Target_Arrow>(true);
  ASSERT_NE(arrow, nullptr);
  Quest_Control* registry = Kelvar::Quest_Control.Get();
  ASSERT_NE(registry, nullptr);
  Player_Control* player = Kelvar::Player_Control.Get();
  ASSERT_NE(player, nullptr);
  std::map<std::string, uint64_t> started_in;  // the frame each quest first started in
  std::vector<std::string> done_at_start;
  registry->Add_Action_Listener(Engine::Callback<Quest_Action_Info>::From_Function([&](Quest_Action_Info info) {
    const std::string name = info.Quest ? info.Quest->Object().Name() : "";
    if (info.Action_Type == e_Quest_Action_Type::Started) started_in.emplace(name, world->Frame_Count());
    if (info.Action_Type == e_Quest_Action_Type::Completed && started_in.count(name) &&
        started_in[name] == world->Frame_Count())
      done_at_start.push_back(name);
  }));
  Quest* first = root->Find("Quest_Chain/Quest_Wood")->Get_Component<Quest>();
  first->Start_Quest();
  Kelvar_Test::Run(*world, 0.1);

  std::vector<std::string> played;
  while (Quest* quest = registry->Current_Quest.Get()) {
    const std::string name = quest->Object().Name();
    SCOPED_TRACE(name);
    ASSERT_LT(played.size(), 40u) << "the chain does not end";
    played.push_back(name);
    bool arrow_shows_requirements = false;  // some requirement is left that the arrow can show
    for (const Quest::Requirement& req : quest->Requirements)
      arrow_shows_requirements |= req.Type != e_Action_Perform_Type::Water &&
                                  req.Type != e_Action_Perform_Type::Attack && !quest->Requirement_Done(req);

    arrow->Update_Target_List();
    Engine::Component* target = arrow->Closest_Target();
    ASSERT_NE(target, nullptr) << "the arrow has nothing shown to point at";
    if (arrow_shows_requirements) {
      EXPECT_NE(target, quest) << "the arrow finds nothing that serves a requirement";
    } else {
      EXPECT_EQ(target, quest);
      for (const Quest::Requirement& req : quest->Requirements) {
        if (req.Type == e_Action_Perform_Type::Water) {
          ASSERT_NE(req.Waterable_Entity.Get(), nullptr);
          EXPECT_TRUE(req.Waterable_Entity->Object().Active_In_Hierarchy()) << "the plant is hidden";
          EXPECT_LT(Flat_Distance(*quest, *req.Waterable_Entity), Watering_Can_Reach)
              << "the plant is out of reach from the giver";
        } else if (req.Type == e_Action_Perform_Type::Attack) {
          Engine::Component* completer = Completer_Of(*root, *quest);
          ASSERT_NE(completer, nullptr) << "nothing completes a quest that waits";
          EXPECT_TRUE(completer->Object().Active_In_Hierarchy()) << completer->Object().Name() << " is hidden";
          EXPECT_LT(Flat_Distance(*quest, *completer), 0.5f) << "the giver does not stand on what completes it";
        }
      }
    }
    if (quest == first) {  // a player who wanders the island at first picks up what lies about
      std::vector<Item*> lying;
      root->Get_Components_In_Children(lying);
      for (Item* item : lying) {
        player->Earn_Item(item->Kind(), 1);
        item->Object().Set_Active(false);
      }
    }
    for (const Quest::Requirement& req : quest->Requirements)
      if (req.Type == e_Action_Perform_Type::Collect) player->Earn_Item(req.Item.Collect_Item_Type(), req.Item.Count);
    quest->Complete_Quest(true);
    Kelvar_Test::Run(*world, 0.1);
  }
  EXPECT_TRUE(done_at_start.empty()) << "done in the frame they started, never played: "
                                     << testing::PrintToString(done_at_start);

  const std::vector<std::string> chain = {"Quest_Wood",   "Quest_Axe",   "Quest_Hut",   "Quest_Rock",  "Quest_Planks",
                                          "Quest_Bricks", "Quest_Trade", "Quest_Hunt",  "Quest_Water", "Quest_Replant",
                                          "Quest_Wheat",  "Quest_Flour", "Quest_Bread", "Quest_Crate", "Quest_Boots",
                                          "Quest_Map",    "Quest_Bridge"};
  EXPECT_EQ(played, chain);
  Kelvar_Test::Run(*world, 3.5);  // the finished bridge is framed first
  auto* level_end = root->Find("Quest_Chain/Level_End")->Get_Component<Engine::Animator>();
  EXPECT_TRUE(level_end->Enabled()) << "the last quest does not end the level";
}

// The dry tree stands near the water that the quest before asks for, so a player with the
// watering can may water it early: grown by the time its quest starts, it still
// completes the quest.
TEST(Content_Chain, A_Dry_Tree_Grown_Before_Its_Quest_Completes_The_Replant_Quest) {
  Island island(3);  // the level plays
  auto& world = island.World;
  Engine::Scene_Object* root = island.Root;
  ASSERT_NE(root, nullptr);
  Quest* replant = root->Find("Quest_Chain/Quest_Replant")->Get_Component<Quest>();
  ASSERT_FALSE(replant->Requirements.empty());
  Waterable_Entity* tree = replant->Requirements[0].Waterable_Entity.Get();
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->State, Waterable_Entity::e_Waterable_Entity_State::Dead);
  tree->Object().Set_Active(true);  // as the hunt's completion shows it
  tree->Water_Entity();
  Kelvar_Test::Run(*world, tree->Grow_Countdown + 1);
  ASSERT_EQ(tree->State, Waterable_Entity::e_Waterable_Entity_State::Alive);
  root->Find("Quest_Chain/Quest_Water")->Get_Component<Quest>()->Complete_Quest(true);
  EXPECT_EQ(replant->State, Quest::e_Quest_State::Completed);
}

// A station's outlet counts every item its volume reports against its capacity, so an
// item placed inside one takes a product's room. The volume reports an item as soon as
// the item's own ball touches it, not only once its centre is inside, so the ball is
// tested against the box, with the margin that the physics gives contacts.
TEST(Content_Chain, No_Placed_Item_Lies_In_A_Station_Outlet) {
  constexpr float Contact_Margin = 0.05f;
  Island island(0);
  Engine::Scene_Object* root = island.Root;
  ASSERT_NE(root, nullptr);
  std::vector<Craft_Station_Outlet*> outlets;
  std::vector<Item*> items;
  root->Get_Components_In_Children(outlets, true);
  root->Get_Components_In_Children(items, true);
  ASSERT_FALSE(outlets.empty());
  for (Craft_Station_Outlet* outlet : outlets) {
    auto* volume = outlet->Object().Get_Component<Engine::Box_Collider>();
    ASSERT_NE(volume, nullptr) << outlet->Object().Path();
    for (Item* item : items) {
      auto* ball = item->Object().Get_Component<Engine::Sphere_Collider>();
      ASSERT_NE(ball, nullptr) << item->Object().Path() << " has another shape than the items' ball";
      Engine::Vector3 centre = item->Transform().Transform_Point(ball->Center());
      Engine::Vector3 at = outlet->Transform().Inverse_Transform_Point(centre) - volume->Center();
      Engine::Vector3 outside{std::max(std::abs(at.x) - volume->Size().x / 2, 0.0f),
                              std::max(std::abs(at.y) - volume->Size().y / 2, 0.0f),
                              std::max(std::abs(at.z) - volume->Size().z / 2, 0.0f)};
      EXPECT_GE(outside.Magnitude(), ball->Radius() + Contact_Margin)
          << item->Object().Path() << " lies in " << outlet->Object().Path();
    }
  }
}

}  // namespace
