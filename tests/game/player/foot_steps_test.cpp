// Footsteps: sand and a puff of dust underfoot, a splash in sound and sight at the water's
// edge, under alternate feet; the main scene's player carries both effects from their
// templates, and a trail behind the running boots.
#include "game/player/foot_steps.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/class_registry.h"
#include "engine/physics/colliders.h"
#include "engine/render/particle_system.h"
#include "game/services/audio_control.h"
#include "game/services/kelvar.h"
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
    Engine::Scene_Object& model = World->Create_Object("Model");
    Feet = &model.Add_Component<Foot_Steps>();
    Feet->Dust = Dust = &Effect(model, "Dust");
    Feet->Splash = Splash = &Effect(model, "Splash");
    World->Step_Frame(Kelvar_Test::Frame);
  }

  // A still effect of three particles a call, so that what a step emits can be counted.
  Engine::Particle_System& Effect(Engine::Scene_Object& parent, const char* name) {
    auto& p = World->Create_Object(name, &parent).Add_Component<Engine::Particle_System>();
    p.Play_On_Awake = false;
    p.Stop();
    p.Count = 3;
    p.Start_Speed = 0;
    p.Gravity = 0;
    p.Shape_Radius = 0;
    return p;
  }

  ~Foot_Steps_Test() override { Kelvar::Audio_Control = nullptr; }

  void Wall(const char* name, Engine::Scene_Object& parent, Engine::Vector3 at) {
    Engine::Scene_Object& wall = World->Create_Object(name, &parent);
    wall.Transform().Set_Position(at);
    wall.Add_Component<Engine::Box_Collider>().Set_Size({1, 4, 30});
  }

  Engine::Audio_Source& Sound(const char* name) {
    return *Kelvar::Audio_Control->Object().Find_Child(name)->Get_Component<Engine::Audio_Source>();
  }

  std::unique_ptr<Engine::Runtime> World;
  Foot_Steps* Feet = nullptr;
  Engine::Particle_System* Dust = nullptr;
  Engine::Particle_System* Splash = nullptr;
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
    Dust->Clear();
    Splash->Clear();
    Feet->Foot_Step_SFX();
    EXPECT_EQ(Feet->At_Shore(), step.Splash);
    EXPECT_EQ(Sound(Foot_Steps::Splash_Sound).Is_Playing(), step.Splash);
    EXPECT_EQ(Sound(Foot_Steps::Step_Sound).Is_Playing(), !step.Splash);
    EXPECT_EQ(Splash->Particles().size(), step.Splash ? 3u : 0u);
    EXPECT_EQ(Dust->Particles().size(), step.Splash ? 0u : 3u);
  }
}

TEST_F(Foot_Steps_Test, The_Feet_Take_Turns_And_A_Hidden_Effect_Stays_Still) {
  Feet->Transform().Set_Position({0, 0, 0});
  Feet->Foot_Step_SFX();
  Feet->Foot_Step_SFX();
  ASSERT_EQ(Dust->Particles().size(), 6u);
  float left = Dust->Particles().front().Position.x, right = Dust->Particles().back().Position.x;
  EXPECT_NEAR(left, -Feet->Foot_Spacing, 1e-4);
  EXPECT_NEAR(right, Feet->Foot_Spacing, 1e-4);
  Dust->Clear();
  Dust->Object().Set_Active(false);
  Feet->Foot_Step_SFX();
  EXPECT_TRUE(Dust->Particles().empty());
  Feet->Dust = nullptr;
  Feet->Foot_Step_SFX();  // no effect authored: nothing happens
}

TEST(Foot_Steps_Content, The_Player_Kicks_Up_Dust_And_Splashes_From_Their_Templates) {
  auto world = Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content");
  std::string error;
  Engine::Scene* scene = world->Load_Scene("Main", error);
  ASSERT_NE(scene, nullptr) << error;
  Engine::Scene_Object* model = scene->Find("Game_Elements/Player/Model");
  ASSERT_NE(model, nullptr);
  Foot_Steps* steps = model->Get_Component<Foot_Steps>();
  ASSERT_NE(steps, nullptr);
  ASSERT_TRUE(steps->Dust && steps->Splash);
  EXPECT_FALSE(steps->Dust->Play_On_Awake) << "emitted by steps, not on its own";
  steps->Foot_Step_SFX();
  EXPECT_EQ(static_cast<int>(steps->Dust->Particles().size()), steps->Dust->Count);
}

TEST(Foot_Steps_Content, The_Running_Boots_Leave_A_Trail_While_Worn) {
  auto world = Kelvar_Test::Make_Game_World(std::filesystem::path(KELVAR_SOURCE_DIR) / "content");
  std::string error;
  Engine::Scene* scene = world->Load_Scene("Main", error);
  ASSERT_NE(scene, nullptr) << error;
  Engine::Scene_Object* boots = scene->Find("Game_Elements/Player/Model/Running_Boots");
  ASSERT_NE(boots, nullptr);
  Engine::Scene_Object* trail_object = boots->Find_Child("Trail");
  ASSERT_NE(trail_object, nullptr);
  auto* trail = trail_object->Get_Component<Engine::Particle_System>();
  ASSERT_NE(trail, nullptr);
  auto walk = [&](float metres) {
    for (int i = 0; i < 30; ++i) {
      Engine::Vector3 at = boots->Transform().Position();
      boots->Transform().Set_Position(at + Engine::Vector3{metres / 30, 0, 0});
      world->Step_Frame(1 / 60.0f);
    }
  };
  walk(3);
  EXPECT_TRUE(trail->Particles().empty()) << "no boots, no trail";
  boots->Set_Active(true);
  world->Step_Frame(1 / 60.0f);
  walk(3);
  EXPECT_GE(trail->Particles().size(), 6u) << "one every Emit_Distance of the way";
}

}  // namespace
