// The tool choice popup: which buttons a request shows, what each tap grants, the
// rewarded button's lock, and that every button answers the request it was made for.
#include <gtest/gtest.h>

#include "game/entities/waterable_entity.h"
#include "game/tools/melee_tools.h"
#include "game/tools/water_tools.h"
#include "support/tools_world.h"

namespace {

using Kelvar_Test::Run_For;
using Kelvar_Test::Tools_World;
constexpr auto Tree = e_Entity_Type::Tree_Entity;
constexpr auto Rock = e_Entity_Type::Rock_Entity;

// The name must be that of something carrying an Entity, as the component is used without a check.
// The world owns the entity, so the reference is good only while it lives there.
Entity& Spawn_Entity(Tools_World& w, const char* name, Engine::Vector3 at) {
  Entity& e = *w.Spawn(name, at).Get_Component<Entity>();
  e.Health = 100;
  return e;
}

TEST(Tool_Buttons_Popup, A_Plain_Button_Switches_To_The_Tool) {
  Tools_World w;
  auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree});
  // In each test here the tools are added and their upgrades enabled before Play, and the entities
  // are spawned after it.
  w.Play();
  Spawn_Entity(w, "Tree_Entity", {1.2f, 0, 0});
  // Gives the world a few frames to notice the tree 1.2 units away and open the popup.
  Run_For(*w.World, 0.1);
  ASSERT_TRUE(w.Popup_Shown());
  std::vector<Tool_Button*> buttons = w.Buttons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_FALSE(buttons[0]->RV_Button);
  EXPECT_EQ(buttons[0]->Tool_Image->Sprite, "Axe_Tool");
  EXPECT_FALSE(buttons[0]->RV_Image->Object().Active_Self() || buttons[0]->Item_Image->Object().Active_Self());
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Attack), 0u) << "an inactive tool waits for the player";
  // The attack count is 0 before this tap and 1 after it, so the tap itself both activates the
  // tool and starts the attack on the tree already in range.
  buttons[0]->Button->Click();
  EXPECT_FALSE(w.Popup_Shown());
  EXPECT_TRUE(axe.Tool_Active() && axe.Auto_Attack_Running);
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Attack), 1u);
  EXPECT_FALSE(axe.RV_Upgrade_Active);
}

TEST(Tool_Buttons_Popup, The_Rewarded_Button_Locks_And_Grants_The_Upgrade_After_The_Advertisement) {
  Tools_World w;
  auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree});
  axe.RV_Upgrade_Enabled = true;
  w.Play();
  Spawn_Entity(w, "Tree_Entity", {1.2f, 0, 0});
  Run_For(*w.World, 0.1);
  // These pointers are used again after five seconds of play, which relies on the popup keeping
  // the same buttons while the request stays the same.
  std::vector<Tool_Button*> buttons = w.Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_TRUE(buttons[0]->RV_Button) << "the rewarded button comes first";
  EXPECT_EQ(buttons[0]->Tool_Image->Sprite, "Axe_Tool_RV");
  EXPECT_TRUE(buttons[0]->RV_Image->Object().Active_Self());
  EXPECT_EQ(buttons[1]->Tool_Image->Sprite, "Axe_Tool");
  // No frame runs between the two taps, so the lock must already hold when the first Click
  // returns.
  buttons[0]->Button->Click();
  buttons[0]->Button->Click();
  EXPECT_EQ(w.Ads->Pending.size(), 1u) << "a second tap asks for no second advertisement";
  // 4.9 s and then 0.2 s more look at the lock 0.1 s before and 0.1 s after its end at 5 s. The
  // advertisement is still pending all the while, so the lock ends by time and not by the
  // advertisement's result.
  Run_For(*w.World, 4.9);
  EXPECT_FALSE(buttons[0]->Button->Interactable);
  Run_For(*w.World, 0.2);
  EXPECT_TRUE(buttons[0]->Button->Interactable) << "unlocked after 5 seconds";
  EXPECT_FALSE(axe.Tool_Active()) << "nothing before the advertisement ends";
  w.Ads->Finish();
  EXPECT_FALSE(w.Popup_Shown());
  EXPECT_TRUE(axe.RV_Upgrade_Active && axe.Tool_Active() && axe.Auto_Attack_Running);
  // The upgrade swaps the models: exactly one of the two may be showing.
  EXPECT_TRUE(axe.Tool_Model_Upgrade->Active_Self() && !axe.Tool_Model->Active_Self());
}

TEST(Tool_Buttons_Popup, An_Active_Tool_Attacks_At_Once_And_Offers_Only_Its_Upgrade) {
  Tools_World w;
  auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree});
  axe.RV_Upgrade_Enabled = true;
  w.Play();
  // Unlocking makes the axe active before any tree is near. That is why the attack starts without
  // a tap, and why no plain button is offered: there is nothing to switch to.
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Axe_Tool);
  Spawn_Entity(w, "Tree_Entity", {1.2f, 0, 0});
  Run_For(*w.World, 0.1);
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Attack), 1u);
  ASSERT_TRUE(w.Popup_Shown());
  std::vector<Tool_Button*> buttons = w.Buttons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_TRUE(buttons[0]->RV_Button);
  buttons[0]->Button->Click();
  // The offer stays open after the refusal, since the tree is still in range and the upgrade still
  // not granted.
  w.Ads->Finish(false);
  EXPECT_FALSE(axe.RV_Upgrade_Active) << "an advertisement closed early grants nothing";
  EXPECT_TRUE(w.Popup_Shown());
}

TEST(Tool_Buttons_Popup, An_Upgrade_Goes_To_The_Tool_Whose_Button_Was_Pressed) {
  Tools_World w;
  auto& axe = w.Add_Tool<Axe_Tool>("Axe", {Tree});
  auto& pickaxe = w.Add_Tool<Pickaxe_Tool>("Pickaxe", {Rock});
  // Both tools offer an upgrade, so one handed to the wrong tool would show on the pickaxe.
  axe.RV_Upgrade_Enabled = true;
  pickaxe.RV_Upgrade_Enabled = true;
  w.Play();
  Spawn_Entity(w, "Tree_Entity", {1.2f, 0, 0});
  Run_For(*w.World, 0.1);
  // The rewarded button is the front one. Its advertisement stays pending while the popup changes
  // hands, so its result has to be tied to the axe and not to whatever Requested_Tool holds when
  // it ends.
  w.Buttons().front()->Button->Click();  // the axe's advertisement starts
  Spawn_Entity(w, "Rock_Entity", {-1.2f, 0, 0});
  Run_For(*w.World, 0.1);
  // Without this change of request the test would pass even if the grant went to the currently
  // requested tool.
  ASSERT_EQ(w.Popup->Requested_Tool.Get(), &pickaxe) << "the rock's request replaced the buttons";
  w.Ads->Finish();
  EXPECT_TRUE(axe.RV_Upgrade_Active && axe.Tool_Active());
  EXPECT_FALSE(pickaxe.RV_Upgrade_Active || pickaxe.Tool_Active());
  EXPECT_TRUE(w.Popup_Shown()) << "the pickaxe's request is still open";
  EXPECT_EQ(w.Buttons().size(), 2u);
}

TEST(Tool_Buttons_Popup, A_Request_With_Nothing_To_Offer_Leaves_The_Shown_One_Whole) {
  Tools_World w;
  w.Add_Tool<Axe_Tool>("Axe", {Tree});
  w.Add_Tool<Watering_Can_Tool>("Watering_Can", {e_Entity_Type::Wheatgrass_Entity});
  w.Play();
  // The can is active and has no upgrade enabled, so neither a plain nor a rewarded button is left
  // to offer for it.
  w.Control->Unlock_Tool(e_Attack_Tool_Type::Watering_Can_Tool);
  Spawn_Entity(w, "Tree_Entity", {1.2f, 0, 0});
  Run_For(*w.World, 0.1);
  ASSERT_EQ(w.Buttons().size(), 1u);
  auto& plant = *w.Spawn("Wheatgrass_Entity", {-1.2f, 0, 0}).Get_Component<Waterable_Entity>();
  plant.Set_State(Waterable_Entity::e_Waterable_Entity_State::Dead);
  Run_For(*w.World, 0.1);  // the active can asks for water it cannot be given here
  ASSERT_TRUE(w.Popup_Shown());
  std::vector<Tool_Button*> buttons = w.Buttons();
  ASSERT_EQ(buttons.size(), 1u) << "the axe's button is still there to tap";
  // The buttons and Requested_Tool must change together or not at all. Had the can's request been
  // half taken over, the axe's button would stand beside the can as the requested tool.
  EXPECT_EQ(buttons[0]->Tool.Get(), w.Popup->Requested_Tool.Get());
}

TEST(Tool_Buttons_Popup, Closes_When_Its_Tool_Has_No_Target_Left_And_Not_For_Another) {
  Tools_World w;
  w.Add_Tool<Axe_Tool>("Axe", {Tree});
  auto& pickaxe = w.Add_Tool<Pickaxe_Tool>("Pickaxe", {Rock});
  w.Play();
  // The rock comes first and the tree second, so the axe's request is the newer one and takes the
  // popup over from the pickaxe.
  Entity& rock = Spawn_Entity(w, "Rock_Entity", {-1.2f, 0, 0});
  Run_For(*w.World, 0.1);
  Entity& tree = Spawn_Entity(w, "Tree_Entity", {1.2f, 0, 0});
  Run_For(*w.World, 0.1);
  // Takes the rock out of range while the popup shows the axe. The empty Entities_In_Range below
  // proves that the pickaxe really lost its target, so the popup staying open is a decision and
  // not a missed event.
  rock.Object().Transform().Set_Position({0, 0, 50});
  Run_For(*w.World, 0.1);
  EXPECT_TRUE(pickaxe.Entities_In_Range.empty());
  EXPECT_TRUE(w.Popup_Shown()) << "the pickaxe withdrew, the popup shows the axe";
  // Now the tool on show loses its own last target, and this time the popup must close.
  tree.Object().Transform().Set_Position({50, 0, 0});
  Run_For(*w.World, 0.1);
  EXPECT_FALSE(w.Popup_Shown());
}

}  // namespace
