// Particle systems: bursts, emission by rate and by distance, lifetimes, looping,
// stopping, the fixed pool, and the same particles from the same seed.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

// Run divides by this step, so a length in seconds turns into a whole number of frames: 0.5 s is
// 30.
constexpr float Frame = 1 / 60.0f;

// The fixture's World is built anew for each test, so particles and random state of one test don't
// reach the next.
class Particles : public ::testing::Test {
 protected:
  // Play_On_Awake is assigned after the component is added, so the tests count on it being read
  // later than that. The object stands at {1, 2, 3}, off the origin, so a particle that ignored
  // the object's place would show.
  Engine::Particle_System& Make(Engine::Runtime& world, bool play_on_awake = true) {
    auto& o = world.Create_Object("Effect");
    o.Transform().Set_Position({1, 2, 3});
    auto& p = o.Add_Component<Engine::Particle_System>();
    p.Play_On_Awake = play_on_awake;
    return p;
  }
  void Run(Engine::Runtime& world, float seconds) {
    // Adding 0.5 rounds to the nearest frame. Without it a quotient such as 26.9999 for 0.45 s
    // would be cut to 26 frames instead of 27.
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
  // With the first step this makes 28 frames, about 0.47 s and short of the 0.5 s lifetime. The 6
  // frames after it reach about 0.57 s, past it.
  Run(World, 0.45f);
  EXPECT_FALSE(p.Particles().empty()) << "still within their lifetime";
  Run(World, 0.1f);
  EXPECT_TRUE(p.Particles().empty());
  EXPECT_FALSE(p.Is_Playing()) << "a cycle that does not loop ends";
}

TEST_F(Particles, Plays_When_It_Becomes_Live_If_Authored_To) {
  Engine::Particle_System& p = Make(World);
  World.Step_Frame(Frame);
  // Make leaves Count alone, so 10 comes from the component's defaults. Changing those breaks this
  // test and the count after reactivation.
  EXPECT_EQ(p.Particles().size(), 10u);
  p.Object().Set_Active(false);
  EXPECT_TRUE(p.Particles().empty()) << "hidden, its particles go";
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
  // Lifetime is 10 s, so nothing dies here and the size is the total emitted: a burst of 5 plus 30
  // by rate. The tolerance of 1 allows for a fraction of a particle at the cycle's edge.
  EXPECT_NEAR(static_cast<double>(p.Particles().size()), 5 + 30, 1);
  Run(World, 0.05f);
  EXPECT_GE(p.Particles().size(), 5u + 30 + 5) << "the next cycle starts with its burst";
  p.Stop();
  size_t count = p.Particles().size();
  // At 30 a second, this half second would add 15 more if the rate still ran.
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
  // Speed and radius are 0, so the particle starts at y = 2 and gravity alone moves it. Falling
  // more than 1 in 31 frames, about 0.52 s, takes an acceleration of roughly 7.5 or more.
  EXPECT_LT(particle.Position.y, 2 - 1.0f);
  EXPECT_LT(p.Color_Of(particle).a, 0.6f);
  EXPECT_LT(p.Size_Of(particle), p.Start_Size);
}

TEST_F(Particles, The_Same_Seed_Makes_The_Same_Particles) {
  auto positions = [this](uint64_t seed) {
    // Each call builds its own runtime and leaves the fixture's World unused, so the seed is the
    // one thing that differs between two calls.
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

TEST_F(Particles, Game_Code_Emits_At_Once_At_The_Object_Or_Anywhere) {
  Engine::Particle_System& p = Make(World, false);
  p.Count = 4;
  p.Start_Speed = 0;
  p.Gravity = 0;
  p.Burst(3);
  p.Emit_At({10, 0, -5});
  // No frame has been stepped: both calls must emit at once. Burst takes its own number and
  // Emit_At takes Count, so 3 + 4 = 7.
  ASSERT_EQ(p.Particles().size(), 7u);
  auto near = [&](Engine::Vector3 at) {
    return std::count_if(p.Particles().begin(), p.Particles().end(), [&](const Engine::Particle& particle) {
      return Engine::Distance(particle.Position, at) <= p.Shape_Radius + 1e-4f;
    });
  };
  EXPECT_EQ(near({1, 2, 3}), 3) << "a burst starts at the object";
  EXPECT_EQ(near({10, 0, -5}), 4) << "Emit_At starts its Count where it is told";
  // Zero and negative counts must leave the pool untouched.
  p.Burst(0);
  p.Burst(-5);
  EXPECT_EQ(p.Particles().size(), 7u);
  p.Object().Set_Active(false);
  p.Burst(3);
  p.Emit_At({0, 0, 0});
  EXPECT_TRUE(p.Particles().empty()) << "a hidden effect emits nothing";
}

TEST_F(Particles, A_Trail_Emits_By_Distance_Travelled_Along_The_Path) {
  Engine::Particle_System& p = Make(World, false);
  // With no burst, speed, gravity or radius, each particle comes from distance travelled and stays
  // exactly where it was emitted, so its position can be checked against the path.
  p.Count = 0;
  p.Emit_Distance = 0.5f;
  p.Looping = true;
  p.Lifetime = 100;
  p.Start_Speed = 0;
  p.Gravity = 0;
  p.Shape_Radius = 0;
  p.Play();
  Run(World, 0.5f);
  EXPECT_TRUE(p.Particles().empty()) << "standing still leaves no trail";
  // Almost five metres along x in uneven steps: one particle each half metre, on the path.
  for (float x : {1.3f, 1.4f, 2.9f, 3.2f, 4.6f, 5.8f}) {
    p.Transform().Set_Position({x, 2, 3});
    World.Step_Frame(Frame);
  }
  // From x = 1 to 5.8 is 4.8 m, which holds 9 whole half metres, at 1.5 up to 5.5. The moves to
  // 1.3 and 1.4 are too short alone, so the remainder must carry over from frame to frame.
  ASSERT_EQ(p.Particles().size(), 9u);
  for (const auto& particle : p.Particles()) {
    EXPECT_NEAR(particle.Position.y, 2, 1e-4);
    float steps = (particle.Position.x - 1) / 0.5f;
    EXPECT_NEAR(steps, std::round(steps), 1e-3) << "every half metre from the start";
  }
  p.Transform().Set_Position({500, 2, 3});
  World.Step_Frame(Frame);
  EXPECT_EQ(p.Particles().size(), 9u) << "a jump to another place is not a path";
  p.Stop();
  p.Transform().Set_Position({510, 2, 3});
  World.Step_Frame(Frame);
  EXPECT_EQ(p.Particles().size(), 9u) << "a stopped system leaves no trail";
}

TEST_F(Particles, The_Pool_Holds_Capacity_Particles_And_Never_Grows) {
  Engine::Particle_System& p = Make(World, false);
  p.Capacity = 50;
  p.Count = 80;
  p.Burst(80);
  EXPECT_EQ(p.Particles().size(), 50u) << "a burst beyond the pool waits";
  // Taken once the pool is full, so a later reallocation would show as another address or
  // capacity.
  const Engine::Particle* storage = p.Particles().data();
  size_t reserved = p.Particles().capacity();
  // A fountain that outruns its lifetimes: places free up and are taken again.
  p.Rate = 400;
  // 400 a second living 0.3 s would keep 120 alive, more than twice the 50 places.
  p.Lifetime = 0.3f;
  p.Looping = true;
  p.Play();
  size_t most = 0;
  for (int i = 0; i < 300; ++i) {
    World.Step_Frame(Frame);
    most = std::max(most, p.Particles().size());
  }
  EXPECT_EQ(most, 50u);
  EXPECT_EQ(p.Particles().data(), storage);
  EXPECT_EQ(p.Particles().capacity(), reserved);
  // Authored extremes fill the pool at most, at once.
  for (auto [rate, spacing] : {std::pair{1e30f, 0.0f}, std::pair{0.0f, 1e-7f}}) {
    // Both extremes ask for absurd numbers in one frame: 1e30 a second is far beyond an int, and 5
    // m at 1e-7 spacing is 50 million particles.
    Engine::Particle_System& q = Make(World, false);
    q.Capacity = 20;
    q.Count = 0;
    q.Rate = rate;
    q.Emit_Distance = spacing;
    q.Looping = true;
    q.Play();
    q.Transform().Set_Position({6, 2, 3});
    World.Step_Frame(Frame);
    EXPECT_EQ(q.Particles().size(), 20u) << "rate " << rate << ", spacing " << spacing;
  }
  for (int capacity : {0, -3, 5000}) {
    Engine::Particle_System& q = Make(World, false);
    q.Capacity = capacity;
    q.Burst(2000);
    // A capacity of 0 or less counts as 1, and 5000 is cut to Max_Capacity. The burst of 2000 can
    // show that cut just while Max_Capacity is no larger than 2000.
    EXPECT_EQ(q.Particles().size(), capacity <= 0 ? 1u : size_t{Engine::Particle_System::Max_Capacity})
        << "capacity " << capacity;
  }
}

}  // namespace
