// The power-up panel on the real game screen: the running-boots offer after two seconds
// of walking, its rewarded flow bound to its own request, the running state, the pop-in
// and pop-out, and the golden-axe gauge.
#include "game/ui/powerup_hud.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ui/hud_world.h"

namespace {

using Kelvar_Test::Frame;

class Powerup_Hud : public ::testing::Test {
 protected:
  // Walks until the offer has popped in.
  void Walk_Until_Offered() {
    // The run of 2.3 s covers the two seconds of walking and the pop-in that follows. A failed
    // ASSERT here leaves only this helper, and the calling test goes on.
    W.Player().On_Joystick({0, 1});
    W.Run(2.3);
    W.Player().On_Joystick({0, 0});
    ASSERT_TRUE(W.Boots().Is_Button_Active()) << "offered two seconds after walking started";
  }
  bool Tappable() { return W.Boots().Button->Interactable; }
  bool Badge() { return W.Boots().RV_Image->Object().Active_Self(); }
  // Reports an attack straight to the player, so no tool, target or swing is needed to set off
  // what the panel does on work.
  void Attack() { W.Player().Action_Performed(Action_Info(e_Action_Perform_Type::Attack, "Axe", nullptr, "", 1)); }
  const Powerup_Config& Boots_Powerup() { return W.Player().Running_Boots_Powerup; }

  Kelvar_Test::Hud_World W;
};

TEST_F(Powerup_Hud, An_Offer_Watched_To_The_End_Runs_The_Boots_And_Shows_Their_Time) {
  EXPECT_FALSE(W.Boots().Is_Button_Active()) << "hidden until the player walks";
  Walk_Until_Offered();
  EXPECT_NEAR(W.Boots().Transform().Local_Scale().x, 0.7f, 1e-4f) << "popped in to its resting size";
  EXPECT_TRUE(Tappable());
  EXPECT_TRUE(Badge());
  W.Boots().Button->Click();
  // The second tap comes in the same frame and the third a second later, so the lock has to hold
  // at once and also over time.
  W.Boots().Button->Click();
  W.Run(1);
  W.Boots().Button->Click();
  EXPECT_EQ(W.Ads->Rewarded_Asked, 1) << "the tap locks the offer, so one advertisement only";
  W.Ads->Answer(true);
  EXPECT_TRUE(Boots_Powerup().Active);
  EXPECT_FALSE(Tappable()) << "a display only while the boots run";
  EXPECT_FALSE(Badge());
  // This run passes the end of the 5 s tap lock while the boots are still running, so the end of
  // the lock must look at the running state before it opens the button.
  W.Run(5);
  EXPECT_FALSE(Tappable()) << "the end of the tap lock does not reopen a running offer";
  float left = Boots_Powerup().Countdown / Boots_Powerup().Timeout;
  EXPECT_LT(left, 1);
  EXPECT_FLOAT_EQ(W.Boots().Fill_Image->Fill_Amount, left);
}

TEST_F(Powerup_Hud, A_Countdown_At_Its_End_Makes_The_Offer_Tappable_Again) {
  Powerup_Config& boots = W.Player().Running_Boots_Powerup;
  // The timeout is changed before the activation, so that this run of the boots lasts 4 s.
  boots.Timeout = 4;
  W.Player().Activate_Running_Boots_Powerup();
  ASSERT_TRUE(W.Boots().Is_Button_Active()) << "a running power-up shows its button";
  EXPECT_FALSE(Tappable());
  W.Run(2);
  // Half of the 4 s has passed. The tolerance of 0.26 allows a fill that is one second out, as 1 /
  // 4 is 0.25.
  EXPECT_NEAR(W.Boots().Fill_Image->Fill_Amount, 0.5f, 0.26f);
  W.Run(2.5);
  EXPECT_FALSE(boots.Active);
  EXPECT_TRUE(Tappable());
  EXPECT_TRUE(Badge());
}

TEST_F(Powerup_Hud, Work_With_A_Tool_Takes_The_Offer_Away_But_Not_The_Running_Boots) {
  Walk_Until_Offered();
  Attack();
  // 0.3 s is enough for the pop-out to finish, after which the button counts as inactive.
  W.Run(0.3);
  EXPECT_FALSE(W.Boots().Is_Button_Active());
  W.Player().Activate_Running_Boots_Powerup();
  Attack();
  W.Run(0.3);
  EXPECT_TRUE(W.Boots().Is_Button_Active());
}

// The player watched for the boots: an attack during the advertisement must neither
// take the offer away nor, if the offer is hidden anyway, lose the reward.
TEST_F(Powerup_Hud, The_Reward_Belongs_To_The_Request_Whatever_Happens_To_The_Offer_Meanwhile) {
  Walk_Until_Offered();
  W.Boots().Button->Click();
  // The attack would normally take the offer away. With an advertisement pending it must not, so
  // the test has to hide the button by a direct call below.
  Attack();
  W.Run(0.3);
  EXPECT_TRUE(W.Boots().Is_Button_Active()) << "not hidden while its advertisement is pending";
  W.Boots().Hide_Button();
  W.Run(0.3);
  ASSERT_FALSE(W.Boots().Is_Button_Active());
  // The answer arrives with the button already hidden. The reward must hang on the request made by
  // the tap, not on the button being visible.
  W.Ads->Answer(true);
  EXPECT_TRUE(Boots_Powerup().Active) << "the boots of the tap are granted";
  W.Run(0.3);
  EXPECT_TRUE(W.Boots().Is_Button_Active()) << "and shown running";
  EXPECT_FALSE(Tappable());
}

TEST_F(Powerup_Hud, A_Failed_Advertisement_Grants_Nothing_And_Leaves_The_Offer_After_The_Lock) {
  Walk_Until_Offered();
  W.Boots().Button->Click();
  EXPECT_FALSE(Tappable());
  EXPECT_FALSE(Badge());
  // The refusal arrives at once but does not shorten the lock, so the button becomes tappable only
  // after the 5.1 s run below.
  W.Ads->Answer(false);
  EXPECT_FALSE(Boots_Powerup().Active);
  W.Run(5.1);
  EXPECT_TRUE(Tappable());
  EXPECT_TRUE(Badge());
  Attack();
  W.Run(0.3);
  EXPECT_FALSE(W.Boots().Is_Button_Active()) << "once answered, the offer goes with the next attack";
}

// A show that comes while the pop-out runs must not be undone by the pop-out's end.
TEST_F(Powerup_Hud, A_Widget_Shown_During_Its_Pop_Out_Stays_Shown) {
  Walk_Until_Offered();
  W.Boots().Hide_Button();
  // At 0.1 s the pop-out is still under way. The next show must cancel its end, or the button
  // would be switched off and left small.
  W.Run(0.1);
  W.Player().Activate_Running_Boots_Powerup();
  // Half a second outlasts both the old pop-out and the new pop-in, so a late switch-off would be
  // seen.
  W.Run(0.5);
  EXPECT_TRUE(W.Boots().Is_Button_Active());
  EXPECT_NEAR(W.Boots().Transform().Local_Scale().x, 0.7f, 1e-4f);

  Powerup_Indicator& gauge = W.Axe_Gauge();
  gauge.Show_Indicator();
  W.Run(0.3);
  gauge.Hide_Indicator();
  W.Run(0.1);
  gauge.Show_Indicator();
  W.Run(0.5);
  EXPECT_TRUE(gauge.Object().Active_Self());
  EXPECT_NEAR(gauge.Transform().Local_Scale().x, 0.7f, 1e-4f);
}

TEST_F(Powerup_Hud, The_Golden_Axe_Gauge_Pops_In_Shows_The_Ratio_And_Pops_Out) {
  Powerup_Indicator& gauge = W.Axe_Gauge();
  EXPECT_FALSE(gauge.Object().Active_Self());
  gauge.Show_Indicator();
  // Read before any frame is stepped: the show itself has to set the size to 0, or the gauge would
  // flash at its old size.
  EXPECT_EQ(gauge.Transform().Local_Scale().x, 0) << "grows from nothing";
  W.Run(0.3);
  EXPECT_NEAR(gauge.Transform().Local_Scale().x, 0.7f, 1e-4f);
  gauge.Update_Indicator(1.5f);
  EXPECT_FLOAT_EQ(gauge.Fill_Image->Fill_Amount, 1) << "a lengthened upgrade fills the gauge, no more";
  gauge.Update_Indicator(0.25f);
  EXPECT_FLOAT_EQ(gauge.Fill_Image->Fill_Amount, 0.25f);
  gauge.Hide_Indicator();
  // The gauge must stay active until its shrinking ends: still there at 0.2 s, gone at 0.3 s.
  W.Run(0.2);
  EXPECT_TRUE(gauge.Object().Active_Self()) << "still shrinking";
  W.Run(0.1);
  EXPECT_FALSE(gauge.Object().Active_Self());
}

}  // namespace
