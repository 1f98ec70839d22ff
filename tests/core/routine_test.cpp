// Timed routines: waits for game time, frames and physics steps; ownership by the
// scene object that started them.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/world.h"
#include "engine/frame/runtime.h"

namespace {

// Each routine leaves its trace in Times or Steps. Real times are never negative, so -1, -2 and -3
// mark which statement was reached.
class Host : public Engine::Component {
 public:
  std::vector<double> Times;
  int Steps = 0;
  Engine::Routine Wait_Then_Note(float seconds) {
    co_await Engine::Wait_Seconds(seconds);
    Times.push_back(World().Time());
  }
  Engine::Routine Count_Steps(int n) {
    for (int i = 0; i < n; ++i) {
      co_await Engine::Next_Physics_Step();
      ++Steps;
    }
  }
  // The object goes inactive while its own wait condition is being evaluated. The condition is
  // part of a local in the routine's frame, so the frame must outlive that call. It returns true,
  // yet -3 must not be noted.
  Engine::Routine Condition_That_Switches_Off() {
    Engine::Wait_Until off([this] {
      Object().Set_Active(false);
      return true;
    });
    co_await off;
    Times.push_back(-3);
  }
  Engine::Routine Deactivate_Self_Then_Note() {
    co_await Engine::Next_Frame();
    Object().Set_Active(false);
    Times.push_back(-1);  // runs on to the next wait, then the routine is ended
    co_await Engine::Next_Frame();
    Times.push_back(-2);
  }
};

constexpr float Frame = 1.0f / 60.0f;

// Holds `Bytes` bytes of its own in its frame for `frames` frames, then notes whether
// they came back as it wrote them.
template <size_t Bytes>
Engine::Routine Keep_Bytes(unsigned char seed, int frames, std::vector<bool>& kept) {
  std::array<unsigned char, Bytes> mine;
  for (size_t i = 0; i < Bytes; ++i) mine[i] = static_cast<unsigned char>(seed + i);
  for (int f = 0; f < frames; ++f) co_await Engine::Next_Frame();
  bool same = true;
  for (size_t i = 0; i < Bytes; ++i) same = same && mine[i] == static_cast<unsigned char>(seed + i);
  kept.push_back(same);
}

// Starts its routine from its first frame tick, inside a frame, and notes the frame in
// which the routine went to sleep and the frame in which it woke.
class Sleeper : public Engine::Component {
 public:
  enum class e_Wait { Next_Frame, No_Time, Condition_Met, Next_Frame_From_A_Physics_Step };
  e_Wait Wait = e_Wait::Next_Frame;
  uint64_t Slept_In = 0, Woke_In = 0;
  void On_Update(float) override {
    if (!Started) Start_Routine(Sleep());
    Started = true;
  }

 private:
  Engine::Routine Sleep() {
    if (Wait == e_Wait::Next_Frame_From_A_Physics_Step) co_await Engine::Next_Physics_Step();
    Slept_In = World().Frame_Count();
    if (Wait == e_Wait::No_Time) co_await Engine::Wait_Seconds(0);
    else if (Wait == e_Wait::Condition_Met) co_await Engine::Wait_Until([] { return true; });
    else co_await Engine::Next_Frame();
    Woke_In = World().Frame_Count();
  }
  bool Started = false;
};

// The waits are started longest first, so the rising times cannot come from the starting order.
// 200 frames are about 3.3 s, enough for the longest wait of 2 s.
TEST(Routine, Waits_Resume_In_Time_Order_And_Never_In_The_Same_Frame) {
  Engine::Runtime world;
  auto& host = world.Create_Object("Host").Add_Component<Host>();
  world.Step_Frame(Frame);
  host.Start_Routine(host.Wait_Then_Note(2));
  host.Start_Routine(host.Wait_Then_Note(1));
  host.Start_Routine(host.Wait_Then_Note(0));
  EXPECT_TRUE(host.Times.empty()) << "a wait of 0 never resumes inside the call";
  for (int i = 0; i < 200; ++i) world.Step_Frame(Frame);
  ASSERT_EQ(host.Times.size(), 3u);
  EXPECT_LT(host.Times[0], host.Times[1]);
  EXPECT_LT(host.Times[1], host.Times[2]);
  // One frame ran before the start, so the one-second wait is due at Frame + 1. It can resume only
  // on a frame, hence the tolerance of one frame.
  EXPECT_NEAR(host.Times[1], Frame + 1.0, Frame + 1e-6);
}

// Going to sleep inside a frame (in a frame tick, in a physics step) wakes in the next
// frame at the soonest, not in the routine stage of the same one.
TEST(Routine, A_Routine_Asleep_Within_A_Frame_Wakes_In_The_Next) {
  using Wait = Sleeper::e_Wait;
  for (Wait wait : {Wait::Next_Frame, Wait::No_Time, Wait::Condition_Met, Wait::Next_Frame_From_A_Physics_Step}) {
    Engine::Runtime world;
    auto& sleeper = world.Create_Object("Sleeper").Add_Component<Sleeper>();
    sleeper.Wait = wait;
    for (int i = 0; i < 10 && !sleeper.Woke_In; ++i) world.Step_Frame(Frame);
    ASSERT_NE(sleeper.Slept_In, 0u) << static_cast<int>(wait);
    EXPECT_EQ(sleeper.Woke_In, sleeper.Slept_In + 1) << static_cast<int>(wait);
  }
}

TEST(Routine, A_Wait_Of_A_Tenth_Ends_After_Six_Frames_At_Sixty) {
  Engine::Runtime world;
  auto& host = world.Create_Object("Host").Add_Component<Host>();
  host.Start_Routine(host.Wait_Then_Note(0.1f));
  // Six frames of 1/60 s make 0.1 s with nothing to spare, so rounding in the clock must not push
  // the wait to a seventh.
  for (int i = 0; i < 6; ++i) world.Step_Frame(Frame);
  EXPECT_EQ(host.Times.size(), 1u);
}

TEST(Routine, Physics_Step_Waits_Follow_The_Fixed_Step) {
  Engine::Runtime world;
  auto& host = world.Create_Object("Host").Add_Component<Host>();
  host.Start_Routine(host.Count_Steps(1000));
  for (int i = 0; i < 60; ++i) world.Step_Frame(Frame);  // one second
  // 50 steps in one second means a fixed step of 0.02 s. The long frame below would need another
  // 50, but the limit of eight gives 50 + 8 = 58.
  EXPECT_EQ(host.Steps, 50);
  world.Step_Frame(1.0f);  // a long frame catches up at most eight steps
  EXPECT_EQ(host.Steps, 58);
}

TEST(Routine, Deactivating_The_Owner_Ends_Its_Routines) {
  Engine::Runtime world;
  auto& o = world.Create_Object("Host");
  auto& host = o.Add_Component<Host>();
  host.Start_Routine(host.Wait_Then_Note(0.5f));
  // No frame runs between off and on, so the routine has to end at the deactivation itself; a
  // check on the next frame would find the object active again.
  o.Set_Active(false);
  o.Set_Active(true);
  for (int i = 0; i < 60; ++i) world.Step_Frame(Frame);
  EXPECT_TRUE(host.Times.empty());
}

TEST(Routine, A_Routine_That_Deactivates_Its_Own_Object_Ends_Safely) {
  Engine::Runtime world;
  auto& host = world.Create_Object("Host").Add_Component<Host>();
  host.Start_Routine(host.Deactivate_Self_Then_Note());
  for (int i = 0; i < 5; ++i) world.Step_Frame(Frame);
  // The -1 shows that the routine ran on after switching its object off, and the absent -2 that it
  // was not resumed from its next wait.
  EXPECT_EQ(host.Times, (std::vector<double>{-1}));
}

TEST(Routine, Destroying_The_Starting_Component_Ends_Its_Routines) {
  Engine::Runtime world;
  auto& o = world.Create_Object("Host");
  // Two components of one class on one object tell ending by component apart from ending by
  // object.
  auto& doomed = o.Add_Component<Host>();
  auto& keeper = o.Add_Component<Host>();
  doomed.Start_Routine(doomed.Count_Steps(1000));
  keeper.Start_Routine(keeper.Count_Steps(1000));
  world.Destroy(doomed);
  for (int i = 0; i < 30; ++i) world.Step_Frame(Frame);  // must not touch the destroyed component
  // 30 frames are half a second, about 25 steps, so 20 leaves some margin.
  EXPECT_GT(keeper.Steps, 20) << "the other component's routine on the same object goes on";
}

TEST(Routine, A_Condition_That_Switches_Its_Own_Object_Off_Ends_The_Routine_Safely) {
  Engine::Runtime world;
  auto& host = world.Create_Object("Host").Add_Component<Host>();
  host.Start_Routine(host.Condition_That_Switches_Off());
  for (int i = 0; i < 3; ++i) world.Step_Frame(Frame);
  EXPECT_TRUE(host.Times.empty());
  // Shows that the condition was really evaluated; an empty Times alone would also result if it
  // had never been asked.
  EXPECT_FALSE(host.Object().Active_Self());
}

// Frames of routines that ended are handed to new ones: routines of many frame sizes
// (one past what is kept for reuse), ending in mixed order while others start, each
// find their locals as they left them.
TEST(Routine, Frames_Handed_On_Keep_Every_Live_Routine_Apart) {
  Engine::Runtime world;
  auto& host = world.Create_Object("Host").Add_Component<Host>();
  std::vector<bool> kept;
  int started = 0;
  for (int round = 0; round < 12; ++round) {
    for (int k = 0; k < 6; ++k) {
      const auto seed = static_cast<unsigned char>(started++);
      const int frames = 1 + (round + k) % 4;
      switch (k) {
        case 0: host.Start_Routine(Keep_Bytes<8>(seed, frames, kept)); break;
        case 1: host.Start_Routine(Keep_Bytes<100>(seed, frames, kept)); break;
        case 2: host.Start_Routine(Keep_Bytes<129>(seed, frames, kept)); break;
        case 3: host.Start_Routine(Keep_Bytes<700>(seed, frames, kept)); break;
        case 4: host.Start_Routine(Keep_Bytes<1900>(seed, frames, kept)); break;
        default: host.Start_Routine(Keep_Bytes<4000>(seed, frames, kept)); break;
      }
    }
    world.Step_Frame(Frame);
  }
  for (int i = 0; i < 5; ++i) world.Step_Frame(Frame);
  ASSERT_EQ(kept.size(), static_cast<size_t>(started));
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i]) << "routine " << i;
}

TEST(Routine, Refused_On_An_Inactive_Object) {
  Engine::Runtime world;
  auto& o = world.Create_Object("Host");
  auto& host = o.Add_Component<Host>();
  o.Set_Active(false);
  // The refusal appears both in the returned value, which tests false, and as a line in the log.
  EXPECT_FALSE(host.Start_Routine(host.Wait_Then_Note(0)));
  EXPECT_TRUE(world.Log().Contains("inactive"));
}

}  // namespace
