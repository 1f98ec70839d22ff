// Resource entities: hits, drops, death and its delayed save, the kinds' own rules, the
// saved health, life and lying drops; plants: watering, growth, regrowth and restores.
#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "game/entities/entity.h"
#include "game/entities/waterable_entity.h"
#include "game/items/item.h"
#include "game/items/item_collector.h"
#include "support/items_world.h"
#include "support/temp_content.h"

namespace {

using Kelvar_Test::Frame;
using Kelvar_Test::Items_World;
using State = Waterable_Entity::e_Waterable_Entity_State;

// Items of `kind` in the world root that are active: lying on the ground.
int Lying(Items_World& w, e_Item_Type kind) {
  std::vector<Item*> items;
  w.Elements->Get_Components_In_Children(items);
  int n = 0;
  // An item that has been collected may still sit in the tree until its destruction is carried
  // out, so those waiting for it are left out of the count.
  for (Item* i : items)
    if (i->Kind() == Item::Get_Item_Type(kind) && !i->Object().Destroy_Pending()) ++n;
  return n;
}

// The template must carry an E, because the component is dereferenced without a check. Leaving
// `parent` null lets Spawn choose where the object goes.
template <class E>
E& Entity_At(Items_World& w, const char* template_name, Engine::Vector3 at = {},
             Engine::Scene_Object* parent = nullptr) {
  return *w.Spawn(template_name, at, parent).Get_Component<E>();
}

// Each of the first four hits drops one wood. The killing hit drops the five death drops and no
// hit drop on top, so the total is 4 + 5 = 9, and a sixth hit adds nothing.
TEST(Entity_Hits, A_Tree_Drops_On_Hits_And_More_On_Death_Then_Nothing) {
  Items_World w;
  auto& tree = Entity_At<Entity>(w, "Tree_Entity");
  Engine::Scene_Object* alive = tree.Object().Find_Child("Alive");
  Engine::Scene_Object* dead = tree.Object().Find_Child("Dead");
  EXPECT_EQ(tree.Object().Layer(), w.Layer("Entity"));
  EXPECT_EQ(alive->Layer(), w.Layer("Entity"));
  for (int hit = 1; hit <= 4; ++hit) {
    EXPECT_FALSE(tree.Apply_Damage());
    EXPECT_EQ(Lying(w, e_Item_Type::Wood_Item), hit);
    // One frame is enough to turn the tree away from rest. The longer run afterwards gives the
    // shake time to pass before the next hit.
    w.World->Step_Frame(Frame);
    EXPECT_NE(tree.Transform().Euler_Angles(), Engine::Vector3{}) << "shaking after hit " << hit;
    Kelvar_Test::Run(*w.World, 0.4);
  }
  EXPECT_TRUE(tree.Apply_Damage());
  EXPECT_EQ(Lying(w, e_Item_Type::Wood_Item), 9);
  EXPECT_FALSE(alive->Active_Self());
  EXPECT_TRUE(dead->Active_Self());
  EXPECT_TRUE(w.Game->Delay_Saving) << "death asks for a save";
  // A sound gets an entry under its name when it is played, so the map serves as a record of what
  // was heard.
  EXPECT_EQ(w.Audio()->SFX_Play_Time.count("Tree_Die"), 1u);
  EXPECT_TRUE(tree.Hit_Chips->Is_Playing()) << "the killing hit throws chips too";
  EXPECT_FALSE(tree.Apply_Damage());
  EXPECT_EQ(Lying(w, e_Item_Type::Wood_Item), 9);
}

struct Kill_Case {
  const char* Name;
  const char* Template;
  float Health;
  int Drop_On_Hit;
  int Hits_To_Kill;  // 0: never dies within 100 hits
  int Drops;         // lying after the hits (Hits_To_Kill, or 100)
};

class Entity_Kinds : public ::testing::TestWithParam<Kill_Case> {};

// Health and Drop_On_Hit are set after the spawn, over the template's values, so each case states
// the numbers its result depends on.
TEST_P(Entity_Kinds, Die_After_Their_Hits_With_Their_Drops) {
  const Kill_Case& c = GetParam();
  Items_World w;
  auto& e = Entity_At<Entity>(w, c.Template, {0, 0, 0});
  e.Health = c.Health;
  e.Drop_On_Hit = c.Drop_On_Hit;
  // A case that must never die is given 100 hits. The others get exactly the number that should
  // kill, and killed_at shows whether death came earlier.
  int hits = c.Hits_To_Kill ? c.Hits_To_Kill : 100;
  int killed_at = 0;
  // Apply_Damage stands first in the condition so that every hit is dealt, while killed_at keeps
  // only the first kill.
  for (int i = 1; i <= hits; ++i)
    if (e.Apply_Damage() && !killed_at) killed_at = i;
  EXPECT_EQ(killed_at, c.Hits_To_Kill);
  EXPECT_EQ(e.Is_Alive(), c.Hits_To_Kill == 0);
  std::vector<Item*> items;
  w.Elements->Get_Components_In_Children(items);
  EXPECT_EQ(static_cast<int>(items.size()), c.Drops);
}

// Half a point of health falls to one hit, and that hit brings only the 5 death drops. The animal
// dies at the first hit in spite of a health of 5. The tree with no hit drops still leaves its 5
// at death, and water gives one drop for each of 100 hits without dying.
INSTANTIATE_TEST_SUITE_P(Cases, Entity_Kinds,
                         ::testing::Values(Kill_Case{"Half_Health", "Rock_Entity", 0.5f, 1, 1, 5},
                                           Kill_Case{"Animal_On_First_Hit", "Animal_Entity", 5, 1, 1, 5},
                                           Kill_Case{"No_Hit_Drops", "Tree_Entity", 3, 0, 3, 5},
                                           Kill_Case{"Water_For_Ever", "Water_Entity", 5, 1, 0, 100}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The shake and the sound belong to the hit itself, not to the dropping, so they must survive a
// Drop_On_Hit of 0.
TEST(Entity_Hits, A_Hit_Without_Drops_Still_Shakes_And_Sounds) {
  Items_World w;
  auto& rock = Entity_At<Entity>(w, "Rock_Entity");
  rock.Drop_On_Hit = 0;
  EXPECT_FALSE(rock.Apply_Damage());
  w.World->Step_Frame(Frame);
  EXPECT_NE(rock.Transform().Euler_Angles(), Engine::Vector3{});
  EXPECT_EQ(w.Audio()->SFX_Play_Time.count("Rock_Hit"), 1u);
  EXPECT_EQ(Lying(w, e_Item_Type::Stone_Item), 0);
}

// Death has to be guarded in both places: Apply_Damage must refuse a dead animal, and Handle_Die,
// called directly, must not run its drops again.
TEST(Entity_Hits, An_Animal_Struck_Twice_In_One_Frame_Dies_Once) {
  Items_World w;
  auto& animal = Entity_At<Entity>(w, "Animal_Entity");
  EXPECT_TRUE(animal.Apply_Damage());   // the spear that was in flight
  EXPECT_FALSE(animal.Apply_Damage());  // the swing of the next tool, same frame
  animal.Handle_Die();                  // and a kill by any other path
  EXPECT_EQ(Lying(w, e_Item_Type::Meat_Item), 5) << "one set of drops";
  // Runs past the delay of the save that a death asks for, so a save too many would have shown up
  // in the log.
  Kelvar_Test::Run(*w.World, 3.1);
  EXPECT_EQ(w.World->Log().Count("Game Data Saved!"), 1) << "one delayed save";
}

struct Throw_Case {
  const char* Template;
  float Drop_Velocity;
};

class Drop_Throw : public ::testing::TestWithParam<Throw_Case> {};

// The drops are read before any step, so gravity and collisions have not yet changed them. Twenty
// of them let the rules be checked for more than one throw direction.
TEST_P(Drop_Throw, Drops_Start_At_Height_One_Beside_The_Entity_Moving_Out_And_Up) {
  const Throw_Case& c = GetParam();
  Items_World w;
  // The entity stands at height 0.5 so that the drop height of 1 is seen to be a fixed world
  // height, not an offset of 1 above the entity.
  auto& e = Entity_At<Entity>(w, c.Template, {3, 0.5f, -2});
  for (int i = 0; i < 20; ++i) e.Drop_Item();
  std::vector<Item*> items;
  w.Elements->Get_Components_In_Children(items);
  ASSERT_EQ(items.size(), 20u);
  for (Item* item : items) {
    Engine::Vector3 p = item->Transform().Position();
    // The flat offset from the entity at (3, -2), hence the + 2. Its length is the fixed distance
    // of 0.8.
    Engine::Vector3 out{p.x - 3, 0, p.z + 2};
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_NEAR(out.Magnitude(), 0.8f, 1e-4);
    Engine::Vector3 v = item->Object().Get_Component<Engine::Rigid_Body>()->Velocity();
    EXPECT_FLOAT_EQ(v.y, 5);
    EXPECT_NEAR((Engine::Vector3{v.x, 0, v.z}.Magnitude()), c.Drop_Velocity, 1e-4);
    // A positive dot product of velocity and offset means the drop moves away from the entity, not
    // back through it.
    EXPECT_GT(v.x * out.x + v.z * out.z, 0) << "outwards";
    EXPECT_TRUE(item->Is_Dropped());
    EXPECT_EQ(item->Object().Layer(), w.Layer("Item_Ghost"));
  }
}

// The throw speed differs between the templates while height, distance and upward speed do not, so
// the speed is the only value a case has to give.
INSTANTIATE_TEST_SUITE_P(Kinds, Drop_Throw,
                         ::testing::Values(Throw_Case{"Tree_Entity", 1}, Throw_Case{"Water_Entity", 0.25f},
                                           Throw_Case{"Wheatgrass_Entity", 0.1f},
                                           Throw_Case{"Waterable_Tree_Entity", 0.1f},
                                           Throw_Case{"Berry_Entity", 0.25f}),
                         [](const auto& info) { return std::string(info.param.Template); });

TEST(Entity_Save, Health_And_Life_Come_Back_Without_Drops_Or_Sounds) {
  Items_World w;
  auto& tree = Entity_At<Entity>(w, "Tree_Entity");
  // A restored health of 2 takes two hits: the first leaves the tree alive, the second kills it.
  tree.Set_Save_Data(R"({"Health":2.0,"Alive":true})");
  EXPECT_FALSE(tree.Apply_Damage());
  EXPECT_TRUE(tree.Apply_Damage());
  auto& rock = Entity_At<Entity>(w, "Rock_Entity", {5, 0, 0});
  // Restoring a dead rock only switches the shown groups. Going through the normal death here
  // would drop stone and play its sound at each launch.
  rock.Set_Save_Data(R"({"Health":0.0,"Alive":false})");
  EXPECT_TRUE(rock.Object().Find_Child("Dead")->Active_Self());
  EXPECT_FALSE(rock.Object().Find_Child("Alive")->Active_Self());
  EXPECT_EQ(Lying(w, e_Item_Type::Stone_Item), 0);
  EXPECT_EQ(w.Audio()->SFX_Play_Time.count("Rock_Die"), 0u);
}

// A hostile record cannot make the launch build drops without end: past the limit the
// drops are refused with one line, and the rest of the record is still taken. Plants
// keep their drops in their own record and are held to the same limit.
struct Oversize_Drops_Case {
  const char* Template;
  e_Item_Type Drop;
  // Left without its closing brace, which the test adds after the drops.
  const char* Record_Start;  // the record's fields before its drops
};

class Oversize_Lying_Drops : public testing::TestWithParam<Oversize_Drops_Case> {};

TEST_P(Oversize_Lying_Drops, Restore_None_Of_Them) {
  Items_World w;
  auto& entity = Entity_At<Entity>(w, GetParam().Template);
  std::string drops;
  // The loop includes the limit itself, so it writes one drop more than a record may make.
  for (long long i = 0; i <= Saveable::Max_Restored_Objects; ++i)
    drops += (i ? "," : "") + std::string(R"({"x":1,"y":0,"z":1})");
  // Cleared so that the single expected line can only come from the restore.
  w.World->Log().Clear();
  // False reports the refused drops, yet the fields before them have been taken, as the two hits
  // below prove.
  EXPECT_FALSE(entity.Restore(std::string(GetParam().Record_Start) + R"(,"Lying_Drops":[)" + drops + "]}"));
  EXPECT_EQ(w.World->Log().Lines().size(), 1u);
  // Gives drops that might appear a little later the time to do so before they are counted.
  Kelvar_Test::Run(*w.World, 0.1);
  EXPECT_EQ(Lying(w, GetParam().Drop), 0);
  EXPECT_FALSE(entity.Apply_Damage()) << "the health was restored";
  // A health of 2 means the second hit kills, so the number in the record was used and not the
  // template's own health.
  EXPECT_TRUE(entity.Apply_Damage());
}

// The two plants use State 2, the living state, since a plant that is dead or a sapling takes no
// hits and the health could not be tested.
INSTANTIATE_TEST_SUITE_P(Entity_Save, Oversize_Lying_Drops,
                         testing::Values(Oversize_Drops_Case{"Tree_Entity", e_Item_Type::Wood_Item,
                                                             R"({"Health":2.0,"Alive":true)"},
                                         Oversize_Drops_Case{"Berry_Entity", e_Item_Type::Berry_Item,
                                                             R"({"Health":2.0,"State":2,"Grow_Countdown_Left":0.0)"},
                                         Oversize_Drops_Case{"Wheatgrass_Entity", e_Item_Type::Wheat_Item,
                                                             R"({"Health":2.0,"State":2,"Grow_Countdown_Left":0.0)"}),
                         [](const auto& info) { return std::string(info.param.Template); });

// A drop's ghost time runs out even while its part of the world is hidden (a game action
// hides it just after a hit): shown again, the drop can be picked up.
TEST(Entity_Hits, A_Drop_Hidden_In_Its_Ghost_Time_Can_Be_Picked_Up_When_Shown_Again) {
  Items_World w;
  auto& area = w.World->Create_Object("Area", w.Elements);
  // Placed inside the area so that its drop lands there as well and is hidden together with it.
  auto& tree = Entity_At<Entity>(w, "Tree_Entity", {}, &area);
  tree.Drop_Item();
  std::vector<Item*> drops;
  area.Get_Components_In_Children(drops, true);
  ASSERT_EQ(drops.size(), 1u);
  Kelvar_Test::Run(*w.World, 0.2);
  EXPECT_EQ(drops[0]->Object().Layer(), w.Layer("Item_Ghost"));
  area.Set_Active(false);
  Kelvar_Test::Run(*w.World, 1);
  area.Set_Active(true);
  // Checked without another step: the ghost time ran out during the hidden second, so the drop has
  // its normal layer as soon as it is shown.
  EXPECT_EQ(drops[0]->Object().Layer(), w.Layer("Item"));
}

TEST(Entity_Save, Drops_Still_Lying_At_A_Save_Come_Back_At_The_Next_Launch) {
  Kelvar_Test::Temp_Content content;
  const std::filesystem::path dir = content.Root();
  constexpr int Drops = 4 + 5;  // four hits, then the killing one
  {
    Items_World w(dir / "kelvar.db");
    auto& collector = w.Add_Player({40, 0, 40});  // far out of magnet range
    // The IDs tie the saved records to their objects, so the second world must give the same ones
    // before it loads.
    Items_World::Set_ID(collector, "collector");
    auto& tree = Entity_At<Entity>(w, "Tree_Entity");
    Items_World::Set_ID(tree, "tree");
    while (!tree.Apply_Damage()) {
    }
    std::vector<Item*> wood;
    w.Elements->Get_Components_In_Children(wood);
    // Collected before the save, so 2 belong to the player's record and the other 7 to the tree's.
    collector.Collect_Item(*wood[0]);  // two reach the player before the save
    collector.Collect_Item(*wood[1]);
    Kelvar_Test::Run(*w.World, 3.1);  // the death's delayed save
    ASSERT_EQ(w.World->Log().Count("Game Data Saved!"), 1);
  }
  // The first world has ended with its block, so all this one knows comes from the database.
  Items_World w(dir / "kelvar.db");
  auto& collector = w.Add_Player({40, 0, 40});
  Items_World::Set_ID(collector, "collector");
  Items_World::Set_ID(Entity_At<Entity>(w, "Tree_Entity"), "tree");
  w.Game->Load_Game_Data();
  int held = collector.Get_Collected_Item_Count_In_Type(Item::Get_Item_Type(e_Item_Type::Wood_Item));
  EXPECT_EQ(held, 2);
  // The sum catches errors both ways: a lost drop makes it smaller, and one saved as held and as
  // lying makes it larger than 9.
  EXPECT_EQ(held + Lying(w, e_Item_Type::Wood_Item), Drops);
  std::filesystem::remove_all(dir);
}

// --- Plants ----------------------------------------------------------------------

Waterable_Entity& Plant(Items_World& w, Engine::Scene_Object* parent = nullptr) {
  return Entity_At<Waterable_Entity>(w, "Wheatgrass_Entity", {}, parent);
}

// Looks at the whole chain of parents, so a group under a hidden plant or holder counts as not
// shown.
bool Shown(Waterable_Entity& p, const char* group) { return p.Object().Find_Child(group)->Active_In_Hierarchy(); }

// Use it on a living plant only: a dead plant or a sapling answers every hit with false, and the
// loop would never end.
void Harvest(Waterable_Entity& p) {
  while (!p.Apply_Damage()) {
  }
}

TEST(Plants, Harvested_Watered_And_Grown_Back_With_The_Authored_Health) {
  Items_World w;
  auto& plant = Plant(w);
  // Both are set because the first harvest uses Health while the regrown plant takes its health
  // from Default_Health.
  plant.Health = plant.Default_Health = 3;  // as if authored so
  Harvest(plant);
  EXPECT_EQ(plant.State, State::Dead);
  EXPECT_TRUE(Shown(plant, "Dead"));
  EXPECT_FALSE(plant.Apply_Damage()) << "a dead plant takes no hits";
  int lying = Lying(w, e_Item_Type::Wheat_Item);
  EXPECT_NE(plant.Get_Save_Data().find(R"("State":0,)"), std::string::npos) << "saved as dead";
  plant.Water_Entity();
  Kelvar_Test::Run(*w.World, 2);
  plant.Water_Entity();  // a second watering starts no second countdown
  EXPECT_EQ(plant.State, State::Sapling);
  EXPECT_TRUE(Shown(plant, "Sapling"));
  EXPECT_FALSE(Shown(plant, "Dead"));
  EXPECT_FALSE(plant.Apply_Damage()) << "a sapling takes no hits";
  EXPECT_EQ(Lying(w, e_Item_Type::Wheat_Item), lying);
  // With the first 2 this makes 9.5 seconds. The countdown starts at 10 and falls by one each full
  // second, so 1 is left after nine ticks. Had the second watering started another countdown, the
  // plant would already have grown.
  Kelvar_Test::Run(*w.World, 7.5);
  EXPECT_EQ(plant.State, State::Sapling);
  EXPECT_NEAR(plant.Grow_Countdown_Left, 1, 1e-5) << "one countdown only";
  Kelvar_Test::Run(*w.World, 1);
  EXPECT_EQ(plant.State, State::Alive);
  EXPECT_TRUE(Shown(plant, "Alive"));
  EXPECT_FALSE(Shown(plant, "Sapling"));
  // Two hits that do not kill and a third that does show that regrowth restored the 3 set above.
  EXPECT_FALSE(plant.Apply_Damage());
  EXPECT_FALSE(plant.Apply_Damage());
  EXPECT_TRUE(plant.Apply_Damage()) << "three hits again";
}

TEST(Plants, A_Restored_Sapling_Grows_From_Its_Saved_Seconds) {
  Items_World w;
  auto& plant = Plant(w);
  // The countdown goes 3.5, 2.5, 1.5, 0.5, -0.5, one step a second, so the plant is still a
  // sapling at 3.9 and grown just after the fourth second, with -0.5 left over.
  plant.Set_Save_Data(R"({"Health":5.0,"State":1,"Grow_Countdown_Left":3.5})");
  EXPECT_TRUE(Shown(plant, "Sapling"));
  EXPECT_FALSE(Shown(plant, "Alive"));
  Kelvar_Test::Run(*w.World, 3.9);
  EXPECT_EQ(plant.State, State::Sapling);
  Kelvar_Test::Run(*w.World, 0.2);
  EXPECT_EQ(plant.State, State::Alive);
  EXPECT_FLOAT_EQ(plant.Grow_Countdown_Left, -0.5f);
}

// The faults a plant must not have: a sapling that never grows, and a regrowth that
// takes its health from a restored record instead of the authored one.
TEST(Plants, An_Authored_Sapling_Restored_As_A_Sapling_Still_Grows) {
  Items_World w;
  auto& holder = w.World->Create_Object("Holder", w.Elements);
  // While the holder is inactive the plant's creation hook waits, so the restore reaches a plant
  // that has not been set up yet.
  holder.Set_Active(false);
  auto& plant = Plant(w, &holder);
  plant.State = State::Sapling;  // as authored
  // The saved state equals the authored one, so the restore changes no state. The countdown must
  // start all the same, or the plant would stay a sapling for good.
  plant.Set_Save_Data(R"({"Health":5.0,"State":1,"Grow_Countdown_Left":3.5})");
  holder.Set_Active(true);
  EXPECT_TRUE(Shown(plant, "Sapling"));
  EXPECT_FALSE(Shown(plant, "Dead"));
  Kelvar_Test::Run(*w.World, 4.1);
  EXPECT_EQ(plant.State, State::Alive);
}

TEST(Plants, A_Sapling_Hidden_Mid_Growth_Grows_On_When_Shown_Again) {
  Items_World w;
  auto& plant = Plant(w);
  Harvest(plant);
  plant.Water_Entity();
  // Four ticks have passed, leaving 6 of the 10 seconds.
  Kelvar_Test::Run(*w.World, 4.5);
  plant.Object().Set_Active(false);
  // Hidden time does not count: after 20 seconds, twice the whole growth, it is still a sapling.
  Kelvar_Test::Run(*w.World, 20);
  EXPECT_EQ(plant.State, State::Sapling);
  plant.Object().Set_Active(true);
  // Just over the 6 seconds that were left. A countdown started afresh at 10 would not be done by
  // now.
  Kelvar_Test::Run(*w.World, 6.1);
  EXPECT_EQ(plant.State, State::Alive);
}

TEST(Plants, A_Harvested_Plant_Restored_Before_Its_Creation_Takes_Its_Full_Hits_After_Regrowth) {
  Items_World w;
  auto& holder = w.World->Create_Object("Holder", w.Elements);
  holder.Set_Active(false);
  auto& plant = Plant(w, &holder);  // authored Health 5
  // The restore puts Health at 0 before the creation hook has run. A hook that took its default
  // from Health at that point would regrow the plant with 0 instead of the authored 5.
  plant.Set_Save_Data(R"({"Health":0.0,"State":0,"Grow_Countdown_Left":0.0})");
  holder.Set_Active(true);
  EXPECT_TRUE(Shown(plant, "Dead"));
  plant.Water_Entity();
  Kelvar_Test::Run(*w.World, 10.1);
  ASSERT_EQ(plant.State, State::Alive);
  // Four hits must leave the plant alive and the fifth must kill it, which gives back exactly the
  // authored 5.
  for (int hit = 1; hit < 5; ++hit) EXPECT_FALSE(plant.Apply_Damage()) << "hit " << hit;
  EXPECT_TRUE(plant.Apply_Damage());
}

TEST(Plants, A_Plant_Restored_Dead_Over_An_Authored_Sapling_Stays_Dead) {
  Items_World w;
  auto& holder = w.World->Create_Object("Holder", w.Elements);
  holder.Set_Active(false);
  auto& plant = Plant(w, &holder);
  plant.State = State::Sapling;
  holder.Set_Active(true);  // its countdown starts
  // The restore has to stop the countdown that is already running, and the 6 seconds in the record
  // must not start a new one for a dead plant.
  plant.Set_Save_Data(R"({"Health":0.0,"State":0,"Grow_Countdown_Left":6.0})");
  // Longer than both the full growth of 10 seconds and the saved 6, so either countdown would have
  // ended by now.
  Kelvar_Test::Run(*w.World, 12);
  EXPECT_EQ(plant.State, State::Dead);
  EXPECT_TRUE(Shown(plant, "Dead"));
}

}  // namespace
