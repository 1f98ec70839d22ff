// The audio source: its own voice and one-shots, life with its object, unknown clips,
// and positional sound from the listener.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_classes.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/render/camera.h"

namespace {

using Engine::Audio_Listener;
using Engine::Audio_Source;

// Builds a real runtime on the repository's content, so clip names resolve to shipped sounds. A
// test installs a mixer if it wants one, places sources and listeners, then pulls sound from the
// mixer itself to hear the result.
class Audio_Source_Test : public testing::Test {
 protected:
  Audio_Source_Test() { Engine::Register_Audio_Classes(World.Classes()); }

  // A separate step, so that a test can also run without a mixer. Mix_Loudness uses the service
  // unchecked and needs this called first.
  Engine::Audio_Mixer& Install_Mixer() {
    World.Set_Service(std::make_unique<Engine::Audio_Mixer>());
    return *World.Service<Engine::Audio_Mixer>();
  }
  Audio_Source& Source(const std::string& clip, Engine::Vector3 position = {}) {
    Engine::Scene_Object& object = World.Create_Object("Source", nullptr, &Scene);
    object.Transform().Set_Position(position);
    Audio_Source& source = object.Add_Component<Audio_Source>();
    source.Set_Clip(clip);
    return source;
  }
  Audio_Listener& Listener(Engine::Vector3 position, int priority = 0) {
    Engine::Scene_Object& object = World.Create_Object("Ears", nullptr, &Scene);
    object.Transform().Set_Position(position);
    Audio_Listener& listener = object.Add_Component<Audio_Listener>();
    listener.Priority = priority;
    return listener;
  }

  // Loudness of each channel over the next 0.1 s of the mix.
  struct Loudness {
    float Left = 0;
    float Right = 0;
  };
  // Sums absolute values, since a wave's positive and negative halves would otherwise cancel. The
  // sums suit comparing channels, not measuring a level. Each call moves the voices on by 4800
  // frames, so a second call hears the next stretch of the clip.
  Loudness Mix_Loudness() {
    std::vector<float> stereo(2 * 4800, 0.0f);
    World.Service<Engine::Audio_Mixer>()->Mix(stereo.data(), 4800);
    Loudness loud;
    for (size_t i = 0; i < stereo.size(); i += 2) {
      loud.Left += std::fabs(stereo[i]);
      loud.Right += std::fabs(stereo[i + 1]);
    }
    return loud;
  }

  // Must stay above Scene: members are initialised in the order declared, and Scene is created
  // from World.
  Engine::Runtime World{KELVAR_SOURCE_DIR "/content"};
  Engine::Scene& Scene = World.Create_Scene("Test");
};

TEST_F(Audio_Source_Test, Without_A_Mixer_Keeps_Its_Settings_And_Makes_No_Voices) {
  Audio_Source& source = Source("Pop");
  source.Pitch = 1.5f;
  source.Play();
  source.Play_One_Shot("Pop");
  EXPECT_FALSE(source.Is_Playing());
  EXPECT_EQ(source.Get_Clip(), "Pop");
  EXPECT_EQ(source.Pitch, 1.5f);
}

TEST_F(Audio_Source_Test, Play_Restarts_Its_Own_Voice_One_Shots_Overlap_Stop_Silences_All) {
  Install_Mixer();
  Audio_Source& source = Source("Pop");
  source.Play();
  source.Play_One_Shot("Coin_Earn");
  source.Play_One_Shot("Pop");
  // One voice of its own plus two one-shots. The one-shot of the same clip counts separately, so
  // playing "Pop" again below may replace only the source's own voice.
  EXPECT_EQ(source.Playing_Voice_Count(), 3);
  source.Play();
  EXPECT_EQ(source.Playing_Voice_Count(), 3) << "the own voice was cut, not doubled";
  source.Stop();
  EXPECT_FALSE(source.Is_Playing());
}

TEST_F(Audio_Source_Test, Finished_One_Shots_Stop_Counting) {
  Install_Mixer();
  Audio_Source& source = Source("Pop");
  source.Play_One_Shot("Pop");
  // Eleven seconds in one block, two floats a frame. The check holds only while the "Pop" sound is
  // shorter than that.
  std::vector<float> stereo(2 * Engine::Audio_Sample_Rate * 11, 0.0f);
  World.Service<Engine::Audio_Mixer>()->Mix(stereo.data(), Engine::Audio_Sample_Rate * 11);
  EXPECT_FALSE(source.Is_Playing());
}

TEST_F(Audio_Source_Test, Unknown_Clip_Plays_Nothing_And_Is_Logged_Once) {
  Install_Mixer();
  Audio_Source& source = Source("No_Such_Sound");
  source.Play();
  source.Play();
  source.Play_One_Shot("No_Such_Sound");
  // Refused for its form, with a message of its own; it does not contain the missing name, so it
  // cannot disturb the count below.
  source.Play_One_Shot("../sounds/Pop");
  EXPECT_FALSE(source.Is_Playing());
  int lines = 0;
  // Each comparison adds 0 or 1. Three attempts at the missing clip, through both ways of playing,
  // must leave a single line.
  for (const auto& line : World.Log().Lines()) lines += line.Text.find("No_Such_Sound") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(World.Log().Contains("not a plain sound name"));
}

TEST_F(Audio_Source_Test, Plays_Only_While_Live_And_On_Awake_When_Activated) {
  Install_Mixer();
  Audio_Source& source = Source("Pop");
  // Set after the component was added to its object, so it is the later activation that has to act
  // on it.
  source.Play_On_Awake = true;
  source.Loop = true;
  source.Object().Set_Active(false);
  source.Play();
  EXPECT_FALSE(source.Is_Playing()) << "an inactive source is silent";
  // No Play call follows: activation itself has to start the voice.
  source.Object().Set_Active(true);
  EXPECT_TRUE(source.Is_Playing());
  source.Object().Set_Active(false);
  EXPECT_FALSE(source.Is_Playing()) << "deactivation stops its voices";
}

TEST_F(Audio_Source_Test, Positional_Sound_Is_Heard_From_The_Listeners_Side_And_Follows) {
  Install_Mixer();
  Listener({0, 0, 0});
  Audio_Source& source = Source("Water_Sprinkle", {5, 0, 0});
  source.Spatial_Blend = 1;
  source.Min_Distance = 1;
  source.Max_Distance = 10;
  // Keeps the voice sounding through both listens, however short the clip is.
  source.Loop = true;
  source.Play();
  // No frame has been stepped since Play, so the voice must be panned from the moment it starts.
  // The factor 1.5 asks for a clear lean to one side, not an exact pan.
  Loudness right_side = Mix_Loudness();
  EXPECT_GT(right_side.Right, 1.5f * right_side.Left);

  source.Transform().Set_Position({-5, 0, 0});
  // Moving the transform does not reach the mixer by itself; the source passes its new place on
  // during the frame.
  World.Step_Frame(1.0f / 60);
  Loudness left_side = Mix_Loudness();
  EXPECT_GT(left_side.Left, 1.5f * left_side.Right) << "the voice follows the source once a frame";
}

TEST_F(Audio_Source_Test, Without_A_Listener_Positional_Sound_Plays_Flat) {
  Install_Mixer();
  Audio_Source& source = Source("Water_Sprinkle", {5, 0, 0});
  source.Spatial_Blend = 1;
  source.Play();
  Loudness flat = Mix_Loudness();
  // Guards the next check, which two silent channels would also pass.
  EXPECT_GT(flat.Left, 0);
  EXPECT_FLOAT_EQ(flat.Left, flat.Right);
}

TEST_F(Audio_Source_Test, Without_A_Listener_The_Rendering_Camera_Hears) {
  Install_Mixer();
  Engine::Scene_Object& eye = World.Create_Object("Camera", nullptr, &Scene);
  eye.Add_Component<Engine::Camera>();
  // With the camera at x = 10 and the source at x = 5, the sound comes from the left. Heard from
  // the origin it would come from the right, so a wrong ear position fails the check.
  eye.Transform().Set_Position({10, 0, 0});
  EXPECT_EQ(Audio_Listener::Ears(World), &eye.Transform());
  Audio_Source& source = Source("Water_Sprinkle", {5, 0, 0});
  source.Spatial_Blend = 1;
  source.Play();
  Loudness heard = Mix_Loudness();
  EXPECT_GT(heard.Left, 1.5f * heard.Right) << "the source is on the camera's left";

  Audio_Listener& ears = Listener({0, 0, 0});
  EXPECT_EQ(Audio_Listener::Ears(World), &ears.Transform()) << "a listener wins over the camera";
}

TEST_F(Audio_Source_Test, The_Listener_Of_Highest_Priority_Hears) {
  // The highest priority is neither the first nor the last created, so choosing by order of
  // creation would fail.
  Listener({0, 0, 0}, 0);
  Audio_Listener& high = Listener({3, 0, 0}, 2);
  Listener({6, 0, 0}, 1);
  EXPECT_EQ(Audio_Listener::Current(World), &high);
  // An inactive listener drops out of the choice, and the next highest, 1, takes over rather than
  // the first created, 0.
  high.Object().Set_Active(false);
  EXPECT_EQ(Audio_Listener::Current(World)->Priority, 1);
}

}  // namespace
