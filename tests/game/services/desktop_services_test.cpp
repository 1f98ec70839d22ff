// The desktop services: sponsor cards driven by time and clicks, the settings popup
// with its reset of progress, the analytics file, and the game configuration file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/json_read.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/translations.h"
#include "game/services/desktop_ad_service.h"
#include "game/services/desktop_analytics.h"
#include "game/services/game_config.h"
#include "game/services/languages.h"
#include "game/services/monetization_control.h"
#include "game/services/service_host.h"
#include "game/services/settings_panel.h"
#include "game/services/sponsor_card.h"
#include "game/services/user_settings.h"
#include "services_test_world.h"
#include "support/temp_content.h"

namespace {

namespace fs = std::filesystem;
using Services_Test::Frame;

// The tests drive the desktop services by stepping a test world's frames by hand and clicking
// buttons in code, then read back answers, saved keys, UI objects, files and log lines. This
// fixture installs the advertisement service with demo interstitials on; the fixtures derived from
// it turn them off or open the settings popup. A request hands over a callback, a card comes up,
// and time or a click ends it, which runs the callback. The restart, analytics and configuration
// tests do without the fixture and bring their own world, folder or log.
class Desktop_Ads_Test : public testing::Test {
 protected:
  // The demo interstitials on, as --ads demo asks.
  explicit Desktop_Ads_Test(bool demo_interstitials = true) {
    // The world takes ownership and files the service under the interface Ad_Service; Ads only
    // borrows it, typed as the concrete class so that tests can reach Card and Panel.
    Ads = &T.Install<Ad_Service>(std::make_unique<Desktop_Ad_Service>(T.World, Game_Config{}, demo_interstitials));
  }
  // Records each completion's value.
  Engine::Callback<bool> Recorder() {
    // The callback holds this fixture's address, so it may run only while the test is alive.
    return Engine::Callback<bool>::From_Function([this](bool watched) { Outcomes.push_back(watched); });
  }

  Services_Test::Test_World T;
  Desktop_Ad_Service* Ads = nullptr;
  // One entry per answer, in the order given. An empty list means not answered yet, which a single
  // bool could not tell apart from an answer of false, nor could it show a double answer.
  std::vector<bool> Outcomes;
};

TEST_F(Desktop_Ads_Test, Rewarded_Card_Waited_Out_Is_Watched) {
  Ads->Show_Rewarded(Recorder());
  ASSERT_NE(Ads->Card(), nullptr);
  // Stops half a second short of the end; the one-second run below then passes the end by half a
  // second, so frame rounding cannot tip either check.
  T.Run(Sponsor_Card::Length_Seconds - 0.5);
  EXPECT_TRUE(Outcomes.empty());
  T.Run(1);
  EXPECT_EQ(Outcomes, std::vector<bool>{true});
  EXPECT_EQ(Ads->Card(), nullptr) << "the card is gone";
}

TEST_F(Desktop_Ads_Test, Rewarded_Card_Closed_Early_Is_Not_Watched) {
  auto* monetization = &T.Add<Monetization_Control>(T.Object("Monetization"));
  int rewards = 0;
  // Goes through the control instead of the service, so the check covers the whole path from an
  // unwatched card to a reward that is not granted.
  monetization->Show_Rewarded(Engine::Callback<>::From_Function([&rewards] { ++rewards; }));
  T.Run(1);
  ASSERT_NE(Ads->Card(), nullptr);
  Ads->Card()->Close_Button().Click();
  // Runs a full card length after the click, so a countdown that outlived the closed card would
  // show up as a reward.
  T.Run(Sponsor_Card::Length_Seconds);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(Ads->Card(), nullptr);
}

TEST_F(Desktop_Ads_Test, A_Rewarded_Request_While_A_Card_Shows_Fails_Next_Frame) {
  Ads->Show_Rewarded(Recorder());
  // The first card is still up, so this request is refused. The refusal is not given inside the
  // call but on the next frame, and the first request stays unanswered, which leaves exactly one
  // false in Outcomes.
  Ads->Show_Rewarded(Recorder());
  EXPECT_TRUE(Outcomes.empty());
  T.World.Step_Frame(Frame);
  EXPECT_EQ(Outcomes, std::vector<bool>{false});
}

TEST_F(Desktop_Ads_Test, A_Card_Taken_Away_Answers_Once_As_Closed_And_Frees_The_Next_Request) {
  auto* monetization = &T.Add<Monetization_Control>(T.Object("Monetization"));
  int rewards = 0;
  ASSERT_TRUE(monetization->Show_Rewarded(Engine::Callback<>::From_Function([&rewards] { ++rewards; })));
  ASSERT_NE(Ads->Card(), nullptr);
  // Destroying the object bypasses both the close button and the countdown, so the answer has to
  // come from the card's removal itself. Without it the control would keep its request pending and
  // refuse later ones.
  T.World.Destroy(Ads->Card()->Object());  // as an unload of its scene would
  T.Run(Sponsor_Card::Length_Seconds + 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(monetization->Rewarded_Pending()) << "a lost card must not block every later offer";
}

TEST_F(Desktop_Ads_Test, Interstitial_Card_Can_Be_Skipped_Only_After_Two_Seconds) {
  int completions = 0;
  // The -1 sets no delay of the caller's own and false leaves the request subject to pacing. The
  // card is looked for only after a frame has been stepped.
  Ads->Show_Interstitial(Engine::Callback<>::From_Function([&completions] { ++completions; }), -1, false);
  T.World.Step_Frame(Frame);
  ASSERT_NE(Ads->Card(), nullptr);
  Ads->Card()->Close_Button().Click();
  T.World.Step_Frame(Frame);
  EXPECT_EQ(completions, 0) << "not skippable yet";
  // Two frames have already passed with the card up, so this run ends just beyond the limit and
  // the next click counts. Its completion runs inside the click, with no frame in between.
  T.Run(Sponsor_Card::Skippable_After_Seconds);
  Ads->Card()->Close_Button().Click();
  EXPECT_EQ(completions, 1);

  // An empty callback is allowed. The previous interstitial ended moments ago and this request is
  // not forced, so no card comes up even after a second.
  Ads->Show_Interstitial({}, -1, false);
  T.Run(1);
  EXPECT_EQ(Ads->Card(), nullptr) << "within the interval of the last one";
}

// The same fixture with the constructor's demo switch off, so interstitials depend on the player's
// saved setting alone.
class Desktop_Ads_By_Default_Test : public Desktop_Ads_Test {
 protected:
  Desktop_Ads_By_Default_Test() : Desktop_Ads_Test(false) {}
  // Asks for an interstitial well past any pacing interval and lets it come up.
  bool Interstitial_Shows() {
    int completions = 0;
    // A minute is longer than the 30 seconds that an empty configuration file yields, so a missing
    // card can only mean that interstitials are off, not that they are being paced.
    T.Run(60);
    Ads->Show_Interstitial(Engine::Callback<>::From_Function([&completions] { ++completions; }), -1, false);
    T.Run(0.1);
    bool shown = Ads->Card() != nullptr;
    // Close is called directly a tenth of a second in, long before a click would be accepted. It
    // also clears the card, so the next request in the same test does not meet one still showing;
    // shown has to be read before it.
    if (shown) Ads->Card()->Close();
    EXPECT_EQ(completions, 1) << "the caller hears back either way";
    return shown;
  }
};

TEST_F(Desktop_Ads_By_Default_Test, Interstitials_Wait_For_The_Settings_Switch_And_Rewarded_Cards_Always_Show) {
  EXPECT_FALSE(Interstitial_Shows()) << "off by default";
  Ads->Show_Settings_Panel();
  Ads->Panel()->Demo_Ads_Button->Click();
  EXPECT_TRUE(User_Settings::Demo_Interstitials_On(T.World));
  EXPECT_TRUE(Interstitial_Shows()) << "the switch takes effect at once";
  // The second click turns the setting off again. The helper waits its minute anew, so the
  // interstitial shown just before cannot explain the missing card.
  Ads->Panel()->Demo_Ads_Button->Click();
  EXPECT_FALSE(Interstitial_Shows());

  Ads->Show_Rewarded(Recorder());
  ASSERT_NE(Ads->Card(), nullptr) << "a card the player asked for";
  T.Run(Sponsor_Card::Length_Seconds + 0.5);
  EXPECT_EQ(Outcomes, std::vector<bool>{true});
}

class Settings_Panel_Test : public Desktop_Ads_Test {
 protected:
  // The panel exists as soon as the call returns, with no frame stepped. The reference is good
  // only until the panel is destroyed, as a reset does.
  Settings_Panel& Open() {
    Ads->Show_Settings_Panel();
    return *Ads->Panel();
  }
};

TEST_F(Settings_Panel_Test, Switches_Sound_Music_And_Haptics) {
  Settings_Panel& panel = Open();
  panel.Sound_Button->Click();
  EXPECT_FALSE(User_Settings::Sound_On(T.World));
  EXPECT_TRUE(User_Settings::Music_On(T.World));
  EXPECT_TRUE(User_Settings::Haptics_On(T.World));
  // Sound is clicked a second time here while the others are clicked once, so it ends on and they
  // end off. A switch wired to its neighbour's setting would break this pattern.
  panel.Haptics_Button->Click();
  panel.Music_Button->Click();
  panel.Sound_Button->Click();
  EXPECT_TRUE(User_Settings::Sound_On(T.World));
  EXPECT_FALSE(User_Settings::Music_On(T.World));
  EXPECT_FALSE(User_Settings::Haptics_On(T.World));
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(T.World.Store().Get_Int(User_Settings::Haptics_On_Key, -1), 0);
  EXPECT_EQ(T.World.Store().Get_Int(User_Settings::Music_On_Key, -1), 0);
}

TEST_F(Settings_Panel_Test, The_Language_Button_Shows_The_Next_Language_At_Once_And_Keeps_It) {
  Settings_Panel& panel = Open();
  // Reads the text as the component holds it, before translation; shown below passes the same text
  // through the translation table.
  auto label = [](const Engine::Button& button) {
    return button.Object().Find_Child("Label")->Get_Component<Engine::Text>()->Text;
  };
  auto shown = [this](const Engine::Button& button) {
    return std::string(Engine::Translations::Display(
        T.World, button.Object().Find_Child("Label")->Get_Component<Engine::Text>()->Text));
  };
  EXPECT_EQ(label(*panel.Language_Button), "Language: English");
  // The two languages form a cycle: this click goes from English to German and the next one wraps
  // back. No frame is stepped in between, so the texts must follow within the click.
  panel.Language_Button->Click();
  EXPECT_EQ(T.World.Store().Get_String(Languages::Language_Key), "de");
  EXPECT_EQ(shown(*panel.Language_Button), "Sprache: Deutsch");
  EXPECT_EQ(shown(*panel.Sound_Button), "Ton: An");
  // A plain label must keep its English text, since that is the key for looking up the
  // translation. Storing the German text would leave nothing to find after switching back.
  EXPECT_EQ(label(*panel.Reset_Button), "Reset progress") << "the text keeps its English key";
  EXPECT_EQ(shown(*panel.Reset_Button), "Fortschritt zurücksetzen");
  panel.Language_Button->Click();
  EXPECT_EQ(T.World.Store().Get_String(Languages::Language_Key), "en");
  EXPECT_EQ(shown(*panel.Language_Button), "Language: English");
  EXPECT_EQ(shown(*panel.Sound_Button), "Sound: On");
  EXPECT_EQ(shown(*panel.Reset_Button), "Reset progress");
}

TEST_F(Settings_Panel_Test, A_Switch_Shows_Its_State_By_Colour_And_Knob_As_Well_As_Its_Label) {
  Settings_Panel& panel = Open();
  // A copy of the values, because the panel changes the same components in place and the on state
  // must still be there to compare with the off state.
  struct Look {
    Engine::Color Color;
    float Knob_X;
    std::string Label;
  };
  auto look = [](const Engine::Button& button) {
    const Engine::Scene_Object& o = button.Object();
    const Engine::Scene_Object* knob = o.Find_Child("Track")->Find_Child("Knob");
    return Look{o.Get_Component<Engine::Image>()->Color, knob->Get_Component<Engine::Rect_Transform>()->Anchor_Min.x,
                o.Find_Child("Label")->Get_Component<Engine::Text>()->Text};
  };
  Look on = look(*panel.Sound_Button);
  EXPECT_EQ(on.Label, "Sound: On");
  panel.Sound_Button->Click();
  Look off = look(*panel.Sound_Button);
  EXPECT_EQ(off.Label, "Sound: Off");
  EXPECT_NE(off.Color, on.Color);
  EXPECT_LT(off.Knob_X, on.Knob_X) << "the knob moves to the left when off";
  Look haptics = look(*panel.Haptics_Button);
  EXPECT_EQ(haptics.Color, on.Color) << "each switch shows its own state";
  panel.Sound_Button->Click();
  EXPECT_EQ(look(*panel.Sound_Button).Color, on.Color);
  // Two clicks have redrawn the switch by now, so a redraw that added a knob instead of moving the
  // existing one would leave more than one child.
  EXPECT_EQ(panel.Sound_Button->Object().Find_Child("Track")->Child_Count(), 1u) << "the parts are made once";
}

// Writes a save key when destroyed, as a game object saving on its way out could.
class Late_Saver : public Engine::Component {
 public:
  // The world's store is still reachable while the object is being destroyed. A reset that erased
  // the store before unloading the game would therefore be left with Coins at 500.
  void On_Destroy() override { World().Store().Set_Int("Coins", 500); }
};

TEST(Settings_Panel_Reset, Erases_Everything_After_The_Game_Is_Gone_And_Starts_Afresh) {
  Kelvar_Test::Temp_Content content;
  // The file's scene holds only Fresh_Game, while the test adds Game by hand. Finding the first
  // and not the second later proves that the scene was loaded again from the file.
  content.Write("scenes/Test.json", R"({ "Objects": [ { "Name": "Fresh_Game" } ] })");
  Services_Test::Test_World t(content.Root());
  auto& ads = t.Install<Ad_Service>(std::make_unique<Desktop_Ad_Service>(t.World, Game_Config{}, false));
  t.World.Store().Set_Int("Coins", 12);
  User_Settings::Set_Sound_On(t.World, false);
  t.Object("Game").Add_Component<Late_Saver>();

  ads.Show_Settings_Panel();
  ads.Panel()->Reset_Button->Click();
  ads.Panel()->Confirm_Button->Click();
  // Looks the cover up anew at each call, since it comes and goes. It lives in the service host's
  // scene, which has to outlast the game's scene for the cover to hide the gap.
  auto cover = [&t] { return t.World.Find_Scene(Service_Host::Scene_Name)->Find_Root("Restart_Cover"); };
  t.World.Step_Frame(Frame);
  EXPECT_NE(cover(), nullptr) << "the window is covered while there is no game";
  t.Run(0.1);

  EXPECT_EQ(cover(), nullptr) << "the new game's loading screen takes over";
  // Checks every entry, so it catches the 12 coins and the sound setting from before as well as
  // the 500 that Late_Saver writes on the way out.
  EXPECT_TRUE(t.World.Store().All_Entries().empty()) << "nothing saved on the way out survives";
  EXPECT_TRUE(User_Settings::Sound_On(t.World));
  Engine::Scene* game = t.World.Find_Scene("Test");
  ASSERT_NE(game, nullptr);
  EXPECT_NE(game->Find_Root("Fresh_Game"), nullptr);
  EXPECT_EQ(game->Find_Root("Game"), nullptr);
  // The service itself lives through the restart, as ads is still used here; only its panel is
  // gone.
  EXPECT_EQ(ads.Panel(), nullptr);
}

TEST_F(Settings_Panel_Test, Reset_Asks_First_And_Cancel_Keeps_The_Progress) {
  T.World.Store().Set_Int("Coins", 12);
  Settings_Panel& panel = Open();
  panel.Reset_Button->Click();
  EXPECT_FALSE(panel.Sound_Button->Is_Interactable()) << "the settings page is hidden while confirming";
  panel.Cancel_Button->Click();
  // Twice the time the reset test allows for its restart after the first frame, so a reset started
  // by mistake would have emptied the store by now.
  T.Run(0.2);
  EXPECT_EQ(T.World.Store().Get_Int("Coins"), 12);
  EXPECT_TRUE(panel.Sound_Button->Is_Interactable());
}

// --- Analytics file and game configuration ----------------------------------------

TEST(Desktop_Analytics_File, Appends_One_Private_Json_Object_A_Line) {
  Kelvar_Test::Temp_Content data;
  Engine::Log log;
  {
    // The inner scope ends this writer before a second one opens the same path, as two runs of the
    // game would. Its two lines must survive the second opening.
    Desktop_Analytics analytics(data.Root() / Desktop_Analytics::File_Name, log);
    analytics.Initialise();
    analytics.Progression_Event(e_Progression_Status::Start, "Q_000", "Chop a tree");
  }
  Desktop_Analytics again(data.Root() / Desktop_Analytics::File_Name, log);
  again.Ad_Event(e_Ad_Action::Reward_Received, e_Ad_Type::Rewarded_Video, "AdMob", "Axe");

  const fs::path file = data.Root() / Desktop_Analytics::File_Name;
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type. 0600 lets the owner read and write
  // and gives nobody else access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::ifstream in(file);
  std::vector<nlohmann::ordered_json> lines;
  for (std::string line; std::getline(in, line);) {
    std::string error;
    auto json = Engine::Parse_Json(line, error);
    ASSERT_TRUE(json) << error;
    lines.push_back(*json);
  }
  // Initialise and the progression event give two lines and the advertisement event the third; the
  // second writer adds no initialise line by itself.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["kind"], "initialise");
  EXPECT_EQ(lines[1]["kind"], "progression");
  EXPECT_EQ(lines[1]["fields"]["first"], "Q_000");
  EXPECT_EQ(lines[2]["fields"]["placement"], "Axe");
  for (const auto& line : lines) EXPECT_TRUE(line["time"].is_string());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Desktop_Analytics_File, Holds_The_Event_And_Nothing_About_The_Player_s_Machine_In_Private_Files) {
  Kelvar_Test::Temp_Content data;
  // Neither of these two levels exists yet, so the analytics must create both, and the loop below
  // checks the mode of each.
  const fs::path folder = data.Root() / "new" / "kelvar";
  Engine::Log log;
  // The mask belongs to the whole process, so it is put back right after the write. With a usual
  // mask of 022, a folder asked for as 0777 would come out as 0755 and hide part of the mistake.
  const mode_t old_mask = umask(0);  // so that only the modes the game asks for count
  {
    Desktop_Analytics analytics(folder / Desktop_Analytics::File_Name, log);
    analytics.Progression_Event(e_Progression_Status::Complete, "Q_001", "Build a raft");
  }
  umask(old_mask);
  for (const fs::path& made : {data.Root() / "new", folder}) {
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  std::ifstream in(folder / Desktop_Analytics::File_Name);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::string error;
  // Parsing the whole text as one value works because a single event was sent and Initialise was
  // not called.
  auto line = Engine::Parse_Json(text, error);
  ASSERT_TRUE(line) << error;
  std::vector<std::string> keys;
  for (auto it = line->begin(); it != line->end(); ++it) keys.push_back(it.key());
  // The parsed object keeps the order of the file, so this fixes the order of the keys and also
  // rules out an extra one.
  EXPECT_EQ(keys, (std::vector<std::string>{"time", "kind", "fields"}));
  EXPECT_EQ((*line)["fields"].dump(), R"({"status":"complete","first":"Q_001","second":"Build a raft"})");
  // No path, user or host name rides along.
  for (const char* variable : {"HOME", "USER", "HOSTNAME"}) {
    const char* value = std::getenv(variable);
    // A very short value, such as a user name of one letter, could turn up in the event's own
    // words by chance, so it is not looked for.
    if (value && std::strlen(value) >= 3) {
      EXPECT_EQ(text.find(value), std::string::npos) << variable;
    }
  }
  EXPECT_EQ(text.find(data.Root().string()), std::string::npos);
}

TEST(Desktop_Analytics_File, An_Unwritable_Folder_Is_Logged_Once) {
  Kelvar_Test::Temp_Content data;
  // A plain file in the folder's place makes creating the folder fail for any user, even one whom
  // permission bits would not stop.
  data.Write("blocker", "a file where the folder should be");
  Engine::Log log;
  Desktop_Analytics analytics(data.Root() / "blocker" / Desktop_Analytics::File_Name, log);
  analytics.Initialise();
  analytics.Initialise();
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("analytics are off"));
}

// One row of the table: Name becomes the test's suffix, Text is the file's content, and the rest
// is what loading must give. Logged stands for exactly one log line, or none.
struct Config_Case {
  const char* Name;
  const char* Text;  // null: no file
  float Interval;
  const char* Sample;
  bool Logged;
};

class Game_Config_Table : public testing::TestWithParam<Config_Case> {};

TEST_P(Game_Config_Table, Reads_Or_Falls_Back_To_Defaults) {
  Kelvar_Test::Temp_Content content;
  if (GetParam().Text) content.Write("settings.json", GetParam().Text);
  Engine::Log log;
  Game_Config config = Game_Config::Load(content.Root() / "settings.json", log);
  EXPECT_EQ(config.Interstitial_Interval_Seconds, GetParam().Interval);
  EXPECT_EQ(config.Sample, GetParam().Sample);
  EXPECT_EQ(log.Lines().size(), GetParam().Logged ? 1u : 0u);
  if (GetParam().Logged) {
    EXPECT_TRUE(log.Contains("settings.json refused, using defaults"));
  }
}

// A file is taken whole or refused whole: Negative_Interval carries a usable Sample, yet the
// sample expected is empty. The older key Interstitial_Interval is still read, while the misspelt
// Interstitial_Intervall refuses the file instead of being ignored. An empty object is valid and
// gives the defaults without a log line; a missing file gives the same defaults with one.
INSTANTIATE_TEST_SUITE_P(
    Files, Game_Config_Table,
    testing::Values(Config_Case{"Full", R"({"Interstitial_Interval_Seconds": 45, "Sample": "Faster_RV_Axe"})", 45,
                                "Faster_RV_Axe", false},
                    Config_Case{"Old_Interval_Name", R"({"Interstitial_Interval": 45})", 45, "", false},
                    Config_Case{"Empty_Object", "{}", 30, "", false}, Config_Case{"Missing", nullptr, 30, "", true},
                    Config_Case{"Not_Json", "{ Interstitial", 30, "", true},
                    Config_Case{"Unknown_Key", R"({"Interstitial_Intervall": 10})", 30, "", true},
                    Config_Case{"Wrong_Type", R"({"Sample": 3})", 30, "", true},
                    Config_Case{"Negative_Interval", R"({"Interstitial_Interval_Seconds": -1, "Sample": "A"})", 30, "",
                                true},
                    Config_Case{"Not_An_Object", "[]", 30, "", true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Game_Config_Content, The_Shipped_File_Reads_Cleanly) {
  Engine::Log log;
  // The result is not needed: each refusal in the table above logs a line, so an empty log means
  // that the file was accepted.
  Game_Config::Load(KELVAR_SOURCE_DIR "/content/settings.json", log);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
