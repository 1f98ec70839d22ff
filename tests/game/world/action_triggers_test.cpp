/*
 * Checks the triggers that run lists of game actions: on walking into a volume, by a direct call,
 * at level play, around a cutscene or on picking up an item. Trigger_World puts a player, an input
 * control and a hidden marker into one world; an action that shows the marker stands for a run,
 * and Ran() reads and clears that evidence. A typical test places a trigger, gives it actions,
 * walks the player or calls the trigger, then asks Ran(). Save strings take the place of a
 * restart.
 */
#include "game/world/action_triggers.h"

#include <gtest/gtest.h>

#include "game/player/input_control.h"
#include "game/world/interactables_world.h"
#include "game/world/trigger_item.h"

using Kelvar_Test::Interactables_World;
using Kelvar_Test::Run_For;

namespace {

constexpr Engine::Vector3 Away{20, 0, 0};
constexpr Engine::Vector3 Site{5, 0, 0};

struct Trigger_World : Interactables_World {
  Trigger_World() {
    auto& input_object = World->Create_Object("Input");
    Kelvar::Input_Control = &input_object.Add_Component<Input_Control>();
    Marker = &World->Create_Object("Marker", Elements);
    Marker->Set_Active(false);
    // The player is moved off before play starts, so a volume placed at Site is not entered until
    // a test walks him there.
    Player->Transform().Set_Position(Away);
    Play();
  }
  // An action that shows the marker: a run is seen as the marker shown.
  Game_Action Show_Marker(float delay = 0) {
    Game_Action a(e_Game_Action_Type::Show_Object);
    a.Show_Object = Marker;
    a.Trigger_Delay = delay;
    return a;
  }
  // Whether the marker was shown since the last look; hides it again.
  bool Ran() {
    // Read before hiding, so that each call answers for the time since the last one and leaves the
    // marker ready for the next.
    bool shown = Marker->Active_Self();
    Marker->Set_Active(false);
    return shown;
  }
  Engine::Scene_Object* Marker = nullptr;
};

TEST(Physics_Action_Trigger, Once_Only_Runs_Its_Entry_And_Its_Exit_Once_Each_For_The_Player_Alone) {
  Trigger_World w;
  auto& gate = w.Add_Volume<Physics_Action_Trigger>("Gate", Site, {2, 2, 2});
  gate.Trigger_Once = true;
  gate.Enter_Actions = {w.Show_Marker()};
  gate.Exit_Actions = {w.Show_Marker()};
  auto& animal = w.World->Create_Object("Animal", w.Elements);
  animal.Transform().Set_Position(Site);
  // The animal has a body and a collider inside the gate, so it does overlap the volume; it fails
  // to count only because it is not the player.
  animal.Add_Component<Engine::Rigid_Body>().Set_Is_Kinematic(true);
  animal.Add_Component<Engine::Capsule_Collider>();
  Run_For(*w.World, 0.1);
  EXPECT_FALSE(w.Ran()) << "an animal walking in does not count";
  struct Step {
    Engine::Vector3 To;
    bool Runs;
    const char* What;
  } steps[] = {{Site, true, "first entry"},
               {Away, true, "first exit"},
               {Site, false, "second entry"},
               {Away, false, "second exit"}};
  // Entry and exit are used up separately: the first exit still runs although the entry before it
  // was already spent, and from the second round on neither does.
  for (const Step& step : steps) {
    w.Walk_To(step.To);
    EXPECT_EQ(w.Ran(), step.Runs) << step.What;
  }
  EXPECT_EQ(gate.Get_Save_Data(), R"({"Active":true,"Enter_Triggered":true,"Exit_Triggered":true})");
}

TEST(Game_Action_Trigger, A_Once_Only_Trigger_Restored_As_Run_Never_Replays) {
  Trigger_World w;
  auto& o = w.World->Create_Object("Lever", w.Elements);
  auto& lever = o.Add_Component<Game_Action_Trigger>();
  lever.Trigger_Once = true;
  lever.Actions = {w.Show_Marker()};
  lever.Trigger();
  lever.Trigger();
  EXPECT_TRUE(w.Ran());
  // This trigger has no exit, so its save carries only the entry flag.
  EXPECT_EQ(lever.Get_Save_Data(), R"({"Active":true,"Enter_Triggered":true})");

  auto& again = w.World->Create_Object("Lever_2", w.Elements).Add_Component<Game_Action_Trigger>();
  again.Trigger_Once = true;
  again.Actions = {w.Show_Marker()};
  // The flag comes from the save alone; this lever has never run, yet Trigger() must treat it as
  // spent.
  again.Set_Save_Data(R"({"Active":true,"Enter_Triggered":true})");
  again.Trigger();
  EXPECT_FALSE(w.Ran()) << "a restart does not make a once-only trigger new";
}

TEST(Event_Action_Trigger, Runs_At_Every_Level_Play_Unless_Once_Only_And_Restored_As_Run) {
  Trigger_World w;
  auto make = [&](const char* name, bool once) -> Event_Action_Trigger& {
    auto& o = w.World->Create_Object(name, w.Elements);
    // Kept inactive while it is filled in, so that activation, the last step, finds Trigger_Once
    // and the actions already set.
    o.Set_Active(false);
    auto& t = o.Add_Component<Event_Action_Trigger>();
    t.Trigger_Once = once;
    t.Actions = {w.Show_Marker()};
    o.Set_Active(true);
    return t;
  };
  Event_Action_Trigger& always = make("Always", false);
  // Calls the level play listeners directly, which lets the test play a level twice without
  // loading one.
  Engine::Invoke_Listeners(w.Game->Level_Play_Listeners);
  EXPECT_TRUE(w.Ran());
  Engine::Invoke_Listeners(w.Game->Level_Play_Listeners);
  EXPECT_TRUE(w.Ran()) << "without Trigger_Once, every level play";
  // The first trigger would show the marker at the next level play and spoil the check on the
  // second. The short run gives its destruction time to take effect.
  w.World->Destroy(always.Object());
  Run_For(*w.World, 0.02);

  Event_Action_Trigger& once = make("Once", true);
  // This trigger saves its flag under "Triggered", not "Enter_Triggered" as the other two do; a
  // renamed key would make old saves count as not yet run.
  once.Set_Save_Data(R"({"Active":true,"Triggered":true})");
  Engine::Invoke_Listeners(w.Game->Level_Play_Listeners);
  EXPECT_FALSE(w.Ran());
  EXPECT_EQ(once.Get_Save_Data(), R"({"Active":true,"Triggered":true})");
}

TEST(Cinematic, Takes_Screen_And_Input_Away_And_Its_End_Trigger_Gives_Them_Back_Before_The_End_Actions) {
  Trigger_World w;
  auto& scene = w.World->Create_Object("Cutscene", w.Elements);
  auto& cinematic = scene.Add_Component<Cinematic>();
  cinematic.Start_Actions = {w.Show_Marker()};
  // An end action that switches input off reveals the order: had it run before input was given
  // back, input would end up enabled.
  cinematic.End_Actions = {Game_Action(e_Game_Action_Type::Disable_Input)};
  // Created under the cutscene and given no reference, because it looks for its cinematic among
  // its parents.
  auto& ender = w.World->Create_Object("End", &scene).Add_Component<Cinematic_End_Trigger>();
  w.Screen->Show();
  Game_Action play(e_Game_Action_Type::Play_Cinematic);
  play.Cinematic = &cinematic;
  play.Handle_Action();
  EXPECT_FALSE(w.Screen->Object().Active_Self());
  EXPECT_FALSE(Kelvar::Input_Control->Input_Enabled);
  EXPECT_TRUE(w.Ran()) << "start actions";

  ender.End_Cinematic();
  EXPECT_EQ(ender.Cinematic(), &cinematic) << "found above the end trigger";
  EXPECT_TRUE(w.Screen->Object().Active_Self());
  EXPECT_FALSE(Kelvar::Input_Control->Input_Enabled) << "input came back first, so the end action's switch stands";
}

TEST(Trigger_Item, Walking_Onto_It_Runs_Its_Actions_Uncounted_And_Delayed_Ones_Later) {
  Trigger_World w;
  auto& o = w.World->Create_Object("Map_Piece", w.Elements);
  // Assembled while inactive, so body, collider and actions are complete before anything can touch
  // the item.
  o.Set_Active(false);
  o.Transform().Set_Position({2.5f, 0, 0});
  o.Add_Component<Engine::Rigid_Body>().Set_Is_Kinematic(true);
  o.Add_Component<Engine::Sphere_Collider>().Set_Radius(0.3f);
  auto& item = o.Add_Component<Trigger_Item>();
  Engine::Scene_Object& later = w.World->Create_Object("Later", w.Elements);
  later.Set_Active(false);
  Game_Action show_later(e_Game_Action_Type::Show_Object);
  // A second object tells the delayed action from the immediate one, which shows the marker.
  show_later.Show_Object = &later;
  show_later.Trigger_Delay = 1;
  item.Collected_Actions = {w.Show_Marker(), show_later};
  o.Set_Active(true);
  EXPECT_TRUE(item.Dont_Pull);

  // At 0.6 the player is 1.9 away from the item at 2.5. An ordinary item would drift towards him
  // during the half second.
  w.Walk_To({0.6f, 0, 0});  // the magnet reaches it, the collector does not
  Run_For(*w.World, 0.5);
  EXPECT_TRUE(o.Active_Self()) << "never pulled";
  w.Walk_To({2.5f, 0, 0});
  EXPECT_TRUE(w.Ran());
  EXPECT_FALSE(o.Active_Self());
  EXPECT_FALSE(later.Active_Self());
  Run_For(*w.World, 1);
  // The item itself has been inactive since the pickup, so the delay must not depend on its object
  // staying active.
  EXPECT_TRUE(later.Active_Self());
  size_t counted = 0;
  for (const Item_Slot& slot : w.Player_Control->Get_Inventory()) counted += slot.Count;
  EXPECT_EQ(counted, 0u) << "a trigger item is no counted kind";
}

}  // namespace

namespace {

TEST(World_Game_Actions, Open_The_Found_Item_Popup_Switch_Merchants_And_Name_What_They_Lack) {
  Trigger_World w;
  Game_Action found(e_Game_Action_Type::Found_Item_Popup);
  found.Item_Image = "Map_Piece";
  found.Found_Item_Text = "A <red>map</red>!";
  found.Handle_Action();
  ASSERT_TRUE(w.Found_Item_Popup->Object().Active_Self());
  // The popup turns the short colour tags of the action's text into full markup before showing it.
  EXPECT_EQ(w.Found_Item_Popup->Item_Text->Text, "A <color=#BF3939>map</color>!");

  auto& trader = w.Add_Volume<Merchant>("Trader", Site);
  Game_Action off(e_Game_Action_Type::Disable_Merchant);
  off.Merchant = &trader;
  off.Handle_Action();
  EXPECT_FALSE(trader.Enabled);
  Game_Action on(e_Game_Action_Type::Enable_Merchant);
  on.Merchant = &trader;
  on.Handle_Action();
  EXPECT_TRUE(trader.Enabled);

  // Fields left unset are reported as warnings and not as errors, each naming the owner passed in.
  Engine::Read_Context context;
  for (e_Game_Action_Type type :
       {e_Game_Action_Type::Enable_Merchant, e_Game_Action_Type::Disable_Merchant, e_Game_Action_Type::Play_Cinematic})
    Game_Action(type).Check_Fields(context, "Owner");
  EXPECT_TRUE(context.Errors().empty());
  EXPECT_EQ(context.Warnings(), (std::vector<std::string>{"Game_Action (Owner): Merchant is null!",
                                                          "Game_Action (Owner): Merchant is null!",
                                                          "Game_Action (Owner): Cinematic is null!"}));
  Game_Action(e_Game_Action_Type::Play_Cinematic).Handle_Action();  // an unset cinematic does nothing
}

}  // namespace
