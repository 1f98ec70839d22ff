// The island's sound as authored: the main scene plays its ambience and music from the first
// frame, and the player's switches silence them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
#include "game/services/user_settings.h"
#include "support/game_world.h"

namespace {

// Root mean square of the next half second the mixer plays.
double Heard(Engine::Audio_Mixer& mixer) {
  const int frames = Engine::Audio_Sample_Rate / 2;
  std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
  mixer.Mix(stereo.data(), frames);
  double total = 0;
  for (float sample : stereo) total += sample * sample;
  return std::sqrt(total / static_cast<double>(stereo.size()));
}

TEST(Island_Sound, Plays_From_The_First_Frame_Until_Sound_And_Music_Are_Switched_Off) {
  auto world = Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content");
  world->Set_Service(std::make_unique<Engine::Audio_Mixer>());
  Engine::Audio_Mixer& mixer = *world->Service<Engine::Audio_Mixer>();
  Kelvar_Test::Load(*world, "Main");
  world->Step_Frame(Kelvar_Test::Frame);
  EXPECT_GT(Heard(mixer), 0.01) << "the ambience and the music";

  User_Settings::Set_Sound_On(*world, false);
  Kelvar::Audio_Control->Apply_Settings();
  const double music = Heard(mixer);
  EXPECT_GT(music, 0.005) << "the music plays on";
  User_Settings::Set_Music_On(*world, false);
  Kelvar::Audio_Control->Apply_Settings();
  EXPECT_LT(Heard(mixer), 0.005) << "only the music's short fade";
  EXPECT_EQ(Heard(mixer), 0.0);
}

}  // namespace
