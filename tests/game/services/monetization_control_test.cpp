// The monetization control with the scripted publisher: rewards only for watched
// advertisements, and the interstitial interval around rewarded ones.
#include "game/services/monetization_control.h"

#include <gtest/gtest.h>

#include "game/services/analytics_control.h"
#include "game/services/scripted_ad_service.h"
#include "game/services/scripted_analytics.h"
#include "services_test_world.h"

namespace {

using Services_Test::Frame;

// The tests place the monetization control between a caller and a publisher whose answers are
// known beforehand or given by hand. A request goes through the control to the publisher, the
// answer comes back on a later frame, and only a watched advertisement runs the caller's reward.
// The control lets one rewarded request wait at a time and holds interstitials back for an
// interval; the publisher has its own limits, which some tests reach by calling it directly.
// Events recorded by the publisher show how far a request got.
class Monetization_Test : public testing::Test {
 protected:
  // Ads and Control are null until this has run, so a test calls it first, unless it installs a
  // publisher of its own.
  void Start(e_Ad_Outcome outcome, float interval = 30) {
    Game_Config config;
    config.Interstitial_Interval_Seconds = interval;
    Ads = &T.Install<Ad_Service>(std::make_unique<Scripted_Ad_Service>(T.World, outcome, config));
    Control = &T.Add<Monetization_Control>(T.Object("Monetization"));
  }
  // Counts through a reference, so the counter must live until the last frame that could grant the
  // reward.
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
  // Moves the clock off zero, so that asked_at is positive and a watch time of 0 can only mean
  // that none was watched.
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
  EXPECT_FALSE(Control->Rewarded_Pending()) << "answered either way: the next request may show";
  // A reward left behind here could be granted by the answer to a later request.
  EXPECT_FALSE(Control->Rewarded_Watch_Callback) << "the reward is not kept for anyone else";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Rewarded_Table,
                         testing::Values(Rewarded_Case{"Success", e_Ad_Outcome::Success, 1},
                                         Rewarded_Case{"Fail", e_Ad_Outcome::Fail, 0},
                                         Rewarded_Case{"Unavailable", e_Ad_Outcome::Unavailable, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Monetization_Test, A_Second_Request_While_One_Is_Pending_Is_Not_Available_And_Leaves_The_First) {
  Start(e_Ad_Outcome::Success);
  int first = 0;
  int second = 0;
  EXPECT_TRUE(Control->Show_Rewarded(Reward(first)));
  // The refusal is the return value alone: the second reward is dropped, not queued, and the
  // publisher hears of one request only.
  EXPECT_FALSE(Control->Show_Rewarded(Reward(second)));
  T.Run(0.5);
  EXPECT_EQ(first, 1) << "the first requester gets its own reward";
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Ads->Count("show_rewarded"), 1);
  EXPECT_TRUE(Control->Show_Rewarded(Reward(second))) << "once answered, a new request shows";
  T.Run(0.5);
  EXPECT_EQ(second, 1);
}

TEST_F(Monetization_Test, The_Scripted_Publisher_Shows_One_Rewarded_At_A_Time) {
  Start(e_Ad_Outcome::Success);
  std::vector<bool> answers;
  auto record = [&answers] {
    return Engine::Callback<bool>::From_Function([&answers](bool w) { answers.push_back(w); });
  };
  Ads->Show_Rewarded(record());
  // Calls the publisher directly, because the control would stop a second request before it got
  // this far. Both answers arrive within the one frame below, in the order asked.
  Ads->Show_Rewarded(record());
  T.World.Step_Frame(Frame);
  EXPECT_EQ(answers, (std::vector<bool>{true, false})) << "the first plays on, the second is refused";
  EXPECT_EQ(Ads->Count("rewarded_refused"), 1);
}

// A publisher whose answers the test gives by hand, as a faulty SDK might: twice, late,
// or for a request long answered.
class Manual_Ads : public Ad_Service {
 public:
  // Kept in the order asked and never removed, so a test can answer the same request again or an
  // old one late.
  std::vector<Engine::Callback<bool>> Requests;
  void Show_Rewarded(Engine::Callback<bool> completed) override { Requests.push_back(std::move(completed)); }
  void Show_Interstitial(Engine::Callback<>, float, bool) override {}
  float Interstitial_Interval_Seconds() const override { return 30; }
  bool Is_In_Sample(std::string_view) const override { return false; }
  void Game_Started(int) override {}
  void Game_Finished(bool, int) override {}
  void Show_Settings_Panel() override {}
};

TEST_F(Monetization_Test, Repeated_And_Stale_Completions_Grant_Nothing_More) {
  auto& ads = T.Install<Ad_Service>(std::make_unique<Manual_Ads>());
  auto& analytics = T.Install<Analytics_Service>(std::make_unique<Scripted_Analytics>());
  Control = &T.Add<Monetization_Control>(T.Object("Monetization"));
  auto& reporter = T.Add<Analytics_Control>(T.Object("Analytics"));
  // Each grant is reported, as the game's reward operations do.
  int box = 0;
  int boots = 0;
  // Each reward carries its own name into the report, so a reward granted to the wrong request
  // would show in the list of placements and not just in a count.
  auto grant = [&reporter](int& count, const char* name) {
    return Engine::Callback<>::From_Function([&reporter, &count, name] {
      ++count;
      reporter.Send_Rewarded_Ad_Watched(name);
    });
  };

  ASSERT_TRUE(Control->Show_Rewarded(grant(box, "Box")));
  ads.Requests[0](true);
  ads.Requests[0](true);  // one success reported twice
  EXPECT_EQ(box, 1);
  ASSERT_TRUE(Control->Show_Rewarded(grant(boots, "Boots")));
  // Boots is pending at this moment, so a control that checked only whether something is pending
  // would grant it. The answer has to be matched to its own request: box stays at 1, boots at 0,
  // and the new request goes on waiting.
  ads.Requests[0](true);  // stale: it belongs to the request already granted
  EXPECT_EQ(box, 1);
  EXPECT_EQ(boots, 0) << "a stale success does not grant the new request";
  EXPECT_TRUE(Control->Rewarded_Pending());
  ads.Requests[1](true);
  EXPECT_EQ(boots, 1);
  std::vector<std::string> reported;
  // Other kinds of event may be in the list, so only the advertisement reports are compared.
  for (const Service_Event& e : analytics.Events())
    if (e.Kind == "ad") reported.push_back(e.Fields["placement"]);
  EXPECT_EQ(reported, (std::vector<std::string>{"Box", "Boots"})) << "exactly one reward report per grant";
}

TEST_F(Monetization_Test, Interstitial_Waits_For_The_Interval_From_The_Start) {
  Start(e_Ad_Outcome::Success);
  // At 10 seconds the interval of 30 since the start is not over, so the control drops the request
  // and the publisher records nothing; at 31 it passes one on.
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
  // Well past the interval from the start, so only the rewarded one can hold the interstitial
  // back. It is watched just after 100: at 120 about 20 seconds have passed, too few, and at 131
  // about 31, enough.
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
  // Shown at once at time zero, since the publisher counts from its last interstitial and not from
  // the start as the control does. The second request comes a second later and is held back; the
  // third is just as early but forced, so it shows.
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
  // The caller may be waiting for this completion before it goes on, so it must come even when
  // nothing is shown, and after the call, as for a shown one.
  Ads->Show_Interstitial(Engine::Callback<>::From_Function([&completions] { ++completions; }), -1, false);
  EXPECT_EQ(completions, 0);
  T.World.Step_Frame(Frame);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Ads->Count("interstitial_shown"), 0);
}

}  // namespace
