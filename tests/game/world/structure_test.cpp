/*
 * Takes a structure from unbuilt to active to built, by walking the player's body into its volume
 * or by calling Activate and Build directly. The walking tests rely on a touch being an entry into
 * the volume, so the player must be outside before each one. Results are read from the structure's
 * state, its three groups, the items still held and the Build actions heard by the recorder.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "game/world/interactables_world.h"

using Kelvar_Test::Interactables_World;
using State = Structure::e_Structure_State;

namespace {

constexpr Engine::Vector3 Far{20, 0, 0};
constexpr Engine::Vector3 Site{5, 0, 0};

bool Shown(Structure& s, const char* group) { return s.Object().Find_Child(group)->Active_Self(); }

struct Touch_World : Interactables_World {
  // The player is moved out of reach before play starts, so a structure added at Site is not
  // touched until a test walks there.
  Touch_World() {
    Player->Transform().Set_Position(Far);
    Play();
  }
  // Starts active by default, where Add_Structure starts unbuilt, so a touch or a call can build
  // it straight away.
  Structure& Site_Structure(std::vector<Collect_Set> needs, State state = State::Active) {
    return Add_Structure("House", Site, std::move(needs), 3, state);
  }
  // Walks away and back into the structure.
  void Touch() {
    // Leaving first makes the second walk a fresh entry even when the player already stands on the
    // site.
    Walk_To(Far);
    Walk_To(Site);
  }
};

TEST(Structure, A_Kind_Listed_Twice_Needs_Both_Counts) {
  Touch_World w;
  // The two wood entries add up to 10. Five wood would satisfy either entry taken alone, so this
  // fails if entries are checked one by one.
  Structure& house =
      w.Site_Structure({{e_Item_Type::Wood_Item, 5}, {e_Item_Type::Stone_Item, 1}, {e_Item_Type::Wood_Item, 5}});
  w.Give(e_Item_Type::Wood_Item, 5);
  w.Give(e_Item_Type::Stone_Item, 1);
  w.Touch();
  EXPECT_EQ(house.State, State::Active) << "five wood do not pay for twice five";
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 5) << "nothing spent";

  w.Give(e_Item_Type::Wood_Item, 6);
  w.Touch();
  EXPECT_TRUE(house.Built());
  // 5 + 6 = 11 wood held, less the 10 spent, leaves 1.
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 1);
  EXPECT_EQ(w.Held(e_Item_Type::Stone_Item), 0);
}

TEST(Structure, The_Build_Tool_Builds_Only_What_Is_Active_And_Reports_Every_Touch) {
  Touch_World w;
  Structure& house = w.Site_Structure({{e_Item_Type::Wood_Item, 2}}, State::Unbuilt);
  w.Give(e_Item_Type::Wood_Item, 2);
  w.Touch();
  EXPECT_EQ(house.State, State::Unbuilt);
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Build), 1u) << "an unbuilt touch is reported too";

  house.Activate();
  EXPECT_TRUE(Shown(house, "Unbuilt_Group") && Shown(house, "Active_Group") && !Shown(house, "Built_Group"));
  // A step of 0.2 stays inside the volume, so the structure stays active although the wood for it
  // is already held.
  w.Walk_To({5.2f, 0, 0});
  EXPECT_EQ(house.State, State::Active) << "staying inside is no new touch";
  w.Touch();
  ASSERT_TRUE(house.Built());
  EXPECT_TRUE(!Shown(house, "Unbuilt_Group") && !Shown(house, "Active_Group") && Shown(house, "Built_Group"));
  EXPECT_EQ(w.Held(e_Item_Type::Wood_Item), 0);
  // One report from the touch while unbuilt and one from the touch that built it.
  ASSERT_EQ(w.Recorder->Count(e_Action_Perform_Type::Build), 2u);
  EXPECT_EQ(w.Recorder->Heard.back().Info.Target.Get(), &house);
  EXPECT_EQ(w.Recorder->Heard.back().Info.Type_Info, "Structure");

  w.Touch();
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Build), 2u) << "a built structure is not touched again";
}

TEST(Structure, Without_Auto_Build_Only_A_Call_Builds_It) {
  Touch_World w;
  Structure& house = w.Site_Structure({});
  // With this off, a touch neither builds nor reports, even though there is nothing to pay.
  house.Auto_Build = false;
  w.Touch();
  EXPECT_EQ(house.State, State::Active);
  EXPECT_EQ(w.Recorder->Count(e_Action_Perform_Type::Build), 0u);
  house.Build();
  EXPECT_TRUE(house.Built()) << "no requirements: built at once";
}

TEST(Structure, Building_Raises_Each_Part_From_Nothing_To_Its_Own_Scale_With_Dust) {
  Touch_World w;
  Structure& house = w.Site_Structure({});
  auto& dust_object = w.World->Create_Object("Dust", &house.Object());
  auto& dust = dust_object.Add_Component<Engine::Particle_System>();
  // Kept from starting by itself, so the particles found at the end come from the build.
  dust.Play_On_Awake = false;
  dust.Count = 4;
  house.Build_Dust = &dust;
  house.Build();
  Engine::Scene_Object* parts = house.Object().Find_Child("Built_Group");
  // No frame has run since Build, so the call itself must have set the scales to zero.
  for (size_t i = 0; i < parts->Child_Count(); ++i)
    EXPECT_EQ(parts->Child(i)->Transform().Local_Scale().x, 0) << "part " << i << " starts from nothing";
  // The parts start in turn: after 0.1 s the first is growing while the third is still at zero,
  // and a second later each is back at the scale of 2 that Add_Structure gave it.
  Kelvar_Test::Run_For(*w.World, 0.1);
  EXPECT_GT(parts->Child(0)->Transform().Local_Scale().x, 0) << "the first part rises at once";
  EXPECT_EQ(parts->Child(2)->Transform().Local_Scale().x, 0) << "the last one waits its turn";
  Kelvar_Test::Run_For(*w.World, 1);
  for (size_t i = 0; i < parts->Child_Count(); ++i)
    EXPECT_FLOAT_EQ(parts->Child(i)->Transform().Local_Scale().x, 2) << "part " << i;
  EXPECT_FALSE(dust.Particles().empty());
}

TEST(Structure, A_Build_Call_Needs_It_Active_And_Wakes_An_Inactive_One) {
  Touch_World w;
  Structure& house = w.Site_Structure({}, State::Unbuilt);
  house.Build();
  EXPECT_EQ(house.State, State::Unbuilt);
  house.Object().Set_Active(false);
  house.Activate();
  EXPECT_TRUE(house.Object().Active_Self());
  EXPECT_EQ(house.State, State::Active);
  house.Build();
  // Activate must not take a built structure back to active.
  house.Activate();
  EXPECT_TRUE(house.Built()) << "activating a built structure changes nothing";
}

TEST(Structure, Its_Record_Holds_Its_Own_Active_Flag_And_State_And_Restores_Built_At_Full_Scale) {
  Touch_World w;
  Structure& house = w.Site_Structure({});
  house.Build();
  EXPECT_EQ(house.Get_Save_Data(), R"({"Active":true,"State":2})");

  Structure& other = w.Add_Structure("Other", {-5, 0, 0}, {});
  other.Set_Save_Data(R"({"Active":true,"State":2})");
  // Restoring skips the rise: with no frame run, the groups are switched and the parts are at full
  // scale.
  EXPECT_TRUE(other.Built());
  EXPECT_TRUE(Shown(other, "Built_Group") && !Shown(other, "Unbuilt_Group"));
  EXPECT_FLOAT_EQ(other.Object().Find_Child("Built_Group")->Child(0)->Transform().Local_Scale().x, 2);
  other.Set_Save_Data(R"({"Active":false,"State":1})");
  EXPECT_FALSE(other.Object().Active_Self());
  // State 1 in the record above is Active. The refused 7 must leave that state as it was.
  EXPECT_FALSE(other.Restore(R"({"Active":true,"State":7})")) << "a state out of range is refused";
  EXPECT_EQ(other.State, State::Active);
}

}  // namespace
