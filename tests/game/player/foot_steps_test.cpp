// Footsteps: sand underfoot, a splash at the water's edge.
#include "game/player/foot_steps.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/class_registry.h"
#include "engine/physics/colliders.h"
#include "game/services/audio_control.h"
#include "game/shell/kelvar.h"
#include "support/game_world.h"

namespace {

// A strip of shore along x = 10 as the island authors it (a wall under "Shore"), a rock
// that is no shore, and the game's audio control.
class Foot_Steps_Test : public testing::Test {
 protected:
  Foot_Steps_Test() : World(Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content")) {
    World->Set_Service(std::make_unique<Engine::Audio_Mixer>());
    Engine::Scene_Object* audio = World->Instantiate("Audio_Control", nullptr);
    Kelvar::Audio_Control = audio->Get_Component<Audio_Control>();
    Wall("Shore_1", World->Create_Object("Shore"), {10.5f, 2, 0});
    Wall("Rock", World->Create_Object("Props"), {0, 2, 10.5f});
    Feet = &World->Classes().Add_Component<Foot_Steps>(World->Create_Object("Model"));
    World->Step_Frame(Kelvar_Test::Frame);
  }

  ~Foot_Steps_Test() override { Kelvar::Audio_Control = nullptr; }

  void Wall(const char* name, Engine::Scene_Object& parent, Engine::Vector3 at) {
    Engine::Scene_Object& wall = World->Create_Object(name, &parent);
    wall.Transform().Set_Position(at);
    World->Classes().Add_Component<Engine::Box_Collider>(wall).Set_Size({1, 4, 30});
  }

  Engine::Audio_Source& Sound(const char* name) {
    return *Kelvar::Audio_Control->Object().Find_Child(name)->Get_Component<Engine::Audio_Source>();
  }

  std::unique_ptr<Engine::Runtime> World;
  Foot_Steps* Feet = nullptr;
};

TEST_F(Foot_Steps_Test, Steps_On_Sand_And_Splashes_Only_At_The_Shore) {
  const struct {
    Engine::Vector3 At;
    bool Splash;
  } steps[] = {{{0, 0, 0}, false},      // inland
               {{8.6f, 0, 0}, true},    // 1.4 from the shore's face
               {{8.4f, 0, 0}, false},   // 1.6 from it, out of reach
               {{0, 0, 8.6f}, false}};  // as near a rock, which is no shore
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.At.x << ", " << step.At.z);
    Feet->Transform().Set_Position(step.At);
    Kelvar_Test::Run(*World, 0.05);  // past the sounds' replay throttle
    for (const char* name : {Foot_Steps::Step_Sound, Foot_Steps::Splash_Sound}) Sound(name).Stop();
    Feet->Foot_Step_SFX();
    EXPECT_EQ(Feet->At_Shore(), step.Splash);
    EXPECT_EQ(Sound(Foot_Steps::Splash_Sound).Is_Playing(), step.Splash);
    EXPECT_EQ(Sound(Foot_Steps::Step_Sound).Is_Playing(), !step.Splash);
  }
}

}  // namespace
