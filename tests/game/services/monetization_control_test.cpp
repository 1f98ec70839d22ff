// The monetization control with the scripted publisher: rewards only for watched
// advertisements, and the interstitial interval around rewarded ones.
#include "game/services/monetization_control.h"

#include <gtest/gtest.h>

#include "game/services/scripted_ad_service.h"
#include "services_test_world.h"

namespace {

using Services_Test::Frame;

class Monetization_Test : public testing::Test {
 protected:
  void Start(e_Ad_Outcome outcome, float interval = 30) {
    Game_Config config;
    config.Interstitial_Interval = interval;
    Ads = &T.Install<Ad_Service>(std::make_unique<Scripted_Ad_Service>(T.World, outcome, config));
    Control = &T.Add<Monetization_Control>(T.Object("Monetization"));
  }
  Engine::Callback<> Reward(int& count) {
    return Engine::Callback<>::From_Function([&count] { ++count; });
  }

  Services_Test::Test_World T;
  Scripted_Ad_Service* Ads = nullptr;
  Monetization_Control* Control = nullptr;
};

struct Rewarded_Case {
  const char* Name;
  e_Ad_Outcome Outcome;
  int Rewards;
};

class Rewarded_Table : public Monetization_Test, public testing::WithParamInterface<Rewarded_Case> {};

TEST_P(Rewarded_Table, Grants_The_Reward_Only_When_Watched) {
  Start(GetParam().Outcome);
  int rewards = 0;
  T.World.Step_Frame(Frame);
  Control->Show_Rewarded(Reward(rewards));
  EXPECT_EQ(rewards, 0) << "never inside the request";
  const double asked_at = T.World.Time();
  T.Run(0.5);
  EXPECT_EQ(rewards, GetParam().Rewards);
  EXPECT_EQ(Ads->Count("show_rewarded"), 1);
  if (GetParam().Rewards > 0) {
    EXPECT_GT(Control->Last_RV_Watch_Time, asked_at);
  } else {
    EXPECT_EQ(Control->Last_RV_Watch_Time, 0);
  }
  EXPECT_EQ(static_cast<bool>(Control->Rewarded_Watch_Callback), true) << "a failure leaves the reward stored";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Rewarded_Table,
                         testing::Values(Rewarded_Case{"Success", e_Ad_Outcome::Success, 1},
                                         Rewarded_Case{"Fail", e_Ad_Outcome::Fail, 0},
                                         Rewarded_Case{"Unavailable", e_Ad_Outcome::Unavailable, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Monetization_Test, A_Second_Request_Replaces_The_Reward) {
  Start(e_Ad_Outcome::Success);
  int first = 0;
  int second = 0;
  Control->Show_Rewarded(Reward(first));
  Control->Show_Rewarded(Reward(second));
  T.Run(0.5);
  EXPECT_EQ(first, 0);
  EXPECT_GE(second, 1);
}

TEST_F(Monetization_Test, Interstitial_Waits_For_The_Interval_From_The_Start) {
  Start(e_Ad_Outcome::Success);
  T.Run_Until(10);
  Control->Show_Interstitial();
  EXPECT_EQ(Ads->Count("show_interstitial"), 0);
  T.Run_Until(31);
  Control->Show_Interstitial();
  ASSERT_EQ(Ads->Count("show_interstitial"), 1);
  EXPECT_EQ(Ads->Events().back().Fields["delay"], -1);
  EXPECT_EQ(Ads->Events().back().Fields["force"], false);
}

TEST_F(Monetization_Test, Interstitial_Waits_For_The_Interval_After_A_Watched_Rewarded) {
  Start(e_Ad_Outcome::Success);
  T.Run_Until(100);
  int rewards = 0;
  Control->Show_Rewarded(Reward(rewards));
  T.World.Step_Frame(Frame);
  ASSERT_EQ(rewards, 1);
  T.Run_Until(120);
  Control->Show_Interstitial();
  EXPECT_EQ(Ads->Count("show_interstitial"), 0);
  T.Run_Until(131);
  Control->Show_Interstitial();
  EXPECT_EQ(Ads->Count("show_interstitial"), 1);
}

TEST_F(Monetization_Test, Publisher_Paces_Interstitials_Unless_Forced) {
  Start(e_Ad_Outcome::Success, 30);
  Ad_Service& ads = *Ads;
  ads.Show_Interstitial({}, -1, false);
  T.Run(1);
  ads.Show_Interstitial({}, -1, false);
  T.Run(1);
  EXPECT_EQ(Ads->Count("interstitial_shown"), 1);
  ads.Show_Interstitial({}, -1, true);
  T.Run(1);
  EXPECT_EQ(Ads->Count("interstitial_shown"), 2);
}

TEST_F(Monetization_Test, Unavailable_Interstitial_Still_Completes_Next_Frame) {
  Start(e_Ad_Outcome::Unavailable);
  int completions = 0;
  Ads->Show_Interstitial(Engine::Callback<>::From_Function([&completions] { ++completions; }), -1, false);
  EXPECT_EQ(completions, 0);
  T.World.Step_Frame(Frame);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Ads->Count("interstitial_shown"), 0);
}

}  // namespace
