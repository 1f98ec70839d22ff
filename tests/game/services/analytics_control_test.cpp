// The analytics control: quest events to both SDKs, rewarded-ad events, and the
// remote-config variants with the components that follow them.
#include "game/services/analytics_control.h"

#include <gtest/gtest.h>

#include "game/services/move_on_remote_config.h"
#include "game/services/scripted_ad_service.h"
#include "game/services/scripted_analytics.h"
#include "game/services/show_on_remote_config.h"
#include "services_test_world.h"

namespace {

using Json = nlohmann::ordered_json;

// Fixture for the analytics tests. Both services are installed before the control is added, since
// the control already sends an event while it is being created, and that event must land in the
// scripted recorder.
class Analytics_Test : public testing::Test {
 protected:
  // The sample has to be in the config before the scripted ad service is built from it. Changing
  // it later in a test would not touch the copy made for this constructor.
  explicit Analytics_Test(std::string sample = "") {
    Game_Config config;
    config.Sample = std::move(sample);
    Ads = &T.Install<Ad_Service>(std::make_unique<Scripted_Ad_Service>(T.World, e_Ad_Outcome::Success, config));
    Analytics = &T.Install<Analytics_Service>(std::make_unique<Scripted_Analytics>());
    Control = &T.Add<Analytics_Control>(T.Object("Analytics"));
  }

  Services_Test::Test_World T;
  // These three pointers borrow from the world above, which took over the services as unique_ptr,
  // so none of them is deleted here.
  Scripted_Ad_Service* Ads = nullptr;
  Scripted_Analytics* Analytics = nullptr;
  Analytics_Control* Control = nullptr;
};

TEST_F(Analytics_Test, Quest_Events_Reach_Both_Sdks) {
  // An assertion rather than an expectation, because the next line indexes the first event.
  ASSERT_EQ(Analytics->Events().size(), 1u);
  EXPECT_EQ(Analytics->Events()[0].Kind, "initialise") << "at creation";

  Control->Send_Quest_Start(0, "Chop a tree");
  Control->Send_Quest_Complete(0, "Chop a tree");
  Control->Send_Rewarded_Ad_Watched("Axe");

  const auto& events = Analytics->Events();
  // One event from creation plus one for each of the three sends. Quest calls and ad calls share
  // this list in call order.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].Kind, "progression");
  // Json is ordered_json here, so the order of the keys counts in the comparison as well as their
  // values.
  EXPECT_EQ(events[1].Fields, (Json{{"status", "start"}, {"first", "Q_000"}, {"second", "Chop a tree"}}));
  EXPECT_EQ(events[2].Fields["status"], "complete");
  EXPECT_EQ(events[2].Fields["first"], "Q_000");
  EXPECT_EQ(events[3].Kind, "ad");
  EXPECT_EQ(
      events[3].Fields,
      (Json{
          {"action", "reward_received"}, {"ad_type", "rewarded_video"}, {"sdk_name", "AdMob"}, {"placement", "Axe"}}));

  // The ad service receives the same quest calls under its own names: a start becomes game_started
  // with the quest index as level, and a completion becomes game_finished.
  ASSERT_EQ(Ads->Count("game_started"), 1);
  ASSERT_EQ(Ads->Count("game_finished"), 1);
  EXPECT_EQ(Ads->Events()[0].Fields, (Json{{"level", 0}}));
  EXPECT_EQ(Ads->Events()[1].Fields, (Json{{"completed", true}, {"score", 0}}));
}

// Three digits are a minimum width, not a limit: 7 is padded to Q_007, while 1234 keeps all four
// digits. Quest_Id is static, so no world is needed.
TEST(Analytics_Quest_Id, Zero_Fills_To_Three_Digits) {
  const std::pair<int, const char*> cases[] = {
      {0, "Q_000"}, {7, "Q_007"}, {42, "Q_042"}, {999, "Q_999"}, {1234, "Q_1234"}};
  for (const auto& [index, id] : cases) EXPECT_EQ(Analytics_Control::Quest_Id(index), id) << index;
}

// --- Remote config --------------------------------------------------------------------

struct Sample_Case {
  // Must not be null, since the name generator of the suite dereferences it.
  const char* Sample;
  // Exactly one of the three is true in each row, as a sample selects a single variant.
  bool Default, Slower, Faster;
};

class Remote_Config_Table : public Analytics_Test, public testing::WithParamInterface<Sample_Case> {
 protected:
  // GetParam is static and set before the fixture is constructed, so it can already be used to
  // build the base class.
  Remote_Config_Table() : Analytics_Test(GetParam().Sample) {}
};

TEST_P(Remote_Config_Table, Variants_Follow_The_Sample) {
  EXPECT_EQ(Control->Get_Remote_Config(e_Remote_Config::Default), GetParam().Default);
  EXPECT_EQ(Control->Get_Remote_Config(e_Remote_Config::Slower_RV_Axe), GetParam().Slower);
  EXPECT_EQ(Control->Get_Remote_Config(e_Remote_Config::Faster_RV_Axe), GetParam().Faster);
}

// A sample that names no known variant, such as Some_Other_Test, falls back to Default. The
// generator replaces an empty sample with None because gtest rejects empty test names.
INSTANTIATE_TEST_SUITE_P(Samples, Remote_Config_Table,
                         testing::Values(Sample_Case{"", true, false, false},
                                         Sample_Case{"Faster_RV_Axe", false, false, true},
                                         Sample_Case{"Slower_RV_Axe", false, true, false},
                                         Sample_Case{"Some_Other_Test", true, false, false}),
                         [](const auto& info) { return std::string(*info.param.Sample ? info.param.Sample : "None"); });

// With this sample fixed, Faster_RV_Axe holds in each test below, while Default and Slower_RV_Axe
// do not.
class Remote_Config_Targets : public Analytics_Test {
 protected:
  Remote_Config_Targets() : Analytics_Test("Faster_RV_Axe") {}

  // An inactive object holding T, to be activated by the test.
  template <class T>
  T& Target(const char* name) {
    // The template parameter T hides the member T, so the world is reached through this.
    Engine::Scene_Object& object = this->T.Object(name);
    // The components act on activation, so the object stays off until the test has filled in their
    // fields.
    object.Set_Active(false);
    return this->T.template Add<T>(object);
  }
};

TEST_F(Remote_Config_Targets, Show_With_Neither_Object_Hides_Itself_When_No_Variant_Holds) {
  auto& show = Target<Show_On_Remote_Config>("Banner");
  show.Remote_Config = {e_Remote_Config::Default, e_Remote_Config::Slower_RV_Axe};
  // The component switches its object off during this call, so the object is inactive again by the
  // time the call returns.
  show.Object().Set_Active(true);
  EXPECT_FALSE(show.Object().Active_Self());
}

TEST_F(Remote_Config_Targets, Show_And_Hide_Follow_The_Variant) {
  struct Case {
    std::vector<e_Remote_Config> Variants;
    bool Holds;
  };
  // The empty list is the edge case: with no variant named, nothing can hold, and the switcher
  // behaves as for a variant that is not selected.
  for (const Case& c :
       {Case{{e_Remote_Config::Faster_RV_Axe}, true}, Case{{e_Remote_Config::Default}, false}, Case{{}, false}}) {
    auto& switcher = Target<Show_On_Remote_Config>("Switch");
    Engine::Scene_Object& shown = T.Object("Shown");
    Engine::Scene_Object& hidden = T.Object("Hidden");
    // Starts in the opposite of the expected state, so a switcher that did nothing would fail the
    // check.
    shown.Set_Active(!c.Holds);
    switcher.Remote_Config = c.Variants;
    switcher.Show = &shown;
    switcher.Hide = &hidden;
    switcher.Object().Set_Active(true);
    EXPECT_EQ(shown.Active_Self(), c.Holds);
    EXPECT_EQ(hidden.Active_Self(), !c.Holds);
    EXPECT_TRUE(switcher.Object().Active_Self()) << "with Show set, its own object stays";
  }
}

TEST_F(Remote_Config_Targets, Hide_On_Its_Own_Object_Hides_It_When_A_Variant_Holds) {
  auto& switcher = Target<Show_On_Remote_Config>("Old_Button");
  switcher.Remote_Config = {e_Remote_Config::Faster_RV_Axe};
  switcher.Hide = &switcher.Object();
  switcher.Object().Set_Active(true);
  EXPECT_FALSE(switcher.Object().Active_Self());
}

TEST_F(Remote_Config_Targets, Move_Only_When_A_Variant_Holds) {
  auto& moved = Target<Move_On_Remote_Config>("Axe_Stand");
  // One match in the list is enough: Slower_RV_Axe does not hold here, but Faster_RV_Axe does.
  moved.Remote_Config = {e_Remote_Config::Slower_RV_Axe, e_Remote_Config::Faster_RV_Axe};
  moved.Move_To = {1, 2, 3};
  auto& kept = Target<Move_On_Remote_Config>("Axe_Stand_Default");
  kept.Remote_Config = {e_Remote_Config::Default};
  kept.Move_To = {1, 2, 3};
  moved.Object().Set_Active(true);
  kept.Object().Set_Active(true);
  EXPECT_EQ(moved.Transform().Local_Position(), (Engine::Vector3{1, 2, 3}));
  // Same target as the moved object, but its only variant does not hold, so it stays at the
  // origin.
  EXPECT_EQ(kept.Transform().Local_Position(), (Engine::Vector3{0, 0, 0}));
}

}  // namespace
