/*
 * Checks the life of a Quest: enabling, starting, pausing, completing, saving and restoring, and
 * what these steps do to the popup, the bar, the sounds, the analytics, linked structures and
 * other quests. The tests build a Quests_World, author quests through the function passed to
 * Add_Quest, then drive them by direct calls such as Start_Quest or by Give, whose pickups make
 * waiting quests judge their requirements. Actions are mostly observed through marker objects that
 * a Show_Object action makes active. Where Play_Level is to apply a saved record, the record is
 * restored first.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/quests/quests_world.h"
#include "game/services/analytics_control.h"
#include "game/services/scripted_analytics.h"

using Kelvar_Test::Frame;
using Kelvar_Test::Quests_World;
using State = Quest::e_Quest_State;

namespace {

// Leaving once false lets the action run again after a restore; true ties it to its saved
// Triggered flag.
Game_Action Show(Engine::Scene_Object& object, bool once = false) {
  Game_Action a(e_Game_Action_Type::Show_Object);
  a.Show_Object = &object;
  a.Trigger_Once = once;
  return a;
}

Engine::Scene_Object& Hidden(Quests_World& w, const char* name) {
  auto& object = w.World->Create_Object(name, w.Elements);
  object.Set_Active(false);
  return object;
}

// The quest starts that the analytics heard of.
int Starts_Sent(Quests_World& w) {
  int starts = 0;
  // The reference cast throws if the world's analytics service is not the scripted one, so a wrong
  // setup cannot pass as zero starts.
  for (const Service_Event& e : dynamic_cast<Scripted_Analytics&>(*w.World->Service<Analytics_Service>()).Events())
    starts += e.Kind == "progression" && e.Fields["status"] == "start";
  return starts;
}

}  // namespace

TEST(Quest, Popup_Start_Then_Collect_Completes_Runs_Actions_And_Saves_Two_Seconds_Later) {
  Quests_World w;
  auto& reward = w.World->Create_Object("Reward", w.Elements);
  reward.Set_Active(false);
  Quest& next = w.Add_Quest("Next", [](Quest& q) { q.State = State::Disabled; });
  Quest& quest = w.Add_Quest("Wood",
                             [&](Quest& q) {
                               q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 2)};
                               q.Auto_Complete = true;
                               Game_Action enable(e_Game_Action_Type::Enable_Quest);
                               enable.Quest = &next;
                               q.Complete_Actions = {Show(reward), enable};
                             },
                             {0, 0, 0});
  w.Play_Level();
  Kelvar_Test::Run_For(*w.World, 0.1);
  ASSERT_EQ(w.Popup->Shown_Quest(), &quest) << "the player stands in the giver's volume";

  w.Popup->Start_Clicked();
  EXPECT_EQ(w.Current(), &quest);
  EXPECT_EQ(w.Bar->Shown_Quest(), &quest);
  EXPECT_EQ(w.Popup->Shown_Quest(), nullptr);
  w.Give(e_Item_Type::Wood_Item, 1);
  EXPECT_EQ(quest.State, State::Started) << "one of two is not enough";
  // Clearing the log here makes the later searches for the save message see only what follows the
  // completion.
  w.World->Log().Clear();
  w.Give(e_Item_Type::Wood_Item, 1);
  double completed_at = w.World->Time();
  EXPECT_EQ(quest.State, State::Completed);
  EXPECT_EQ(w.Current(), nullptr);
  EXPECT_TRUE(reward.Active_Self()) << "complete actions ran";
  EXPECT_EQ(next.State, State::Enabled);
  EXPECT_TRUE(w.Played("Requirement_Complete"));
  EXPECT_FALSE(w.Played("Quest_Complete")) << "a collect-only quest completing by itself stays quiet";

  // 1.9 s and then 0.2 s bracket the delay: nothing is saved at 1.9, and the save is there by 2.1.
  Kelvar_Test::Run_For(*w.World, 1.9);
  EXPECT_FALSE(w.World->Log().Contains("Game Data Saved!"));
  Kelvar_Test::Run_For(*w.World, 0.2);
  EXPECT_TRUE(w.World->Log().Contains("Game Data Saved!")) << "about 2 s after " << completed_at;
  // State 4 is Completed. The record is compared as text, so the order of its fields counts too.
  EXPECT_EQ(quest.Get_Save_Data(),
            R"({"State":4,"Collect_Done":true,"Enable_Action_Data":[],"Start_Action_Data":[],)"
            R"("Complete_Action_Data":[{"Triggered":true},{"Triggered":true},{"Triggered":true}]})")
      << "the cheer the creation hook appends is saved with the authored two";
}

TEST(Quest, A_Restored_Quest_On_An_Inactive_Object_Is_Applied_At_Level_Play) {
  struct Case {
    State Saved;
    State After_Play;
    bool Current;
  };
  for (Case c : {Case{State::Enabled, State::Enabled, false}, Case{State::Started, State::Started, true},
                 Case{State::Paused, State::Paused, false}}) {
    Quests_World w;
    // Authoring the quest Disabled leaves its object inactive. No stone is given later, so the
    // requirement stays unmet and the Paused case is expected to stay paused even with Auto_Resume
    // set.
    Quest& quest = w.Add_Quest("Later", [](Quest& q) {
      q.State = State::Disabled;
      q.Auto_Resume = true;
      q.Requirements = {Quests_World::Collect(e_Item_Type::Stone_Item, 1)};
    });
    ASSERT_FALSE(quest.Object().Active_Self());
    quest.Set_Save_Data(R"({"State":)" + std::to_string(static_cast<int>(c.Saved)) +
                        R"(,"Collect_Done":false,"Enable_Action_Data":[],"Start_Action_Data":[],)"
                        R"("Complete_Action_Data":[]})");
    w.Play_Level();
    EXPECT_FALSE(w.World->Log().Contains("State is not valid")) << "a restored state is no authoring error";
    EXPECT_EQ(quest.State, c.After_Play) << static_cast<int>(c.Saved);
    EXPECT_TRUE(quest.Object().Active_Self()) << static_cast<int>(c.Saved);
    EXPECT_EQ(w.Current() == &quest, c.Current) << static_cast<int>(c.Saved);
  }
}

// Whether the requirement sounds have played is saved: a quest restored after they did
// stays quiet when its requirements are met again.
TEST(Quest, A_Restore_Keeps_Whether_The_Requirement_Sounds_Played) {
  // With Collect_Done saved as false the pickup plays "Gathered"; saved as true it stays quiet.
  // Either way the record written afterwards says true.
  for (bool collect_done : {false, true}) {
    Quests_World w;
    Quest& quest = w.Add_Quest("Q", [](Quest& q) {
      q.Custom_SFX = true;
      q.Collect_Complete_SFX = {"Gathered"};
      q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 1)};
    });
    quest.Set_Save_Data(std::string(R"({"State":2,"Collect_Done":)") + (collect_done ? "true" : "false") +
                        R"(,"Enable_Action_Data":[],"Start_Action_Data":[],"Complete_Action_Data":[]})");
    w.Play_Level();
    w.Forget_Sounds();
    w.Give(e_Item_Type::Wood_Item, 1);
    EXPECT_EQ(w.Played("Gathered"), !collect_done) << collect_done;
    EXPECT_NE(quest.Get_Save_Data().find(R"("Collect_Done":true)"), std::string::npos) << collect_done;
  }
}

// A game saved with a quest started, launched again and again (the level playing twice in
// each run): every launch applies the start again, but the analytics hear of it once,
// and a once-only start action (a found-item popup) does not come back.
TEST(Quest, A_Restored_Start_Is_Announced_Once_And_Its_Once_Only_Actions_Stay_Done) {
  // The only thing handed from one launch to the next; worlds, quests and marker objects are built
  // anew. The third launch restores a record written by an already restored quest.
  std::string record;
  for (int launch = 0; launch < 3; ++launch) {
    SCOPED_TRACE(launch);
    Quests_World w;
    Kelvar::Analytics_Control = &w.World->Create_Object("Analytics").Add_Component<Analytics_Control>();
    auto& popup = Hidden(w, "Popup");
    auto& sign = Hidden(w, "Sign");
    Quest& quest = w.Add_Quest("Wood", [&](Quest& q) {
      q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 2)};
      q.Start_Actions = {Show(popup, true), Show(sign)};
    });
    if (launch == 0) {
      w.Play_Level();
      quest.Start_Quest();
    } else {
      ASSERT_TRUE(quest.Restore(record));
      w.Play_Level();
    }
    // The second play finds the quest already started and must leave its state, the current quest
    // and the number of starts sent as they are.
    w.Play_Level();
    EXPECT_EQ(quest.State, State::Started);
    EXPECT_EQ(w.Current(), &quest);
    // The popup's object is new and hidden in each launch, so on launches 1 and 2 it stays hidden
    // through its restored flag, while the sign, with once left false, is shown again.
    EXPECT_EQ(popup.Active_Self(), launch == 0);
    EXPECT_TRUE(sign.Active_Self()) << "an action that may run again does";
    EXPECT_EQ(Starts_Sent(w), launch == 0 ? 1 : 0);
    record = quest.Get_Save_Data();
  }
  // Complete_Action_Data holds one flag although no complete action was authored: it belongs to
  // the action the creation hook appends.
  EXPECT_EQ(record, R"({"State":2,"Collect_Done":false,"Enable_Action_Data":[],)"
                    R"("Start_Action_Data":[{"Triggered":true},{"Triggered":true}],)"
                    R"("Complete_Action_Data":[{"Triggered":false}]})");
}

TEST(Quest, A_Record_Without_Action_Flags_Is_Taken_Whole_And_Leaves_The_Flags_Unset) {
  Quests_World w;
  auto& popup = Hidden(w, "Popup");
  Quest& quest = w.Add_Quest("Wood", [&](Quest& q) { q.Start_Actions = {Show(popup, true)}; });
  // The record has no flag lists, yet Restore accepts it. The popup's flag stays unset, so even
  // its once-only action runs when the started state is applied.
  EXPECT_TRUE(quest.Restore(R"({"State":2,"Collect_Done":false})"));
  w.Play_Level();
  EXPECT_EQ(quest.State, State::Started);
  EXPECT_TRUE(popup.Active_Self());
}

// A quest authored inactive is restored before its creation hook, which then appends the
// linked structure's activation to its start actions: the saved flags stay with the
// actions they were saved for.
TEST(Quest, Flags_Restored_Before_The_Creation_Hook_Stay_With_The_Authored_Actions) {
  Quests_World w;
  Structure& hut = w.Add_Structure("Hut", {30, 0, 0}, {{e_Item_Type::Wood_Item, 2}});
  auto& popup = Hidden(w, "Popup");
  Quest& quest = w.Add_Quest("Build", [&](Quest& q) {
    // Disabled keeps the object inactive, so the creation hook has not run when the record is
    // restored. Auto_Start makes the later Enable_Quest go straight on to the start.
    q.State = State::Disabled;
    q.Auto_Start = true;
    q.Use_Linked_Structure = true;
    q.Linked_Structure = &hut;
    q.Start_Actions = {Show(popup, true)};
  });
  ASSERT_FALSE(quest.Object().Active_Self());
  // The two flags go by position: the first, true, holds back the popup action; the second, false,
  // is for the activation that is not in the list yet. The hook has to append it behind the
  // authored actions, as a place in front would swap the flags.
  ASSERT_TRUE(quest.Restore(R"({"State":0,"Collect_Done":false,"Enable_Action_Data":[],)"
                            R"("Start_Action_Data":[{"Triggered":true},{"Triggered":false}],)"
                            R"("Complete_Action_Data":[]})"));
  quest.Enable_Quest();
  EXPECT_EQ(quest.State, State::Started);
  EXPECT_FALSE(popup.Active_Self()) << "the authored action kept its flag";
  EXPECT_EQ(hut.State, Structure::e_Structure_State::Active) << "the appended activation runs";
}

TEST(Quest, Two_Auto_Resume_Quests_With_Requirements_Met_Leave_One_Started) {
  Quests_World w;
  auto author = [](Quest& q) {
    q.Auto_Resume = true;
    q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 1)};
  };
  Quest& a = w.Add_Quest("A", author);
  Quest& b = w.Add_Quest("B", author);
  // The wood comes first so that both quests have met requirements when started. Starting B then
  // pauses A, and A, ready to resume, would pause B in turn.
  w.Give(e_Item_Type::Wood_Item, 1);
  a.Start_Quest();
  b.Start_Quest();  // without the guard, A and B pause and resume each other for ever
  int started = (a.State == State::Started) + (b.State == State::Started);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(b.State, State::Started);
  EXPECT_EQ(a.State, State::Paused);
  EXPECT_EQ(w.Current(), &b);

  // Stone is no requirement of either quest; the pickup serves just as an event. Which quest wins
  // is left open, but exactly one may be started and it has to be the current one.
  w.Give(e_Item_Type::Stone_Item, 1);  // the next event lets A resume
  started = (a.State == State::Started) + (b.State == State::Started);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(w.Current(), a.State == State::Started ? &a : &b);
}

// The counterpart to the two resuming quests: A leaves Auto_Resume unset, so B's start sends it
// back to Enabled instead of Paused.
TEST(Quest, Pausing_By_Another_Start_Without_Auto_Resume_Falls_Back_To_Enabled) {
  Quests_World w;
  Quest& a = w.Add_Quest("A", [](Quest& q) { q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 5)}; });
  Quest& b = w.Add_Quest("B");
  a.Start_Quest();
  b.Start_Quest();
  EXPECT_EQ(a.State, State::Enabled);
  EXPECT_EQ(w.Current(), &b);
}

TEST(Quest, The_Linked_Structure_Is_Built_Before_A_Quest_Completing_On_The_Notice_Spends_Its_Items) {
  Quests_World w;
  Structure& hut = w.Add_Structure("Hut", {30, 0, 0}, {{e_Item_Type::Wood_Item, 2}});
  Quest& build = w.Add_Quest("Build", [&](Quest& q) {
    q.Use_Linked_Structure = true;
    q.Linked_Structure = &hut;
  });
  // A greedy quest waiting for the build order's completion, which spends wood itself.
  Quest& greedy = w.Add_Quest("Greedy", [&](Quest& q) {
    q.Silent = true;
    q.Auto_Complete = true;
    q.Spend_Items_On_Complete = true;
    q.Requirements = {Quests_World::Needs(e_Action_Perform_Type::Complete, &build),
                      Quests_World::Collect(e_Item_Type::Wood_Item, 2)};
  });
  // Greedy starts first, so it is already waiting when the build quest reports its completion.
  // Being silent, it does not become the current quest.
  greedy.Start_Quest();
  ASSERT_EQ(build.Requirements.size(), 1u) << "the structure's needs are the quest's";
  EXPECT_FALSE(hut.Auto_Build);
  build.Start_Quest();
  EXPECT_EQ(hut.State, Structure::e_Structure_State::Active) << "started: the structure is activated";
  w.Give(e_Item_Type::Wood_Item, 2);
  // Two wood are held, and both the hut and the greedy quest want two. The completion has to build
  // the hut first, 2 - 2 = 0, and only then tell other quests; in the reverse order the greedy
  // quest would complete, take the wood and leave the hut unbuilt.
  build.Complete_Quest(true);
  EXPECT_TRUE(hut.Built());
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 0) << "spent once, by the structure";
  EXPECT_NE(greedy.State, State::Completed) << "nothing was left for the greedy quest";
}

TEST(Quest, A_Linked_Structure_Quest_Started_With_The_Items_Held_Builds_Its_Structure) {
  Quests_World w;
  Structure& hut = w.Add_Structure("Hut", {30, 0, 0}, {{e_Item_Type::Wood_Item, 2}});
  Quest& build = w.Add_Quest("Build", [&](Quest& q) {
    q.Use_Linked_Structure = true;
    q.Linked_Structure = &hut;
    q.Auto_Complete = true;
  });
  // With both wood held beforehand, the requirements are already met at the start, so Start_Quest
  // runs through to Completed in a single call.
  w.Give(e_Item_Type::Wood_Item, 2);
  // Started by the registry's notice, the quest must not complete before its start
  // actions have activated the structure: a build on an inactive one does nothing.
  build.Start_Quest();
  EXPECT_EQ(build.State, State::Completed);
  EXPECT_TRUE(hut.Built()) << "completed, so built";
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 0);
}

TEST(Quest, A_Kind_Listed_Twice_Needs_Both_Counts_And_Spends_Them_Once) {
  Quests_World w;
  Quest& quest = w.Add_Quest("Twice", [](Quest& q) {
    q.Silent = true;
    q.Auto_Complete = true;
    q.Spend_Items_On_Complete = true;
    q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 2),
                      Quests_World::Collect(e_Item_Type::Wood_Item, 2)};
  });
  quest.Start_Quest();
  // Three wood would satisfy either requirement alone, so the counts of one kind have to be added
  // up: 2 + 2 = 4. With two more, 5 are held, 4 are spent and 1 is left.
  w.Give(e_Item_Type::Wood_Item, 3);
  EXPECT_NE(quest.State, State::Completed) << "3 wood do not meet 2 + 2";
  w.Give(e_Item_Type::Wood_Item, 2);
  EXPECT_EQ(quest.State, State::Completed);
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 1) << "four spent, one left";
}

TEST(Quest, Disabling_The_Current_Quest_Clears_It_And_Hides_The_Bar) {
  Quests_World w;
  Quest& quest =
      w.Add_Quest("Q", [](Quest& q) { q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 3)}; });
  quest.Start_Quest();
  ASSERT_EQ(w.Current(), &quest);
  ASSERT_TRUE(w.Bar->Object().Active_Self());
  quest.Disable_Quest();
  EXPECT_EQ(w.Current(), nullptr);
  EXPECT_FALSE(w.Bar->Object().Active_Self());
  EXPECT_EQ(w.Bar->Shown_Quest(), nullptr);
}

TEST(Quest, Enable_Acts_Only_On_A_Disabled_Quest) {
  Quests_World w;
  int enabled_runs = 0;
  auto& marker = w.World->Create_Object("Marker", w.Elements);
  Quest& quest = w.Add_Quest("Q", [&](Quest& q) {
    q.State = State::Disabled;
    q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 3)};
    q.Enable_Actions = {Show(marker)};
  });
  // Hiding the marker after counting lets a second run of the enable actions show: if Enable_Quest
  // ran them on the started quest, the count would rise to 2.
  auto count_runs = [&] {
    enabled_runs += marker.Active_Self();
    marker.Set_Active(false);
  };
  quest.Enable_Quest();
  count_runs();
  quest.Start_Quest();
  quest.Enable_Quest();  // a started quest keeps going
  count_runs();
  EXPECT_EQ(quest.State, State::Started);
  EXPECT_EQ(w.Current(), &quest);
  EXPECT_EQ(enabled_runs, 1);
}

TEST(Quest, Complete_Button_On_An_Enabled_Quest_Runs_Start_Then_Complete_Actions_And_Plays_The_Sound) {
  Quests_World w;
  auto& started = w.World->Create_Object("Started", w.Elements);
  auto& done = w.World->Create_Object("Done", w.Elements);
  started.Set_Active(false);
  done.Set_Active(false);
  Quest& quest = w.Add_Quest("Q", [&](Quest& q) {
    q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 1)};
    q.Start_Actions = {Show(started)};
    q.Complete_Actions = {Show(done)};
  });
  w.Give(e_Item_Type::Wood_Item, 1);
  // No start callback is passed, as the start button is hidden once the requirements are met. The
  // complete callback calls Complete_Quest on a quest that was not started, so its start actions
  // have to be made up for on the way.
  w.Popup->Show(nullptr, Engine::Callback<>::From_Function([&] { quest.Complete_Quest(true); }), quest);
  EXPECT_TRUE(w.Popup->Complete_Button->Active_Self()) << "met requirements offer completion at once";
  EXPECT_FALSE(w.Popup->Start_Button->Active_Self());
  w.Popup->Complete_Clicked();
  EXPECT_EQ(quest.State, State::Completed);
  EXPECT_TRUE(started.Active_Self());
  EXPECT_TRUE(done.Active_Self());
  EXPECT_TRUE(w.Played("Quest_Complete"));
  EXPECT_FALSE(w.Popup->Object().Active_Self());
}

TEST(Quest, Requirement_Judges) {
  Quests_World w;
  auto& animal = w.Spawn("Animal_Entity", {40, 0, 0});
  auto& plant = w.Spawn("Waterable_Tree_Entity", {45, 0, 0});
  auto* entity = animal.Get_Component<Entity>();
  auto* waterable = plant.Get_Component<Waterable_Entity>();
  Quest& quest = w.Add_Quest("Q");
  Quest::Requirement kill = Quests_World::Needs(e_Action_Perform_Type::Kill, entity);
  Quest::Requirement water = Quests_World::Needs(e_Action_Perform_Type::Water, waterable);
  Quest::Requirement attack;
  attack.Type = e_Action_Perform_Type::Attack;

  EXPECT_FALSE(quest.Requirement_Done(kill));
  w.World->Destroy(animal);
  w.World->Step_Frame(Frame);
  EXPECT_TRUE(quest.Requirement_Done(kill)) << "a destroyed animal counts as killed";
  EXPECT_FALSE(quest.Requirement_Done(attack));
  // A sapling is already enough, so the requirement asks for watering and not for full growth.
  for (auto [state, done] : {std::pair{Waterable_Entity::e_Waterable_Entity_State::Dead, false},
                             std::pair{Waterable_Entity::e_Waterable_Entity_State::Sapling, true},
                             std::pair{Waterable_Entity::e_Waterable_Entity_State::Alive, true}}) {
    waterable->Set_State(state);
    EXPECT_EQ(quest.Requirement_Done(water), done) << static_cast<int>(state);
  }
}

// What the player did counts: a plant watered while the quest counted it stays done once
// grown, and also when it has been harvested again before the player completes.
TEST(Quest, A_Plant_Watered_While_The_Quest_Counts_Stays_Done_Once_Grown_And_Harvested) {
  Quests_World w;
  auto* plant = w.Spawn("Waterable_Tree_Entity", {45, 0, 0}).Get_Component<Waterable_Entity>();
  plant->Set_State(Waterable_Entity::e_Waterable_Entity_State::Dead);
  Quest& quest = w.Add_Quest(
      "Replant", [&](Quest& q) { q.Requirements = {Quests_World::Needs(e_Action_Perform_Type::Water, plant)}; });
  quest.Start_Quest();
  EXPECT_FALSE(quest.Requirements_Done());
  plant->Water_Entity();
  w.Give(e_Item_Type::Wood_Item, 1);  // any action of the player's has the quest judge
  Kelvar_Test::Run_For(*w.World, plant->Grow_Countdown + 1);
  ASSERT_EQ(plant->State, Waterable_Entity::e_Waterable_Entity_State::Alive);
  // Back to Dead, as after a harvest. Judged by its state alone the plant would now count as not
  // done, as in Requirement_Judges, so the quest must remember that it was done.
  plant->Set_State(Waterable_Entity::e_Waterable_Entity_State::Dead);
  EXPECT_TRUE(quest.Requirements_Done());
  EXPECT_EQ(quest.State, State::Started) << "waits for the player's complete button";
}

TEST(Quest, A_Silent_Quest_Starts_Paused_Without_The_Bar_And_Completes_Only_With_Auto_Complete) {
  for (bool auto_complete : {false, true}) {
    Quests_World w;
    auto& marker = w.World->Create_Object("Marker", w.Elements);
    marker.Set_Active(false);
    Quest& quest = w.Add_Quest("Silent", [&](Quest& q) {
      q.Silent = true;
      q.Auto_Complete = auto_complete;
      q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 1)};
      q.Start_Actions = {Show(marker)};
    });
    quest.Start_Quest();
    // Paused is the waiting state of a silent quest: it judges its requirements there without
    // being the current quest. Once they are met it completes with Auto_Complete, and otherwise
    // moves to Started, still without the bar.
    EXPECT_EQ(quest.State, State::Paused);
    EXPECT_TRUE(marker.Active_Self());
    EXPECT_FALSE(w.Bar->Object().Active_Self());
    EXPECT_EQ(w.Current(), nullptr);
    w.Give(e_Item_Type::Wood_Item, 1);
    EXPECT_EQ(quest.State, auto_complete ? State::Completed : State::Started) << auto_complete;
    EXPECT_FALSE(w.Bar->Object().Active_Self());
  }
}

TEST(Quest, Logs_And_Reports_Authoring_Errors_And_A_Quest_Authored_Started_Still_Starts) {
  Quests_World w;
  Quest& quest = w.Add_Quest("Odd", [](Quest& q) {
    q.State = State::Started;
    Quest::Requirement build;
    build.Type = e_Action_Perform_Type::Build;
    q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 1), build};
    q.Start_Actions = {Game_Action(e_Game_Action_Type::Start_Quest)};
  });
  // The errors come in the order state, requirements, actions. A requirement is named by its index
  // from 0: Req: 1 is the second one, the Build without a target.
  const std::vector<std::string> errors{"Quest (Odd): State is not valid: Started",
                                        "Quest (Odd): Build requirement is null! Req: 1",
                                        "Game_Action (Odd): Action Quest is null!"};
  Engine::Read_Context context;
  quest.Check_Authoring(context);
  EXPECT_EQ(context.Errors(), errors);
  // The count is taken after Check_Authoring has been called directly as well, so 1 also shows
  // that this call reports to the context and adds nothing to the log.
  for (const std::string& line : errors) EXPECT_EQ(w.World->Log().Count(line), 1) << line;  // from the creation hook
  // The errors do not stop the level: the quest is really started here, with a start action that
  // has no quest to act on.
  w.Play_Level();
  EXPECT_EQ(quest.State, State::Started);
  EXPECT_EQ(w.Current(), &quest);
}

TEST(Quest, Restoring_A_Completed_Quest_Runs_None_Of_Its_Actions) {
  Quests_World w;
  auto& marker = w.World->Create_Object("Marker", w.Elements);
  marker.Set_Active(false);
  Quest& quest = w.Add_Quest("Done", [&](Quest& q) {
    q.Enable_Actions = {Show(marker)};
    q.Start_Actions = {Show(marker)};
    q.Complete_Actions = {Show(marker)};
  });
  // The flag lists are empty and the actions are not once-only, so flags hold nothing back; it is
  // the restored state, 4 for Completed, that keeps the actions from running.
  quest.Set_Save_Data(
      R"({"State":4,"Collect_Done":true,"Enable_Action_Data":[],"Start_Action_Data":[],"Complete_Action_Data":[]})");
  w.Play_Level();
  EXPECT_FALSE(marker.Active_Self());
  EXPECT_FALSE(quest.Object().Active_Self());
  EXPECT_EQ(w.Current(), nullptr);
}
