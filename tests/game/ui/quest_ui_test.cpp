/*
 * Plays quests in a test world and checks what the quest bar, the quest popup and the arrow above
 * the ground show for them. A test adds a quest with its requirements, starts it or opens the
 * popup on it, then gives items or changes a plant and reads the widgets back. Where a widget
 * catches up on the next frame, the test steps one before reading. The arrow keeps a list of
 * targets that is rebuilt some time after an action, so its tests either wait out that delay or
 * call the rebuild themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/text.h"
#include "game/quests/quests_world.h"
#include "game/ui/target_arrow.h"

using Kelvar_Test::Frame;
using Kelvar_Test::Quests_World;
using Plant_State = Waterable_Entity::e_Waterable_Entity_State;

namespace {

bool Checked(const Quest_Req_Icon& icon) { return icon.Check_Icon->Active_Self(); }

}  // namespace

TEST(Quest_Info_Bar, Icons_Pop_In_One_After_Another_With_Pop) {
  Quests_World w;
  Quest& quest = w.Add_Quest("Q", [](Quest& q) {
    q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 3),
                      Quests_World::Collect(e_Item_Type::Stone_Item, 1),
                      Quests_World::Collect(e_Item_Type::Meat_Item, 1)};
  });
  quest.Start_Quest();
  ASSERT_EQ(w.Bar->Req_Icons().size(), 3u);
  double shown = w.World->Time();
  // -1 marks an icon that has not popped in yet; one that never does keeps it and fails the check
  // below.
  std::vector<double> popped(3, -1);
  // 1.5 s leaves room for the last icon, which is due at about 1.05 s.
  while (w.World->Time() - shown < 1.5) {
    w.World->Step_Frame(Frame);
    // Keeps for each icon the first frame at which it is larger than half its size; later frames
    // leave the time alone.
    for (size_t i = 0; i < 3; ++i)
      if (popped[i] < 0 && w.Bar->Req_Icons()[i]->Object().Transform().Local_Scale().x > 0.5f)
        popped[i] = w.World->Time() - shown;
  }
  // The icons are due at 0.75, 0.90 and 1.05 s. The tolerance of 0.04 is less than half the 0.15 s
  // step, so two icons popping in together could not both pass.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(popped[i], 0.7 + 0.15 * i + 0.05, 0.04) << i;
  EXPECT_TRUE(w.Played("Pop"));
  EXPECT_EQ(w.Bar->Req_Icons()[0]->Progress_Text->Text, "0/3");
}

TEST(Quest_Info_Bar, A_Requirement_Met_Shows_Its_Check_Mark_With_Pop_Once) {
  Quests_World w;
  Quest& quest =
      w.Add_Quest("Q", [](Quest& q) { q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 2)}; });
  quest.Start_Quest();
  // The wait also keeps the icons' own entry from mixing with what is checked below.
  Kelvar_Test::Run_For(*w.World, 1.5);  // the icons have popped in
  const Quest_Req_Icon& icon = *w.Bar->Req_Icons()[0];
  w.Give(e_Item_Type::Wood_Item, 1);
  w.World->Step_Frame(Frame);
  EXPECT_EQ(icon.Progress_Text->Text, "1/2");
  EXPECT_FALSE(Checked(icon));
  // The icons already played "Pop" as they came in. Forgetting that makes the next Played answer
  // for the check mark alone.
  w.Forget_Sounds();
  w.Give(e_Item_Type::Wood_Item, 1);
  w.World->Step_Frame(Frame);
  EXPECT_TRUE(Checked(icon));
  EXPECT_TRUE(w.Played("Pop"));
  w.Forget_Sounds();
  w.Give(e_Item_Type::Wood_Item, 1);
  w.World->Step_Frame(Frame);
  // The count is not capped at what is asked: 3 held of 2 reads "3/2".
  EXPECT_EQ(icon.Progress_Text->Text, "3/2");
  EXPECT_FALSE(w.Played("Pop")) << "more than enough is not news";
}

TEST(Quest_Info_Bar, The_Water_Check_Mark_Follows_The_Quests_Own_Judge) {
  Quests_World w;
  auto* plant = w.Spawn("Waterable_Tree_Entity", {40, 0, 0}).Get_Component<Waterable_Entity>();
  // The plant starts dead, so the requirement is open when the quest starts.
  plant->Set_State(Plant_State::Dead);
  Quest::Requirement attack;
  attack.Type = e_Action_Perform_Type::Attack;
  Quest& quest = w.Add_Quest("Q", [&](Quest& q) {
    // The attack requirement makes no icon: the water icon is still refreshed.
    q.Requirements = {attack, Quests_World::Needs(e_Action_Perform_Type::Water, plant)};
  });
  quest.Start_Quest();
  // Two requirements but one icon: icon 0 belongs to requirement 1. Matching icons to requirements
  // by index would refresh this one with the attack.
  ASSERT_EQ(w.Bar->Req_Icons().size(), 1u);
  const Quest_Req_Icon& icon = *w.Bar->Req_Icons()[0];
  // A sapling already counts as watered; the plant need not be fully alive.
  for (auto [state, checked] : {std::pair{Plant_State::Dead, false}, std::pair{Plant_State::Sapling, true},
                                std::pair{Plant_State::Alive, true}}) {
    // The state is set directly, with no item given, and one frame must be enough for the icon to
    // follow.
    plant->Set_State(state);
    w.World->Step_Frame(Frame);
    EXPECT_EQ(Checked(icon), checked) << static_cast<int>(state);
    // The quest's own answer is checked beside the icon, so the two cannot drift apart unnoticed.
    EXPECT_EQ(quest.Requirement_Done(quest.Requirements[1]), checked);
  }
}

TEST(Quest_Info_Bar, Hide_Icons_Shows_Only_The_Text) {
  Quests_World w;
  Quest& quest = w.Add_Quest("Q", [](Quest& q) {
    q.Quest_Text = "Go <blue>now</blue>";
    q.Hide_Icons = true;
    q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 2)};
  });
  quest.Start_Quest();
  EXPECT_FALSE(w.Bar->Reqs_Panel->Active_Self());
  // The authored text carries colour tags, so the bar is compared with what the quest hands out
  // and not with the raw string.
  EXPECT_EQ(w.Bar->Quest_Text->Text, quest.Get_Quest_Text());
  // The popup must respect Hide_Icons too, and here it is opened directly without a giver being
  // walked to.
  w.Popup->Show(nullptr, nullptr, quest);
  EXPECT_FALSE(w.Popup->Reqs_Panel->Active_Self());
}

// The bar belongs to the current quest: what another quest says of itself leaves it.
TEST(Quest_Info_Bar, Stays_On_The_Current_Quest_Whatever_Another_Quest_Does) {
  // Act is a plain function pointer, so the lambdas below may not capture anything; they get the
  // world and the quest as arguments.
  struct Case {
    const char* Other_Does;
    void (*Act)(Quests_World&, Quest&);
  };
  // Two ways for a quest that is not current to reach the bar: through its own disabling, and by
  // asking the bar to hide in its name.
  for (Case c : {Case{"is disabled", [](Quests_World&, Quest& other) { other.Disable_Quest(); }},
                 Case{"hides its bar", [](Quests_World& w, Quest& other) { w.Bar->Hide(&other); }}}) {
    // A new world for each case, so the first case's disabled quest has no part in the second.
    Quests_World w;
    Quest& current = w.Add_Quest("A");
    Quest& other = w.Add_Quest("B");
    // Only A is started; B exists but never owns the bar.
    current.Start_Quest();
    ASSERT_EQ(w.Bar->Shown_Quest(), &current);
    c.Act(w, other);
    EXPECT_EQ(w.Bar->Shown_Quest(), &current) << c.Other_Does;
    EXPECT_TRUE(w.Bar->Object().Active_Self()) << c.Other_Does;
  }
}

TEST(Quest_Popup, Closes_Only_For_The_Quest_It_Shows_Or_For_Any) {
  Quests_World w;
  Quest& a = w.Add_Quest("A", [](Quest& q) { q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 2)}; });
  Quest& b = w.Add_Quest("B");
  // The quest is not started yet, so the popup offers Start.
  w.Popup->Show(nullptr, nullptr, a);
  EXPECT_TRUE(w.Popup->Start_Button->Active_Self());
  // Hide names the quest it is meant for, and B is not on show: the popup must ignore it.
  w.Popup->Hide(&b);
  EXPECT_EQ(w.Popup->Shown_Quest(), &a);
  a.Start_Quest();
  // Opened again after the start, the same quest with its wood still missing gets the working text
  // in place of a button.
  w.Popup->Show(nullptr, nullptr, a);
  EXPECT_TRUE(w.Popup->Working_Text->Active_Self()) << "started, not yet done";
  EXPECT_FALSE(w.Popup->Complete_Button->Active_Self());
  // Null stands for any quest and closes whatever is shown.
  w.Popup->Hide(nullptr);
  EXPECT_FALSE(w.Popup->Object().Active_Self());
}

TEST(Quest_Popup, Its_Counts_And_Buttons_Follow_What_The_Player_Picks_Up_While_It_Is_Open) {
  Quests_World w;
  Quest& quest =
      w.Add_Quest("Wood", [](Quest& q) { q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 2)}; });
  w.Popup->Show(nullptr, nullptr, quest);
  // This one icon is read to the end of the test, so the popup has to refresh it in place while
  // items come in.
  auto* icon = w.Popup->Reqs_Panel->Get_Component_In_Children<Quest_Req_Icon>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Progress_Text->Text, "0/2");
  w.Give(e_Item_Type::Wood_Item, 1);
  w.World->Step_Frame(Frame);
  EXPECT_EQ(icon->Progress_Text->Text, "1/2") << "a pickup while it is open shows at once";
  EXPECT_TRUE(w.Popup->Start_Button->Active_Self());
  // The second wood meets the requirement. The quest was never started, yet the popup swaps Start
  // for Complete: held items alone decide it.
  w.Give(e_Item_Type::Wood_Item, 1);
  w.World->Step_Frame(Frame);
  EXPECT_EQ(icon->Progress_Text->Text, "2/2");
  EXPECT_TRUE(w.Popup->Complete_Button->Active_Self()) << "met while open: it offers completion";
  EXPECT_FALSE(w.Popup->Start_Button->Active_Self());
}

TEST(Quest_Popup, Leaving_The_Givers_Volume_Closes_It) {
  Quests_World w;
  // The quest has no requirements; only its giver's place matters. Walking there opens the popup
  // without a call to Show, and walking back must close it.
  Quest& quest = w.Add_Quest("Q", {}, {6, 0, 0});
  w.Walk_To({6, 0, 0});
  EXPECT_EQ(w.Popup->Shown_Quest(), &quest);
  w.Walk_To({0, 0, 0});
  EXPECT_FALSE(w.Popup->Object().Active_Self());
}

// Builds the arrow by hand under the player: an outer object with the Target_Arrow component and a
// child that is the visible arrow. Only the child is switched on and off, so the component goes on
// working while nothing is shown and can bring the arrow back.
class Target_Arrow_Test : public testing::Test {
 protected:
  Target_Arrow_Test() {
    auto& o = w.World->Create_Object("Target_Arrow", w.Player);
    auto& arrow = w.World->Create_Object("Arrow", &o);
    Arrow = &o.Add_Component<Target_Arrow>();
    Arrow->Arrow = &arrow;
  }
  // May be null when nothing is left to point at, so tests that use the object behind it check it
  // first or know that a target is there.
  Engine::Component* Target() { return Arrow->Closest_Target(); }
  // 0.7 s outlasts the 0.5 s between an action and the rebuild of the target list.
  void Settle() { Kelvar_Test::Run_For(*w.World, 0.7); }

  Quests_World w;
  // Borrowed: the component belongs to the world's object and is gone with it.
  Target_Arrow* Arrow = nullptr;
};

TEST_F(Target_Arrow_Test, Points_At_The_Nearest_Wood_Then_At_What_Drops_It_And_Never_At_A_Hidden_One) {
  // From the origin the woods are 8 and 12 away and the tree about 14.1, so the nearer wood must
  // come first.
  auto& near_wood = w.Spawn("Wood_Item", {0, 0.05f, 8});
  auto& far_wood = w.Spawn("Wood_Item", {0, 0.05f, 12});
  auto& tree = w.Spawn("Tree_Entity", {-10, 0, -10});
  Quest& quest =
      w.Add_Quest("Q", [](Quest& q) { q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 5)}; });
  quest.Start_Quest();
  Settle();
  ASSERT_TRUE(Arrow->Arrow_Active());
  EXPECT_EQ(&Target()->Object(), &near_wood);
  // No rebuild has run yet: choosing the closest target must itself pass over entries that are
  // hidden.
  near_wood.Set_Active(false);  // picked up: hidden until the next rebuild
  EXPECT_EQ(&Target()->Object(), &far_wood);
  far_wood.Set_Active(false);
  w.World->Step_Frame(Frame);
  // The tree is not in the list yet, because wood was lying about when the list was made. The
  // arrow hides until a rebuild.
  EXPECT_FALSE(Arrow->Arrow->Active_Self()) << "nothing shown is left to point at";
  // Stone is of no use to this quest; any such action is enough to ask for the rebuild.
  w.Give(e_Item_Type::Stone_Item, 1);  // an action: the list is rebuilt
  Settle();
  ASSERT_NE(Target(), nullptr);
  EXPECT_EQ(&Target()->Object(), &tree) << "no wood lies about: the tree drops it";
  EXPECT_TRUE(Arrow->Arrow->Active_Self());
}

TEST_F(Target_Arrow_Test, Serves_The_Givers_When_No_Quest_Is_Current_And_Hides_When_None_Is_Left) {
  Quest& quest = w.Add_Quest("Q", {}, {0, 0, -9});
  // Rebuilds the list directly, so no delay has to be waited out. The quest is not started, which
  // leaves its giver as the target.
  Arrow->Update_Target_List();
  EXPECT_EQ(Target(), &quest);
  w.World->Step_Frame(Frame);
  // The giver stands at z = -9, so the arrow's forward axis must turn from +z to nearly -1 within
  // the single frame.
  Engine::Vector3 forward = Arrow->Object().Transform().Rotation() * Engine::Vector3{0, 0, 1};
  EXPECT_LT(forward.z, -0.99f) << "it turns towards the giver at once";
  // Without this quest no giver is left to serve, and the rebuilt list is empty.
  quest.Disable_Quest();
  Arrow->Update_Target_List();
  EXPECT_FALSE(Arrow->Arrow_Active());
  EXPECT_FALSE(Arrow->Arrow->Active_Self());
}

TEST_F(Target_Arrow_Test, A_Quest_With_Everything_Done_Points_At_Its_Own_Giver) {
  Quest& quest = w.Add_Quest("Q", [](Quest& q) { q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 1)}; },
                             {5, 0, 5});
  // The wood is held before the start, so the requirement is already met when the quest becomes
  // current.
  w.Give(e_Item_Type::Wood_Item, 1);
  quest.Start_Quest();
  Arrow->Update_Target_List();
  EXPECT_EQ(Target(), &quest);
}

// Walking into a structure builds it only with its items held: the arrow leads to what
// is missing first, then to the structure.
TEST_F(Target_Arrow_Test, A_Structure_To_Build_Is_Pointed_At_Once_Its_Items_Are_Held) {
  Structure& hut = w.Add_Structure("Hut", {-9, 0, 0}, {{e_Item_Type::Wood_Item, 2}, {e_Item_Type::Stone_Item, 1}});
  hut.Activate();
  auto& stone = w.Spawn("Stone_Item", {6, 0.05f, 0});
  Quest& quest =
      w.Add_Quest("Q", [&](Quest& q) { q.Requirements = {Quests_World::Needs(e_Action_Perform_Type::Build, &hut)}; });
  // The wood is complete with 2 of 2, which leaves the single stone as the only thing missing.
  w.Give(e_Item_Type::Wood_Item, 2);
  quest.Start_Quest();
  Arrow->Update_Target_List();
  ASSERT_NE(Target(), nullptr);
  EXPECT_EQ(&Target()->Object(), &stone) << "the stone is missing";
  w.Give(e_Item_Type::Stone_Item, 1);
  Arrow->Update_Target_List();
  // The stone still lies 6 from the origin and the hut 9, so it is not distance that picks the
  // hut: with everything held, items are no longer targets.
  EXPECT_EQ(Target(), &hut);
}

TEST_F(Target_Arrow_Test, Many_Actions_Within_The_Delay_Cause_One_Rebuild) {
  // 50 wood is far more than the test gives, so the quest goes on asking for wood.
  Quest& quest =
      w.Add_Quest("Q", [](Quest& q) { q.Requirements = {Quests_World::Collect(e_Item_Type::Wood_Item, 50)}; });
  quest.Start_Quest();
  // Lets any rebuild from the quest's start run first. The wood made after this can only be found
  // by a rebuild caused below.
  Settle();
  auto& wood = w.Spawn("Wood_Item", {0, 0.05f, 30});
  for (int i = 0; i < 10; ++i) {
    w.Give(e_Item_Type::Stone_Item, 1);
    w.World->Step_Frame(Frame);
  }
  // The first action asked for a rebuild 0.5 s after it; the wood made since is in it.
  Kelvar_Test::Run_For(*w.World, 0.5 - 9 * Frame);
  // The check comes one frame after 0.5 s from the first action. If each action restarted the
  // delay, the rebuild would be due at 0.5 s plus 9 frames and the wood would still be missing
  // from the list.
  ASSERT_NE(Target(), nullptr);
  EXPECT_EQ(&Target()->Object(), &wood);
}

TEST(Quest_Popup, A_Quest_Asking_For_Attacks_Never_Offers_Completion_Nor_Completes_Itself) {
  Quests_World w;
  Quest::Requirement attack;
  attack.Type = e_Action_Perform_Type::Attack;
  Quest& quest = w.Add_Quest("Q", [&](Quest& q) {
    // Auto_Complete is on, so an attack requirement wrongly taken as done would finish the quest
    // by itself.
    q.Auto_Complete = true;
    q.Requirements = {attack};
  });
  quest.Start_Quest();
  // An item coming in gives the quest an occasion to judge itself; it must still be Started
  // afterwards.
  w.Give(e_Item_Type::Wood_Item, 1);
  EXPECT_EQ(quest.State, Quest::e_Quest_State::Started);
  w.Popup->Show(nullptr, nullptr, quest);
  EXPECT_FALSE(w.Popup->Complete_Button->Active_Self());
  EXPECT_TRUE(w.Popup->Working_Text->Active_Self());
}
