// The concrete tools: the spear's throws each carry their own target, the water
// collector draws from the nearest source, the watering can spends water on the dead
// plants in range, and a plant harvested, watered and grown back in place is seen by
// each tool in turn.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/entities/waterable_entity.h"
#include "game/tools/melee_tools.h"
#include "game/tools/spear_tool.h"
#include "game/tools/water_tools.h"
#include "support/tools_world.h"

namespace {

using Kelvar_Test::Frame;
using Kelvar_Test::Run_For;
using Kelvar_Test::Tools_World;
using Plant_State = Waterable_Entity::e_Waterable_Entity_State;
constexpr auto Animal = e_Entity_Type::Animal_Entity;
constexpr auto Wheat = e_Entity_Type::Wheatgrass_Entity;

// T must be a component that the named object carries, because the lookup's result is dereferenced
// unchecked.
template <class T>
T& Spawn(Tools_World& w, const char* name, Engine::Vector3 at) {
  return *w.Spawn(name, at).Get_Component<T>();
}

TEST(Spear, Each_Throw_Hits_The_Target_Chosen_When_It_Began) {
  Tools_World w;
  auto& spear = w.Add_Tool<Spear_Tool>("Spear", {Animal}, 3.5f);
  // The interval is divided by the attack speed of 0.85, so multiplying by it here gives 0.2 s of
  // real time. Throws begin at 0, 0.2 and 0.4 s before the first lands at 0.53 s, so several are
  // in the air at once and each has to remember its own target.
  spear.Attack_Interval = 0.2f * 0.85f;  // a throw every 0.2 s, below its 0.53 s flight
  spear.Thrown_Spear_Template.Name = "Thrown_Spear";
  w.Play();
  auto& far = Spawn<Animal_Entity>(w, "Animal_Entity", {0, 0, 3});
  auto& near = Spawn<Animal_Entity>(w, "Animal_Entity", {2, 0, 0});
  // Lets the volume report both animals before the tap, so that the choice of the nearest is a
  // real one.
  Run_For(*w.World, Frame * 2);
  ASSERT_EQ(spear.Entities_In_Range.size(), 2u) << "both entered while the spear was put away";
  w.Buttons().back()->Button->Click();
  // No frame runs between the tap and this reading, so the first throw has to begin within the
  // click itself.
  std::vector<double> throws = w.Recorder->Times(e_Action_Perform_Type::Attack);
  ASSERT_EQ(throws.size(), 1u);
  EXPECT_EQ(spear.Closest_Target.Get(), &near) << "the nearer animal";
  Run_For(*w.World, 0.1);
  // The animal leaves 0.1 s into a flight of 0.53 s. By the time the spear lands the tool has
  // begun throws at the other animal, and the first one must still hit this one.
  near.Object().Transform().Set_Position({0, 0, 40});  // runs off while the spear flies
  Run_For(*w.World, 2);
  std::vector<double> kills = w.Recorder->Times(e_Action_Perform_Type::Kill);
  ASSERT_EQ(kills.size(), 2u) << "both animals take their hits";
  // The second thing recorded is another throw, not a kill, which confirms that the throws
  // overlapped as the interval above intends.
  EXPECT_EQ(w.Recorder->Heard[1].Info.Action_Type, e_Action_Perform_Type::Attack);
  EXPECT_FALSE(near.Is_Alive());
  EXPECT_FALSE(far.Is_Alive());
  EXPECT_NEAR(kills[0] - throws[0], 0.53, Frame * 2) << "the first throw lands on the animal that ran";
}

TEST(Spear, The_Model_Comes_Back_Only_To_The_Tool_In_The_Hand_And_As_It_Is_Now) {
  Tools_World w;
  auto& spear = w.Add_Tool<Spear_Tool>("Spear", {Animal}, 3.5f);
  auto& axe = w.Add_Tool<Axe_Tool>("Axe", {e_Entity_Type::Tree_Entity});
  w.Play();
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Spear_Tool);
  Spawn<Animal_Entity>(w, "Animal_Entity", {2, 0, 0});
  Run_For(*w.World, 0.5);
  EXPECT_FALSE(spear.Tool_Model->Active_Self()) << "thrown";
  // The upgrade begins while the spear is in the air with its model hidden. The model to show must
  // be chosen when the throw ends, since a choice made at its start would bring back the plain
  // one.
  spear.Activate_RV_Upgrade(60);
  Run_For(*w.World, 0.5);
  EXPECT_TRUE(spear.Tool_Model_Upgrade->Active_Self() && !spear.Tool_Model->Active_Self())
      << "the upgraded spear comes back while upgraded";

  // A fresh target starts another throw, so that the switch to the axe half a second later catches
  // the spear with its model still out of the hand.
  Spawn<Animal_Entity>(w, "Animal_Entity", {-2, 0, 0});
  Run_For(*w.World, 0.5);
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Axe_Tool);
  Run_For(*w.World, 1);
  EXPECT_FALSE(spear.Tool_Model->Active_Self() || spear.Tool_Model_Upgrade->Active_Self())
      << "a throw of a tool put away does not bring its model back";
  EXPECT_TRUE(axe.Tool_Model->Active_Self());
}

TEST(Water_Collector, Draws_Only_From_The_Nearest_Source) {
  Tools_World w;
  w.Collector->Object().Set_Active(false);  // the drops stay where they fall
  w.Magnet->Object().Set_Active(false);
  w.Add_Tool<Water_Collector_Tool>("Water_Collector", {e_Entity_Type::Water_Entity}, 3);
  w.Play();
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Water_Collector_Tool);
  auto& far = Spawn<Water_Entity>(w, "Water_Entity", {0, 0, 2});
  auto& near = Spawn<Water_Entity>(w, "Water_Entity", {1.2f, 0, 0});
  // Counts the drops on the ground through the source's save record, which lists those still lying
  // there.
  auto lying = [](Water_Entity& source) { return Engine::Json::parse(source.Get_Save_Data())["Lying_Drops"].size(); };
  // Water runs off soon after it falls: count the drop of each draw just after it.
  for (size_t draws : {1u, 2u}) {
    // The readings come at 0.5 s and 1.4 s, each shortly after one draw has dropped its water. The
    // second still finds one drop and not two, because the first has run off by then.
    Run_For(*w.World, draws == 1 ? 0.5 : 0.9);
    ASSERT_EQ(w.Recorder->Count(e_Action_Perform_Type::Attack), draws);
    EXPECT_EQ(lying(near), 1u) << "draw " << draws << ": one drop, 0.36 s after the attack";
    EXPECT_EQ(lying(far), 0u) << "draw " << draws;
  }
  EXPECT_TRUE(near.Is_Alive()) << "a source never dies";
}

TEST(Watering_Can, Without_Water_Shows_A_Dimmed_Button_That_Takes_No_Tap_Until_Water_Arrives) {
  Tools_World w;
  auto& can = w.Add_Tool<Watering_Can_Tool>("Watering_Can", {Wheat});
  w.Play();
  auto& plant = Spawn<Wheatgrass_Entity>(w, "Wheatgrass_Entity", {1.2f, 0, 0});
  plant.Set_State(Plant_State::Dead);
  Run_For(*w.World, 0.2);
  ASSERT_EQ(can.Entities_In_Range.size(), 1u);
  ASSERT_TRUE(w.Popup_Shown());
  std::vector<Tool_Button*> buttons = w.Buttons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_TRUE(buttons[0]->Item_Image->Object().Active_Self());
  EXPECT_EQ(buttons[0]->Item_Image->Sprite, "Water_Item");
  EXPECT_FLOAT_EQ(buttons[0]->Tool_Image->Color.a, 0.7f);
  EXPECT_FALSE(buttons[0]->Button->Interactable);
  EXPECT_FALSE(buttons[0]->Button->Object().Get_Component<Engine::Image>()->Raycast_Target)
      << "a touch on the dimmed button goes through to the ground";
  // Click is called directly, so the button itself has to refuse it while it is not interactable;
  // the raycast setting checked above plays no part here.
  buttons[0]->Button->Click();
  Run_For(*w.World, 2);
  EXPECT_TRUE(w.Popup_Shown()) << "the tap did not close the popup";
  EXPECT_FALSE(can.Tool_Active() || can.Auto_Attack_Running) << "a can without water does not start";
  EXPECT_EQ(plant.State, Plant_State::Dead);
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Attack), 0u);

  // The plant entered the range long ago and does not enter again, so the popup has to react to
  // the change in water alone.
  w.Give_Water(1);  // the player stays where they are
  Run_For(*w.World, 0.5);
  ASSERT_TRUE(w.Popup_Shown());
  // The buttons are fetched again instead of reusing the earlier pointers, since the popup may
  // have rebuilt them when it changed what it shows.
  buttons = w.Buttons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_FALSE(buttons[0]->Item_Image->Object().Active_Self()) << "the popup no longer asks for water";
  EXPECT_FLOAT_EQ(buttons[0]->Tool_Image->Color.a, 1);
  ASSERT_TRUE(buttons[0]->Button->Is_Interactable());
  buttons[0]->Button->Click();
  Run_For(*w.World, 1);
  EXPECT_TRUE(can.Tool_Active());
  EXPECT_EQ(plant.State, Plant_State::Sapling);
}

TEST(Watering_Can, One_Water_Waters_Every_Dead_Plant_In_Range_And_Never_A_Grown_One) {
  Tools_World w;
  auto& can = w.Add_Tool<Watering_Can_Tool>("Watering_Can", {Wheat}, 2.5f);
  w.Play();
  w.Give_Water(1);
  auto& a = Spawn<Wheatgrass_Entity>(w, "Wheatgrass_Entity", {1.2f, 0, 0});
  auto& b = Spawn<Wheatgrass_Entity>(w, "Wheatgrass_Entity", {-1.2f, 0, 0});
  // This plant keeps the state it spawned in, which is Alive. It stands within range as the others
  // do, so it is passed over for its state and not for its distance.
  auto& grown = Spawn<Wheatgrass_Entity>(w, "Wheatgrass_Entity", {0, 0, 1.2f});
  a.Set_State(Plant_State::Dead);
  b.Set_State(Plant_State::Dead);
  Run_For(*w.World, Frame * 2);
  ASSERT_EQ(can.Entities_In_Range.size(), 3u) << "every plant of its kinds, whatever its state";
  w.Buttons().back()->Button->Click();
  Run_For(*w.World, 3);
  EXPECT_EQ(w.Water(), 0);
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Attack), 1u) << "one attack, then no dead plant is left";
  EXPECT_EQ(a.State, Plant_State::Sapling);
  EXPECT_EQ(b.State, Plant_State::Sapling);
  EXPECT_EQ(grown.State, Plant_State::Alive);
  // Each watering of a plant is reported separately: 2 plants * 3 waterings = 6, all paid for by
  // one unit of water and one attack.
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Water), 6u) << "three waterings of each plant";
  EXPECT_EQ(can.Entities_In_Range.size(), 3u) << "the plants stay known to the can";
}

// The plant never moves, so the volume reports it just once. Later changes of its state must reach
// the tools some other way: its death has to make the can ask, and its regrowth the sickle.
TEST(Plants_In_Place, Are_Harvested_Watered_And_Harvested_Again_Without_Leaving_Range) {
  Tools_World w;
  auto& sickle = w.Add_Tool<Sickle_Tool>("Sickle", {Wheat});
  auto& can = w.Add_Tool<Watering_Can_Tool>("Watering_Can", {Wheat});
  w.Play();
  w.Give_Water(3);
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Sickle_Tool);
  auto& plant = Spawn<Wheatgrass_Entity>(w, "Wheatgrass_Entity", {1.2f, 0, 0});
  // Both values are lowered so that one hit is enough each time: Health for the first harvest,
  // Default_Health for the plant that has grown back.
  plant.Default_Health = 1;
  plant.Health = 1;
  // A growth of 2 s ends within the 3.5 s that pass between the tap on the can and the check for
  // Alive, yet is long enough for the Sapling state to be seen after the first second.
  plant.Grow_Countdown = 2;
  Run_For(*w.World, 1);
  ASSERT_EQ(plant.State, Plant_State::Dead);
  ASSERT_TRUE(w.Popup_Shown()) << "the can saw the plant die in its range";
  EXPECT_EQ(w.Popup->Requested_Tool.Get(), &can);
  // Accepting the can puts the sickle away, so when the plant grows back it is not harvested at
  // once and the sickle has to ask for its turn.
  w.Buttons().back()->Button->Click();
  Run_For(*w.World, 1);
  EXPECT_EQ(plant.State, Plant_State::Sapling);
  EXPECT_TRUE(can.Tool_Active() && !sickle.Tool_Active());
  Run_For(*w.World, 2.5);
  ASSERT_EQ(plant.State, Plant_State::Alive);
  ASSERT_TRUE(w.Popup_Shown()) << "the sickle saw it grow back in its range";
  EXPECT_EQ(w.Popup->Requested_Tool.Get(), &sickle);
  w.Buttons().back()->Button->Click();
  Run_For(*w.World, 1);
  EXPECT_EQ(plant.State, Plant_State::Dead);
  // One kill for each harvest: the plant grown back counts as a new victim although it is the same
  // object.
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Kill), 2u);
}

}  // namespace
