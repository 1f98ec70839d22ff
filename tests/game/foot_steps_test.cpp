// Footsteps kick up dust on land and splash at the water's edge, under alternate feet;
// the main scene's player carries both effects from their templates, and a trail behind
// the running boots.
#include "game/player/foot_steps.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "support/game_world.h"

namespace {

// Holds one model with the step component and two child effects that give exactly three motionless
// particles per burst. The particle count then tells how many steps an effect answered, and the
// particle positions tell where the foot was. World owns all of it; the pointers only borrow.
class Foot_Steps_Test : public ::testing::Test {
 protected:
  Foot_Steps_Test() {
    auto& model = World.Create_Object("Model");
    Steps = &model.Add_Component<Foot_Steps>();
    Dust = &Effect(model, "Dust");
    Splash = &Effect(model, "Splash");
    Steps->Dust = Dust;
    Steps->Splash = Splash;
    // The shore's centre is off the origin, so distances have to be taken from it.
    Steps->Shore_Center = {1, 0, 1};
    Steps->Shore_Radius = 20;
  }
  // The effect must not emit on its own, or counts would include particles that no step caused.
  // Without speed, gravity or a spawn radius, every particle stays exactly where it was emitted.
  Engine::Particle_System& Effect(Engine::Scene_Object& parent, const char* name) {
    auto& p = World.Create_Object(name, &parent).Add_Component<Engine::Particle_System>();
    p.Play_On_Awake = false;
    p.Stop();
    p.Count = 3;
    p.Start_Speed = 0;
    p.Gravity = 0;
    p.Shape_Radius = 0;
    return p;
  }
  Engine::World World;
  Foot_Steps* Steps = nullptr;
  Engine::Particle_System* Dust = nullptr;
  Engine::Particle_System* Splash = nullptr;
};

TEST_F(Foot_Steps_Test, A_Step_Puffs_Dust_On_Land_And_Splashes_Beyond_The_Shoreline) {
  // With the centre at (1, 1) and a radius of 20, the flat distances are 0, 14, 21 and 26, so the
  // first two places are land and the last two are water.
  struct Case {
    Engine::Vector3 At;
    bool Splashes;
  };
  // The shoreline is measured flat from its centre: height does not count.
  for (Case c : {Case{{1, 0, 1}, false}, Case{{15, 5, 1}, false}, Case{{1, -3, 22}, true}, Case{{-25, 0, 1}, true}}) {
    Dust->Clear();
    Splash->Clear();
    Steps->Transform().Set_Position(c.At);
    Steps->Foot_Step_SFX();
    EXPECT_EQ(Dust->Particles().size(), c.Splashes ? 0u : 3u) << c.At.x << "," << c.At.z;
    EXPECT_EQ(Splash->Particles().size(), c.Splashes ? 3u : 0u) << c.At.x << "," << c.At.z;
  }
  // The model still stands at the last place, 26 from the centre. Were a radius of 0 taken
  // literally, this step would splash.
  Steps->Shore_Radius = 0;
  Dust->Clear();
  Steps->Foot_Step_SFX();
  EXPECT_EQ(Dust->Particles().size(), 3u) << "no shore: dust everywhere";
}

TEST_F(Foot_Steps_Test, The_Feet_Take_Turns_And_A_Hidden_Effect_Stays_Still) {
  Steps->Transform().Set_Position({0, 0, 0});
  Steps->Foot_Step_SFX();
  Steps->Foot_Step_SFX();
  ASSERT_EQ(Dust->Particles().size(), 6u);
  // Each step adds three particles at the end of the list, so the front one belongs to the first
  // step and the back one to the second. The first step is the left foot, at negative x.
  float left = Dust->Particles().front().Position.x, right = Dust->Particles().back().Position.x;
  EXPECT_NEAR(left, -Steps->Foot_Spacing, 1e-4);
  EXPECT_NEAR(right, Steps->Foot_Spacing, 1e-4);
  Dust->Clear();
  // A hidden effect must take no particles at all; otherwise they would be there when it is shown
  // again.
  Dust->Object().Set_Active(false);
  Steps->Foot_Step_SFX();
  EXPECT_TRUE(Dust->Particles().empty());
  Steps->Dust = nullptr;
  Steps->Foot_Step_SFX();  // no effect authored: nothing happens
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
  // The player starts inside the shoreline, so a single step gives one full burst of dust.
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
  // Covers the given distance along x in 30 equal moves, half a second in all. The world steps
  // after each move because the trail has to see the way in small pieces, 0.1 units per frame for
  // a walk of 3.
  auto walk = [&](float metres) {
    for (int i = 0; i < 30; ++i) {
      Engine::Vector3 at = boots->Transform().Position();
      boots->Transform().Set_Position(at + Engine::Vector3{metres / 30, 0, 0});
      world->Step_Frame(1 / 60.0f);
    }
  };
  // The boots start out hidden; moving them while hidden must leave no particles behind.
  walk(3);
  EXPECT_TRUE(trail->Particles().empty()) << "no boots, no trail";
  boots->Set_Active(true);
  world->Step_Frame(1 / 60.0f);
  walk(3);
  // Six particles over 3 units means at least one for each half unit, all still alive at the end
  // of the walk.
  EXPECT_GE(trail->Particles().size(), 6u) << "one every Emit_Distance of the way";
}

}  // namespace
