// Install_Services: which implementation each mode installs, the sample from the
// command line over the file's, and the app's haptics.
#include "game/services/install_services.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/services/ad_service.h"
#include "game/services/analytics_service.h"
#include "game/services/desktop_ad_service.h"
#include "game/services/desktop_analytics.h"
#include "game/services/scripted_ad_service.h"
#include "game/services/scripted_analytics.h"
#include "services_test_world.h"

namespace {

// Each test installs the services into a fresh world, fetches them by interface and casts to the
// class expected for the mode; the cast gives null for a wrong class and for no service at all.
// Where the mode decides how advertisements answer, a rewarded one is then requested and a frame
// stepped, since the answer comes after the call.
TEST(Install_Services, Scripted_Mode_Installs_Scripted_Services_And_The_Apps_Haptics) {
  Services_Test::Test_World t;
  Engine::Runtime& world = t.World;
  // The haptics come as a function that builds them, so the app decides on the class and the
  // installer on the moment.
  Install_Services(
      world, {"fail", "Faster_RV_Axe", false, {}, [&world] { return std::make_unique<Recording_Haptics>(world); }});
  auto* ads = dynamic_cast<Scripted_Ad_Service*>(world.Service<Ad_Service>());
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(ads->Is_In_Sample("Faster_RV_Axe")) << "the command line's sample";
  EXPECT_EQ(ads->Interstitial_Interval_Seconds(), 30) << "the shipped configuration";
  EXPECT_NE(dynamic_cast<Scripted_Analytics*>(world.Service<Analytics_Service>()), nullptr);
  EXPECT_NE(dynamic_cast<Recording_Haptics*>(world.Service<Haptics>()), nullptr);

  // Starts as true, so a callback that never runs fails the test just as a wrong answer would.
  bool watched = true;
  ads->Show_Rewarded(Engine::Callback<bool>::From_Function([&watched](bool w) { watched = w; }));
  world.Step_Frame(Services_Test::Frame);
  EXPECT_FALSE(watched) << "mode fail";
}

TEST(Install_Services, Desktop_Mode_And_Windowed_Install_The_Desktop_Services) {
  Services_Test::Test_World t;
  // An empty mode selects the desktop services, and installing them succeeds although the data
  // folder does not exist.
  Install_Services(t.World, {"", "", true, "/nonexistent/kelvar-data", nullptr});
  EXPECT_NE(dynamic_cast<Desktop_Ad_Service*>(t.World.Service<Ad_Service>()), nullptr);
  EXPECT_NE(dynamic_cast<Desktop_Analytics*>(t.World.Service<Analytics_Service>()), nullptr);
  EXPECT_EQ(t.World.Service<Haptics>(), nullptr) << "no haptics without the app's";
  EXPECT_FALSE(t.World.Service<Ad_Service>()->Is_In_Sample("")) << "nobody is in the empty sample";
}

TEST(Install_Services, An_Unknown_Mode_Is_Logged_And_Advertisements_Are_Unavailable) {
  Services_Test::Test_World t;
  Install_Services(t.World, {"sucess", "", false, {}, nullptr});
  EXPECT_TRUE(t.World.Log().Contains("Unknown advertisement mode \"sucess\""));
  bool watched = true;
  // An unknown mode still has to leave a service in place, because callers use it without asking;
  // it answers false on the next frame.
  t.World.Service<Ad_Service>()->Show_Rewarded(
      Engine::Callback<bool>::From_Function([&watched](bool w) { watched = w; }));
  t.World.Step_Frame(Services_Test::Frame);
  EXPECT_FALSE(watched);
}

}  // namespace
