// Particle systems: bursts, emission by rate, lifetimes, looping, stopping, and the
// same particles from the same seed.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

constexpr float Frame = 1 / 60.0f;

class Particles : public ::testing::Test {
 protected:
  Engine::Particle_System& Make(Engine::Runtime& world, bool play_on_awake = true) {
    auto& o = world.Create_Object("Effect");
    o.Transform().Set_Position({1, 2, 3});
    auto& p = o.Add_Component<Engine::Particle_System>();
    p.Play_On_Awake = play_on_awake;
    return p;
  }
  void Run(Engine::Runtime& world, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / Frame + 0.5f); i < n; ++i) world.Step_Frame(Frame);
  }
  Engine::Runtime World;
};

TEST_F(Particles, A_Burst_Emits_Its_Count_And_They_Die_After_Their_Lifetime) {
  Engine::Particle_System& p = Make(World, false);
  p.Count = 12;
  p.Duration = 0.2f;
  p.Lifetime = 0.5f;
  p.Play();
  World.Step_Frame(Frame);
  ASSERT_EQ(p.Particles().size(), 12u);
  for (const auto& particle : p.Particles())
    EXPECT_LE(Engine::Distance(particle.Position, {1, 2, 3}), p.Shape_Radius + 0.1f);
  Run(World, 0.45f);
  EXPECT_FALSE(p.Particles().empty()) << "still within their lifetime";
  Run(World, 0.1f);
  EXPECT_TRUE(p.Particles().empty());
  EXPECT_FALSE(p.Is_Playing()) << "a cycle that does not loop ends";
}

TEST_F(Particles, Plays_When_It_Becomes_Live_If_Authored_To) {
  Engine::Particle_System& p = Make(World);
  World.Step_Frame(Frame);
  EXPECT_EQ(p.Particles().size(), 10u);
  p.Object().Set_Active(false);
  p.Clear();
  p.Object().Set_Active(true);
  World.Step_Frame(Frame);
  EXPECT_EQ(p.Particles().size(), 10u) << "played again on becoming live";
}

TEST_F(Particles, Rate_Emits_Through_The_Cycle_And_Looping_Bursts_Again) {
  Engine::Particle_System& p = Make(World, false);
  p.Count = 5;
  p.Rate = 30;
  p.Duration = 1;
  p.Lifetime = 10;
  p.Looping = true;
  p.Play();
  Run(World, 1.0f);
  EXPECT_NEAR(static_cast<double>(p.Particles().size()), 5 + 30, 1);
  Run(World, 0.05f);
  EXPECT_GE(p.Particles().size(), 5u + 30 + 5) << "the next cycle starts with its burst";
  p.Stop();
  size_t count = p.Particles().size();
  Run(World, 0.5f);
  EXPECT_EQ(p.Particles().size(), count) << "stopped: no more are emitted, the live ones stay";
}

TEST_F(Particles, Gravity_Pulls_Them_Down_And_They_Fade_To_The_End_Colour) {
  Engine::Particle_System& p = Make(World, false);
  p.Count = 1;
  p.Start_Speed = 0;
  p.Lifetime = 1;
  p.Shape_Radius = 0;
  p.Play();
  World.Step_Frame(Frame);
  Run(World, 0.5f);
  ASSERT_EQ(p.Particles().size(), 1u);
  const Engine::Particle& particle = p.Particles().front();
  EXPECT_LT(particle.Position.y, 2 - 1.0f);
  EXPECT_LT(p.Color_Of(particle).a, 0.6f);
  EXPECT_LT(p.Size_Of(particle), p.Start_Size);
}

TEST_F(Particles, The_Same_Seed_Makes_The_Same_Particles) {
  auto positions = [this](uint64_t seed) {
    Engine::Runtime world({}, seed);
    Engine::Particle_System& p = Make(world);
    Run(world, 0.2f);
    std::vector<float> out;
    for (const auto& particle : p.Particles()) out.insert(out.end(), {particle.Position.x, particle.Position.y});
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));
}

}  // namespace
