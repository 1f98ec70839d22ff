// The audio control: the play throttle, finding sounds by name, pitch, 3D plays, the
// player's switches, the looping ambience and music, the click of every button, and
// haptic pulses.
#include "game/services/audio_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "game/services/haptics.h"
#include "game/services/kelvar.h"
#include "game/services/settings_panel.h"
#include "game/services/user_settings.h"
#include "game/shell/small_components.h"
#include "services_test_world.h"

namespace {

using Engine::Audio_Source;
using Services_Test::Frame;

// An audio control with the sounds "Pop" and "Coin_Earn", and "Fail" on an object that
// is inactive when the control is created.
class Audio_Control_Test : public testing::Test {
 protected:
  // The root stays inactive while its sources are added, so the control is first created by the
  // final Set_Active(true), with every source already in place. "Fail" sits on a child switched
  // off by itself, so it remains inactive even after the root comes on.
  Audio_Control_Test() {
    T.World.Set_Service(std::make_unique<Engine::Audio_Mixer>());
    Engine::Scene_Object& root = T.Object("Audio");
    root.Set_Active(false);
    Control = &T.Add<Audio_Control>(root);
    Pop = &Sound(root, "Pop");
    Coin = &Sound(root, "Coin_Earn");
    Engine::Scene_Object& off = T.Object("Fail", &root);
    off.Set_Active(false);
    Fail = &T.Add<Audio_Source>(off);
    Fail->Set_Clip("Fail");
    root.Set_Active(true);
  }

  // Adds a child object whose name and clip are the same string, so a sound goes by one name
  // whichever of the two is looked at.
  Audio_Source& Sound(Engine::Scene_Object& parent, const std::string& name) {
    Audio_Source& source = T.Add<Audio_Source>(T.Object(name, &parent));
    source.Set_Clip(name);
    return source;
  }

  Services_Test::Test_World T;
  Audio_Control* Control = nullptr;
  Audio_Source* Pop = nullptr;
  Audio_Source* Coin = nullptr;
  Audio_Source* Fail = nullptr;
};

// The size is asserted first because the lines after it index the list. "Pop" precedes "Coin_Earn"
// because it was added to the root first.
TEST_F(Audio_Control_Test, Collects_The_Sources_Active_At_Creation_In_Tree_Order) {
  ASSERT_EQ(Control->Audio_Sources.size(), 2u);
  EXPECT_EQ(Control->Audio_Sources[0].Get(), Pop);
  EXPECT_EQ(Control->Audio_Sources[1].Get(), Coin);
}

struct Throttle_Case {
  const char* Name;
  struct Play_At {
    float After;  // seconds after the previous play
    bool Force;
  };
  std::vector<Play_At> Plays;
  int Voices;  // one-shot voices started in all
};

// Each case gets a fixture and world of its own, so throttle times recorded by one case cannot
// affect the next.
class Throttle_Table : public Audio_Control_Test, public testing::WithParamInterface<Throttle_Case> {};

TEST_P(Throttle_Table, Starts_The_Expected_Voices) {
  for (const auto& play : GetParam().Plays) {
    // A gap of zero steps no frame at all, which puts the play in the same frame as the one before
    // it.
    if (play.After > 0) T.World.Step_Frame(play.After);
    // The second argument lets voices of one source overlap. With false a new play would cut the
    // last one, and the voice count could not show how many plays passed the throttle.
    Control->Play("Pop", true, play.Force);
  }
  // Counts voices still sounding, so the "Pop" clip has to last longer than the longest case, 0.04
  // s in all.
  EXPECT_EQ(Pop->Playing_Voice_Count(), GetParam().Voices);
}

// Together the cases place the window between 0.02 s, which is refused, and 0.04 s, which passes.
// In Forced_Inside_The_Window the plays fall at 0, 0.02 and 0.04 s. Had the forced one recorded
// its time, the third would come only 0.02 s after it and be refused, leaving two voices instead
// of three.
INSTANTIATE_TEST_SUITE_P(
    Plays, Throttle_Table,
    testing::Values(Throttle_Case{"Same_Frame", {{0, false}, {0, false}}, 1},
                    Throttle_Case{"Within_The_Window", {{0, false}, {0.02f, false}}, 1},
                    Throttle_Case{"Apart", {{0, false}, {0.04f, false}}, 2},
                    // The forced play must not move the window: the third play is 0.04 s after the first.
                    Throttle_Case{"Forced_Inside_The_Window", {{0, false}, {0.02f, true}, {0.02f, false}}, 3},
                    Throttle_Case{"Forced_In_One_Frame", {{0, true}, {0, true}, {0, true}}, 3}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Audio_Control_Test, Throttle_Records_Only_Unforced_Passes) {
  T.World.Step_Frame(Frame);
  // The time of the first pass, kept to be compared exactly: the check must store the world's time
  // as it is, and the refusal one frame later must not overwrite it.
  const double first = T.World.Time();
  EXPECT_TRUE(Control->Check_SFX_Play_Time("Pop"));
  T.World.Step_Frame(Frame);
  EXPECT_FALSE(Control->Check_SFX_Play_Time("Pop"));
  EXPECT_EQ(Control->SFX_Play_Time.at("Pop"), first) << "a refusal leaves the time alone";
  Control->Play("Coin_Earn", false, true);
  EXPECT_EQ(Control->SFX_Play_Time.count("Coin_Earn"), 0u) << "a forced play is not recorded";
}

// Both plays are forced, so the throttle cannot be what keeps the count at one; the second play
// replaces the first because overlap is false.
TEST_F(Audio_Control_Test, Restart_Cuts_The_Previous_Play) {
  Control->Play("Pop", false, true);
  Control->Play("Pop", false, true);
  EXPECT_EQ(Pop->Playing_Voice_Count(), 1);
  EXPECT_FALSE(Coin->Is_Playing());
}

TEST_F(Audio_Control_Test, Unknown_Empty_Or_Late_Names_Play_Nothing) {
  for (const char* name : {"No_Such_Sound", "", "Fail"}) Control->Play(name, false, false);
  Fail->Object().Set_Active(true);
  T.World.Step_Frame(Frame);
  Control->Play("Fail", false, false);
  EXPECT_FALSE(Pop->Is_Playing());
  EXPECT_FALSE(Coin->Is_Playing());
  EXPECT_FALSE(Fail->Is_Playing()) << "a source inactive at creation is never collected";
  EXPECT_EQ(Control->SFX_Play_Time.count("No_Such_Sound"), 1u) << "the throttle ran before the search";
}

TEST_F(Audio_Control_Test, Random_Pitch_Stays_On_The_Source) {
  // The extra float selects the overload with a pitch range: 0.2 allows a pitch from 1 - 0.2 to 1
  // + 0.2.
  Control->Play("Pop", 0.2f, false, false);
  const float pitch = Pop->Pitch;
  EXPECT_GE(pitch, 0.8f);
  EXPECT_LE(pitch, 1.2f);
  EXPECT_NE(pitch, 1.0f);
  // Moves past the throttle, so the unforced play below really starts. That overload takes no
  // range and must leave the earlier pitch untouched.
  T.World.Step_Frame(0.1f);
  Control->Play("Pop", false, false);
  EXPECT_EQ(Pop->Pitch, pitch);
  EXPECT_TRUE(Pop->Is_Playing());
}

TEST_F(Audio_Control_Test, Play_3D_Plays_The_Named_Clip_On_The_Given_Source) {
  // This source stands outside the control's tree and has no clip yet, so the clip it ends up with
  // can only come from the play.
  Audio_Source& placed = T.Add<Audio_Source>(T.Object("Tree"));
  Control->Play_3D(&placed, "Coin_Earn", 0.1f, true, false);
  EXPECT_EQ(placed.Get_Clip(), "Coin_Earn");
  EXPECT_EQ(placed.Playing_Voice_Count(), 1);
  EXPECT_GE(placed.Pitch, 0.9f);
  EXPECT_LE(placed.Pitch, 1.1f);
  EXPECT_FALSE(Coin->Is_Playing()) << "the named source only lends its clip";
  EXPECT_EQ(Coin->Pitch, 1.0f);

  Control->Play_3D(&placed, "Coin_Earn", false, false);
  EXPECT_EQ(placed.Playing_Voice_Count(), 1) << "throttled";
  // The target is checked before the throttle. In the other order a play that makes no sound would
  // record a time and could block a real "Pop" shortly after.
  Control->Play_3D(nullptr, "Pop", false, false);
  EXPECT_EQ(Control->SFX_Play_Time.count("Pop"), 0u) << "no target, no play";
}

// Forcing a play skips the throttle but not the player's switch. It also lets the second play
// start in the same frame as the first attempt.
TEST_F(Audio_Control_Test, Sound_Switched_Off_Plays_Nothing) {
  User_Settings::Set_Sound_On(T.World, false);
  Control->Play("Pop", false, true);
  EXPECT_FALSE(Pop->Is_Playing());
  User_Settings::Set_Sound_On(T.World, true);
  Control->Play("Pop", false, true);
  EXPECT_TRUE(Pop->Is_Playing());
}

// --- Loops and clicks ----------------------------------------------------------------

// An audio control as authored: the looping "Ambience" and "Music", and effects.
class Audio_Control_Loops_Test : public testing::Test {
 protected:
  // Leaves the root inactive, unlike the fixture above, so that each test decides when the control
  // is created and what the switches say by then.
  Audio_Control_Loops_Test() {
    T.World.Set_Service(std::make_unique<Engine::Audio_Mixer>());
    Engine::Scene_Object& root = T.Object("Audio");
    root.Set_Active(false);
    Control = &T.Add<Audio_Control>(root);
    Ambience = Sound(root, "Ambience", true);
    Music = Sound(root, "Music", true);
    Pop = Sound(root, "Pop", false);
    Click = Sound(root, "Button_Click", false);
  }

  Audio_Source* Sound(Engine::Scene_Object& parent, const std::string& name, bool loop) {
    Audio_Source& source = T.Add<Audio_Source>(T.Object(name, &parent));
    source.Set_Clip(name);
    source.Loop = loop;
    return &source;
  }

  // Creates the control and runs its first frame, with the switches as given.
  void Start(bool sound, bool music) {
    // The switches are set before the activation because the loops must already obey them in the
    // control's first frame.
    User_Settings::Set_Sound_On(T.World, sound);
    User_Settings::Set_Music_On(T.World, music);
    Control->Object().Set_Active(true);
    T.World.Step_Frame(Frame);
  }

  Services_Test::Test_World T;
  Audio_Control* Control = nullptr;
  Audio_Source* Ambience = nullptr;
  Audio_Source* Music = nullptr;
  Audio_Source* Pop = nullptr;
  Audio_Source* Click = nullptr;
};

TEST_F(Audio_Control_Loops_Test, Every_Sound_Is_Rendered_Before_The_First_Frame) {
  // No frame is stepped after this, so the clips have to be prepared during the activation itself.
  Control->Object().Set_Active(true);
  EXPECT_TRUE(Engine::Audio_Clip_Library::Of(T.World).Prepared());
}

struct Loop_Case {
  const char* Name;
  bool Sound;
  bool Music;
};

class Loops_From_The_First_Frame : public Audio_Control_Loops_Test, public testing::WithParamInterface<Loop_Case> {};

TEST_P(Loops_From_The_First_Frame, Follow_The_Switches) {
  Start(GetParam().Sound, GetParam().Music);
  EXPECT_EQ(Ambience->Is_Playing(), GetParam().Sound);
  EXPECT_EQ(Music->Is_Playing(), GetParam().Music);
  // Thirty seconds give a clip time to run out if it did not loop, and would also reveal a
  // switched-off loop that starts late.
  T.Run(30);
  EXPECT_EQ(Ambience->Is_Playing(), GetParam().Sound) << "loops keep playing";
  EXPECT_EQ(Music->Is_Playing(), GetParam().Music) << "loops keep playing";
}

INSTANTIATE_TEST_SUITE_P(Switches, Loops_From_The_First_Frame,
                         testing::Values(Loop_Case{"Both_On", true, true}, Loop_Case{"Sound_Only", true, false},
                                         Loop_Case{"Music_Only", false, true}, Loop_Case{"Both_Off", false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Audio_Control_Loops_Test, Switches_Take_Effect_At_Once_Through_The_Settings_Panel) {
  Start(true, true);
  Kelvar::Audio_Control = Control;
  Settings_Panel& panel = Settings_Panel::Show(T.World);
  // Leaves an effect sounding so that the switch has something to cut. No frame is stepped from
  // here to the end, so every change below must happen inside the click itself.
  Control->Play("Pop", true, true);

  panel.Sound_Button->Click();
  EXPECT_FALSE(Ambience->Is_Playing());
  EXPECT_FALSE(Pop->Is_Playing()) << "a ringing effect is cut off";
  EXPECT_TRUE(Music->Is_Playing()) << "music has a switch of its own";

  panel.Music_Button->Click();
  EXPECT_FALSE(Music->Is_Playing());
  // The same buttons toggle back on, and the loops have to restart without a new frame or a new
  // control.
  panel.Sound_Button->Click();
  panel.Music_Button->Click();
  EXPECT_TRUE(Ambience->Is_Playing());
  EXPECT_TRUE(Music->Is_Playing());
  // The pointer is global while the control dies with this test's world, so leaving it set would
  // hand a dangling pointer to later tests.
  Kelvar::Audio_Control = nullptr;
}

// On_Pointer_Click stands for the player's click and Click for a call from code; only the first
// may sound. Click is stopped between the steps so that each check sees new voices only.
TEST_F(Audio_Control_Loops_Test, Every_Button_The_Player_Clicks_Plays_The_Click_Once) {
  Start(true, true);
  auto& first = T.Object("First_Button").Add_Component<Engine::Button>();
  auto& second = T.Object("Second_Button").Add_Component<Engine::Button>();
  first.On_Pointer_Click({});
  second.On_Pointer_Click({});
  EXPECT_EQ(Click->Playing_Voice_Count(), 1) << "two clicks in one frame sound once";
  Click->Stop();

  T.Run(0.05);  // past the throttle
  first.Click();
  EXPECT_FALSE(Click->Is_Playing()) << "a click from code is not the player's";
  first.Interactable = false;
  first.On_Pointer_Click({});
  EXPECT_FALSE(Click->Is_Playing()) << "a button that cannot be clicked is silent";
  // Comes in the same frame as the two silent clicks. It can sound only if neither of them
  // recorded a time in the throttle.
  second.On_Pointer_Click({});
  EXPECT_TRUE(Click->Is_Playing());

  Click->Stop();
  T.Run(0.05);
  // This button reacts to the press, so no pointer click is sent to it.
  T.Object("Tap_To_Start").Add_Component<Tap_Button>().On_Pointer_Down({});
  EXPECT_TRUE(Click->Is_Playing()) << "a button that answers the press clicks too";

  Click->Stop();
  // The click source is a child of the destroyed object, so neither Click nor Control may be used
  // after this. That is why the listener list is checked instead of the source.
  T.World.Destroy(Control->Object());
  T.World.Step_Frame(Frame);
  second.On_Pointer_Click({});
  EXPECT_TRUE(Engine::Button_Clicks::Of(T.World).Listeners.empty()) << "a destroyed control stops listening";
}

// --- Haptics ------------------------------------------------------------------------

class Audio_Control_Haptics_Test : public Audio_Control_Test {
 protected:
  // Initialised after the base fixture's constructor, so the service goes in when the control is
  // already active.
  Recording_Haptics& Haptic = T.Install<Haptics>(std::make_unique<Recording_Haptics>(T.World));
};

TEST_F(Audio_Control_Haptics_Test, Light_And_Success_Pulse_Failure_And_Heavy_Do_Not) {
  Control->Play_Haptic_Light();
  Control->Play_Haptic_Success();
  Control->Play_Haptic_Failure();
  Control->Play_Haptic_Heavy();
  // Asserted because the two lines below index the list. The count also shows that the failure and
  // heavy calls added nothing.
  ASSERT_EQ(Haptic.Pulses().size(), 2u);
  EXPECT_EQ(Haptic.Pulses()[0].Kind, Recording_Haptics::e_Pulse::Light_Impact);
  EXPECT_EQ(Haptic.Pulses()[1].Kind, Recording_Haptics::e_Pulse::Success);
  for (const auto& pulse : Haptic.Pulses()) {
    EXPECT_FALSE(pulse.Options.Fallback_Vibration);
    EXPECT_TRUE(pulse.Options.Rumble_Game_Controllers);
    EXPECT_EQ(pulse.Options.Host.Get(), Control);
    EXPECT_EQ(pulse.Options.Controller_Id, -1);
  }
}

TEST_F(Audio_Control_Haptics_Test, Continuous_Pulses_Every_Interval_Until_Stopped) {
  Control->Play_Haptic_Continuous();
  T.Run(1.0);
  // A reference to the live list, so pulses.size() keeps up with later pulses while at_stop holds
  // a copy of the count.
  const auto& pulses = Haptic.Pulses();
  // Seven pulses are one at the start and six gaps, so within the second a gap may average about
  // 1/6 s at most.
  ASSERT_GE(pulses.size(), 7u);
  for (size_t i = 1; i < pulses.size(); ++i) {
    const double gap = pulses[i].Time - pulses[i - 1].Time;
    // A routine can pulse only on a frame, so a gap is never shorter than the interval but may run
    // over by less than one frame. The 1e-6 absorbs rounding in the summed times.
    EXPECT_GE(gap, Audio_Control::Haptic_Continuous_Interval_Seconds - 1e-6);
    EXPECT_LT(gap, Audio_Control::Haptic_Continuous_Interval_Seconds + Frame + 1e-6);
  }
  Control->Stop_Haptic_Continuous();
  const size_t at_stop = pulses.size();
  T.Run(1.0);
  EXPECT_EQ(pulses.size(), at_stop);
}

// A second start adds a routine beside the first instead of replacing it, so a single stop has to
// end both.
TEST_F(Audio_Control_Haptics_Test, Stop_Ends_Every_Continuous_Routine) {
  Control->Play_Haptic_Continuous();
  Control->Play_Haptic_Continuous();
  EXPECT_EQ(Haptic.Pulses().size(), 2u) << "each routine pulses at once";
  Control->Stop_Haptic_Continuous();
  T.Run(0.5);
  EXPECT_EQ(Haptic.Pulses().size(), 2u);
}

TEST_F(Audio_Control_Haptics_Test, Haptics_Switched_Off_Pulse_Nothing) {
  User_Settings::Set_Haptics_On(T.World, false);
  Control->Play_Haptic_Light();
  Control->Play_Haptic_Success();
  EXPECT_TRUE(Haptic.Pulses().empty());
}

// --- The authored template ----------------------------------------------------------

TEST(Audio_Control_Template, Holds_A_Source_For_Every_Sound_Recipe) {
  Services_Test::Test_World t;
  Engine::Scene_Object* control = t.World.Instantiate("Audio_Control", nullptr);
  ASSERT_NE(control, nullptr) << t.World.Log().Lines().back().Text;
  std::set<std::string> sounds;
  // A recipe's sound name is its file name without the extension: "Pop.json" gives "Pop".
  for (const auto& entry : std::filesystem::directory_iterator(KELVAR_SOURCE_DIR "/content/sounds"))
    if (entry.path().extension() == ".json") sounds.insert(entry.path().stem().string());
  std::set<std::string> sources;
  // The list holds only sources active at creation, so a source authored inactive in the template
  // would be missing here and fail the final comparison.
  for (const auto& ref : control->Get_Component<Audio_Control>()->Audio_Sources) {
    EXPECT_EQ(ref->Name(), ref->Get_Clip()) << "a sound's object is named after its clip";
    const bool loop = ref->Name() == Audio_Control::Ambience_Sound || ref->Name() == Audio_Control::Music_Sound;
    EXPECT_EQ(ref->Loop, loop) << ref->Name() << ": only the ambience and the music loop";
    sources.insert(ref->Get_Clip());
  }
  // Comparing whole sets catches both a recipe without a source and a source whose clip has no
  // recipe.
  EXPECT_EQ(sources, sounds);
}

}  // namespace
