/*
 * Drives the mixer by hand: a test starts voices, pulls blocks of interleaved stereo frames and
 * compares them with samples worked out beforehand. Nothing advances a voice but the frames
 * pulled, so the number mixed so far decides where it stands in its clip or in a fade, and the
 * order of Play, Stop and mix calls matters. Each test gets a fresh mixer from the fixture. One
 * test mixes on a second thread while the main thread starts and stops voices. The closing table
 * checks the distance and pan arithmetic, which needs no mixer.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Engine::Audio_Mixer;
using Engine::No_Voice;
using Engine::Voice_Id;

// The samples are moved in, and the shared pointer to a const clip lets one clip feed several
// voices at once, as the overlap and pool tests do.
std::shared_ptr<const Engine::Audio_Clip> Make_Clip(std::vector<float> samples) {
  return std::make_shared<const Engine::Audio_Clip>(Engine::Audio_Clip{"Test", std::move(samples)});
}

// A clip whose sample i is i / 1000: every position it is read at shows in the output.
std::shared_ptr<const Engine::Audio_Clip> Ramp_Clip(int length) {
  std::vector<float> samples;
  for (int index = 0; index < length; ++index) samples.push_back(static_cast<float>(index) / 1000);
  return Make_Clip(std::move(samples));
}

class Audio_Mixer_Fixture : public testing::Test {
 protected:
  // Mixes `frames` frames; returns the left channel, checking the right matches when centred.
  std::vector<float> Mix_Left(int frames, bool centred = true) {
    // Two floats per frame, left then right: frame 3 sits at indices 6 and 7. The -9 filling is a
    // value no test expects, so a frame that Mix leaves unwritten fails a check instead of passing
    // for silence.
    std::vector<float> stereo(2 * static_cast<std::size_t>(frames), -9.0f);
    Mixer.Mix(stereo.data(), frames);
    std::vector<float> left;
    for (int frame = 0; frame < frames; ++frame) {
      left.push_back(stereo[2 * frame]);
      if (centred) {
        EXPECT_EQ(stereo[2 * frame], stereo[2 * frame + 1]) << "frame " << frame;
      }
    }
    // Moved only after the loop has read it. Keeps both channels of the latest block for a test
    // that looks at the right one.
    Last_Stereo = std::move(stereo);
    return left;
  }

  Audio_Mixer Mixer;
  std::vector<float> Last_Stereo;
};

TEST_F(Audio_Mixer_Fixture, Plays_A_Clip_As_Authored_Then_Retires_It) {
  const Voice_Id voice = Mixer.Play(Ramp_Clip(10), 1, 1, false);
  ASSERT_NE(voice, No_Voice);
  EXPECT_TRUE(Mixer.Is_Playing(voice));

  // Ten samples at pitch 1 fill frames 0 to 9, so the clip ends inside this block: the mixer has
  // to fill the remaining two frames with silence and retire the voice without a further call.
  const auto left = Mix_Left(12);
  for (int frame = 0; frame < 10; ++frame) EXPECT_FLOAT_EQ(left[frame], frame / 1000.0f);
  EXPECT_EQ(left[10], 0.0f) << "silence after the clip";
  EXPECT_FALSE(Mixer.Is_Playing(voice));
  EXPECT_EQ(Mix_Left(4), std::vector<float>(4, 0.0f)) << "a retired voice stays silent";
}

TEST_F(Audio_Mixer_Fixture, Pitch_Two_Plays_In_Half_The_Frames) {
  const Voice_Id voice = Mixer.Play(Ramp_Clip(100), 2, 1, false);
  // At pitch 2, frame n reads sample 2n. After 49 frames the position is 98, still inside the 100
  // samples; the fiftieth frame reads sample 98 and moves to 100, the end, which retires the
  // voice.
  const auto left = Mix_Left(49);
  EXPECT_FLOAT_EQ(left[10], 20 / 1000.0f) << "every second sample";
  EXPECT_TRUE(Mixer.Is_Playing(voice));
  Mix_Left(1);
  EXPECT_FALSE(Mixer.Is_Playing(voice));
}

TEST_F(Audio_Mixer_Fixture, Half_Pitch_Interpolates_Between_Samples) {
  Mixer.Play(Make_Clip({0.0f, 0.4f, 0.2f}), 0.5f, 1, false);
  const auto left = Mix_Left(6);
  // The positions read are 0, 0.5, 1, 1.5, 2 and 2.5. Frame 3 lies midway between 0.4 and 0.2,
  // giving 0.3; frame 5 lies midway between the last sample, 0.2, and silence, giving 0.1.
  const std::vector<float> expected{0.0f, 0.2f, 0.4f, 0.3f, 0.2f, 0.1f};  // the last glides to silence
  for (std::size_t frame = 0; frame < expected.size(); ++frame) EXPECT_FLOAT_EQ(left[frame], expected[frame]);
}

TEST_F(Audio_Mixer_Fixture, Overlapping_Voices_Sum_And_Loud_Sums_Bend_Below_One) {
  const auto clip = Make_Clip(std::vector<float>(8, 0.3f));
  Mixer.Play(clip, 1, 1, false);
  Mixer.Play(clip, 1, 1, false);
  // Two voices of 0.3 must add up exactly: at this level the limiting may not yet colour the sum.
  EXPECT_FLOAT_EQ(Mix_Left(1)[0], 0.6f);

  for (int voice = 0; voice < 4; ++voice) Mixer.Play(clip, 1, 1, false);
  const float loud = Mix_Left(1)[0];  // six voices: 1.8 before clipping
  EXPECT_GT(loud, 0.9f);
  EXPECT_LT(loud, 1.0f);
}

TEST_F(Audio_Mixer_Fixture, Loop_Wraps_Until_Stopped) {
  const Voice_Id voice = Mixer.Play(Make_Clip({0.1f, 0.2f, 0.3f}), 1, 1, true);
  // The clip is three samples long, so only a fade length divisible by three ends on a whole
  // number of laps. With another length the next block would begin at a different sample than
  // `expected` does.
  static_assert(Audio_Mixer::Fade_Frames % 3 == 0);
  Mix_Left(Audio_Mixer::Fade_Frames);  // past the fade-in, at the clip's start again
  const auto left = Mix_Left(7);
  const std::vector<float> expected{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (std::size_t frame = 0; frame < expected.size(); ++frame) EXPECT_FLOAT_EQ(left[frame], expected[frame]);
  EXPECT_TRUE(Mixer.Is_Playing(voice));

  // Is_Playing turns false at once, though the voice still sounds while it fades; the fade has to
  // be mixed away before silence can be checked.
  Mixer.Stop(voice);
  EXPECT_FALSE(Mixer.Is_Playing(voice));
  Mix_Left(Audio_Mixer::Fade_Frames);
  EXPECT_EQ(Mix_Left(3), std::vector<float>(3, 0.0f)) << "silent once faded";
}

// Every step from one frame to the next within `samples` is at most a fade's step from 0 to `level`.
void Expect_Smooth(const std::vector<float>& samples, float level) {
  // Starts at 1 because each frame is compared with the one before. The 1e-6 allows for float
  // rounding. A failed ASSERT leaves only this helper, so the calling test carries on.
  for (std::size_t frame = 1; frame < samples.size(); ++frame) {
    ASSERT_LE(std::abs(samples[frame] - samples[frame - 1]), level / Audio_Mixer::Fade_Frames + 1e-6f) << frame;
  }
}

TEST_F(Audio_Mixer_Fixture, A_Loop_Fades_In_And_A_Stopped_Voice_Fades_Out_Instead_Of_Clicking) {
  // A constant clip makes every change in the output the fade's own doing, and hides the loop's
  // wrap.
  const Voice_Id voice = Mixer.Play(Make_Clip(std::vector<float>(1000, 0.5f)), 1, 1, true);
  const auto rise = Mix_Left(Audio_Mixer::Fade_Frames + 10);
  EXPECT_LT(rise.front(), 0.01f) << "a loop starts from silence";
  EXPECT_FLOAT_EQ(rise.back(), 0.5f);
  Expect_Smooth(rise, 0.5f);

  Mixer.Stop(voice);
  const auto fade = Mix_Left(Audio_Mixer::Fade_Frames + 10);
  EXPECT_NEAR(fade.front(), 0.5f, 0.01f) << "the fade starts where the sound was";
  Expect_Smooth(fade, 0.5f);
  EXPECT_EQ(fade[Audio_Mixer::Fade_Frames], 0.0f);

  // Stopped while still rising, it falls from the level it reached.
  const Voice_Id short_lived = Mixer.Play(Make_Clip(std::vector<float>(1000, 0.5f)), 1, 1, true);
  // The two blocks are joined before the check so that the step across the moment of stopping is
  // measured too, not only the steps inside each block.
  auto both = Mix_Left(Audio_Mixer::Fade_Frames / 2);
  Mixer.Stop(short_lived);
  const auto rest = Mix_Left(Audio_Mixer::Fade_Frames);
  both.insert(both.end(), rest.begin(), rest.end());
  Expect_Smooth(both, 0.5f);
  EXPECT_EQ(both.back(), 0.0f);

  // A one-shot plays from its first sample, as authored.
  Mixer.Play(Make_Clip({0.25f}), 1, 1, false);
  EXPECT_FLOAT_EQ(Mix_Left(1)[0], 0.25f);
}

TEST_F(Audio_Mixer_Fixture, Muting_Fades_Out_Holds_Every_Voice_Where_It_Is_And_Unmuting_Carries_On) {
  constexpr int Fade = Audio_Mixer::Fade_Frames;
  // The last frame checked below reads sample 2 * Fade + 19, so the clip needs at least 2 * Fade +
  // 20 samples: a thousand suffice for a fade of up to 490 frames.
  const Voice_Id voice = Mixer.Play(Ramp_Clip(1000), 1, 1, false);
  Mix_Left(10);
  Mixer.Set_Muted(true);
  // Sample 10 onwards, a step quieter each frame, then silence.
  const auto fade = Mix_Left(Fade + 10);
  for (int frame = 0; frame < Fade + 10; ++frame) {
    // Frame 0 still has the full level and frame Fade is the first silent one; the max holds the
    // level at zero for the ten frames after it.
    const float level = static_cast<float>(std::max(Fade - frame, 0)) / Fade;
    EXPECT_FLOAT_EQ(fade[frame], (10 + frame) / 1000.0f * level) << "frame " << frame;
  }
  // Longer than the rest of the clip: a voice that waits does not run out meanwhile.
  EXPECT_EQ(Mix_Left(2000), std::vector<float>(2000, 0.0f));
  EXPECT_TRUE(Mixer.Is_Playing(voice));

  // From the sample the fade reached, rising from silence to the full level.
  Mixer.Set_Muted(false);
  // The clip moves on during the ten frames before muting and during the fade, but not during the
  // silent frames that follow.
  const int held = 10 + Fade;
  const auto back = Mix_Left(Fade + 10);
  for (int frame = 0; frame < Fade + 10; ++frame) {
    const float level = static_cast<float>(std::min(frame, Fade)) / Fade;
    EXPECT_FLOAT_EQ(back[frame], (held + frame) / 1000.0f * level) << "frame " << frame;
  }
}

TEST_F(Audio_Mixer_Fixture, Volume_Gain_And_Pan_Scale_The_Channels) {
  // Expected channels for a sample of 0.5. Volume and gain multiply, and pan only lowers the side
  // it turns away from: at pan -0.5 the left stays 0.5 and the right becomes 0.5 * 0.5 = 0.25.
  struct Case {
    float Volume, Gain, Pan;
    float Left, Right;
  };
  const Case cases[] = {
      {0.5f, 1, 0, 0.25f, 0.25f},  // volume
      {1, 0.5f, 0, 0.25f, 0.25f},  // positional gain
      {0.5f, 0.5f, 0, 0.125f, 0.125f},
      {1, 1, 1, 0, 0.5f},          // hard right
      {1, 1, -0.5f, 0.5f, 0.25f},  // half left: the right fades by half
      {1, 1, 7, 0, 0.5f},          // out of range clamps
  };
  for (const Case& c : cases) {
    // A one-sample clip is used up by the single frame mixed below, so no voice is left to add to
    // the next case.
    const Voice_Id voice = Mixer.Play(Make_Clip({0.5f}), 1, c.Volume, false);
    Mixer.Set_Voice_Gain(voice, c.Gain);
    Mixer.Set_Voice_Pan(voice, c.Pan);
    Mix_Left(1, false);
    EXPECT_FLOAT_EQ(Last_Stereo[0], c.Left) << c.Volume << " " << c.Gain << " " << c.Pan;
    EXPECT_FLOAT_EQ(Last_Stereo[1], c.Right) << c.Volume << " " << c.Gain << " " << c.Pan;
  }
}

TEST_F(Audio_Mixer_Fixture, Full_Pool_Takes_Over_The_Oldest_Voice) {
  const auto clip = Make_Clip(std::vector<float>(100, 0.001f));
  std::vector<Voice_Id> voices;
  // Nothing is mixed in this test, so no voice can run out: the pool stays full and the order of
  // the Play calls alone decides which is oldest.
  for (int index = 0; index < Audio_Mixer::Voice_Capacity; ++index) voices.push_back(Mixer.Play(clip, 1, 1, false));
  for (Voice_Id voice : voices) ASSERT_TRUE(Mixer.Is_Playing(voice));

  const Voice_Id newest = Mixer.Play(clip, 1, 1, false);
  EXPECT_TRUE(Mixer.Is_Playing(newest));
  EXPECT_FALSE(Mixer.Is_Playing(voices[0])) << "the oldest gave way";
  EXPECT_TRUE(Mixer.Is_Playing(voices[1]));
  EXPECT_NE(newest, voices[0]) << "ids are never reused";

  // voices[1] is now the oldest and would be the next to go. No frame is mixed before the next
  // Play, so a stopped voice's slot must be available without waiting for its fade.
  Mixer.Stop(voices[5]);
  const Voice_Id into_free_slot = Mixer.Play(clip, 1, 1, false);
  EXPECT_TRUE(Mixer.Is_Playing(voices[1])) << "a free slot is used before stealing";
  EXPECT_TRUE(Mixer.Is_Playing(into_free_slot));
}

TEST_F(Audio_Mixer_Fixture, Refuses_What_Cannot_Play_And_Ignores_Unknown_Voices) {
  const auto clip = Make_Clip({0.5f});
  EXPECT_EQ(Mixer.Play(nullptr, 1, 1, false), No_Voice);
  EXPECT_EQ(Mixer.Play(Make_Clip({}), 1, 1, false), No_Voice);
  EXPECT_EQ(Mixer.Play(clip, 0, 1, false), No_Voice);
  EXPECT_EQ(Mixer.Play(clip, -1, 1, false), No_Voice);
  EXPECT_EQ(Mixer.Play(clip, std::numeric_limits<float>::infinity(), 1, false), No_Voice);

  EXPECT_FALSE(Mixer.Is_Playing(No_Voice));
  EXPECT_FALSE(Mixer.Is_Playing(12345));
  Mixer.Stop(12345);
  Mixer.Set_Voice_Gain(12345, 2);
  Mixer.Set_Voice_Pan(12345, 1);
  // Silence here also shows that none of the refused Play calls left a voice behind.
  EXPECT_EQ(Mix_Left(2), std::vector<float>(2, 0.0f));
}

// Asserts nothing about the sound: it fails by crashing, hanging or drawing a report from a tool
// such as ThreadSanitizer.
TEST_F(Audio_Mixer_Fixture, Main_Thread_Calls_Run_Safely_Beside_The_Audio_Thread) {
  const auto clip = Ramp_Clip(64);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> stereo(2 * 128);
    while (!done) Mixer.Mix(stereo.data(), 128);
  });
  for (int round = 0; round < 2000; ++round) {
    // The rounds mix the cases: round 0 loops and is stopped, round 1 is a one-shot left to end,
    // and round 3 starts a loop that nothing stops, so the pool fills with lasting voices.
    const Voice_Id voice = Mixer.Play(clip, 1.5f, 0.5f, round % 3 == 0);
    Mixer.Set_Voice_Pan(voice, 0.3f);
    if (round % 2 == 0) Mixer.Stop(voice);
    Mixer.Is_Playing(voice);
  }
  // Must come before the join, which would otherwise wait forever on a thread that never leaves
  // its loop.
  done = true;
  audio.join();
}

// The label becomes part of the test's name, so gtest needs it unique and made of letters, digits
// and underscores only.
struct Spatial_Case {
  std::string Label;
  Engine::Audio_Point Source;
  float Gain;
  float Pan;
};

class Audio_Spatial_Gain_Pan : public testing::TestWithParam<Spatial_Case> {};

TEST_P(Audio_Spatial_Gain_Pan, Fades_With_Distance_And_Pans_To_The_Side) {
  // The listener stands at (10, 0, 0) with its right-hand side along +x; distances 2 to 10.
  const Spatial_Case& c = GetParam();
  // The right-hand vector has length 3 on purpose: the pan must depend on its direction alone.
  const Engine::Spatial_Mix mix = Engine::Spatial_Gain_Pan({10, 0, 0}, {3, 0, 0}, c.Source, 2, 10);
  EXPECT_NEAR(mix.Gain, c.Gain, 1e-5f);
  EXPECT_NEAR(mix.Pan, c.Pan, 1e-5f);
}

// Gain falls linearly between the distances: at 6 it is (10 - 6) / (10 - 2) = 0.5. Pan reaches
// 0.75 for a source straight to the side and shrinks inside the minimum distance: at 1 of 2 it is
// 0.375.
INSTANTIATE_TEST_SUITE_P(Positions, Audio_Spatial_Gain_Pan,
                         testing::Values(Spatial_Case{"At_The_Listener", {10, 0, 0}, 1, 0},
                                         Spatial_Case{"Near_Right_Narrowed", {11, 0, 0}, 1, 0.375f},
                                         Spatial_Case{"Right_At_Min_Distance", {12, 0, 0}, 1, 0.75f},
                                         Spatial_Case{"Half_Way_Left", {4, 0, 0}, 0.5f, -0.75f},
                                         Spatial_Case{"Ahead", {10, 0, 6}, 0.5f, 0},
                                         Spatial_Case{"Above", {10, 4, 0}, 0.75f, 0},
                                         Spatial_Case{"Beyond_Max", {10, 0, -30}, 0, 0}),
                         [](const testing::TestParamInfo<Spatial_Case>& info) { return info.param.Label; });

}  // namespace
