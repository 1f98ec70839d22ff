/*
 * Drives tweens, sequences, punches and shakes through a real runtime and checks the values they
 * write to objects and components. Tween_Fixture owns the runtime and one object; a test makes
 * tweens through Tweens, advances time in fixed frames with Steps, then reads the transform or a
 * Counter hooked in as a callback. Time passes only when a frame is stepped, so each check belongs
 * to a known moment: 15 frames are 0.25 s. The easing tests call Evaluate_Ease directly, and
 * Shake_Path builds a runtime of its own to choose the seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/frame/runtime.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_classes.h"

namespace {

using Engine::Callback;
using Engine::e_Ease;
using Engine::e_Loop_Type;
using Engine::Vector3;

constexpr float Frame = 1.0f / 60;

// Counts its calls; hands out callbacks to itself.
struct Counter {
  int Calls = 0;
  // The callback keeps a raw pointer to this counter, so the counter must neither move nor go out
  // of scope while a tween that may still be stepped holds the callback.
  Callback<> Call() {
    return Callback<>::From_Function([this] { ++Calls; });
  }
};

class Tween_Fixture : public testing::Test {
 protected:
  Tween_Fixture() { Engine::Register_Ui_Classes(World.Classes()); }

  void Steps(int frames) {
    // The sum of rounded frames may fall just short of a round time, so tests that need an end
    // step past it, such as 31 frames for a 0.5 s punch.
    for (int i = 0; i < frames; ++i) World.Step_Frame(Frame);
  }
  float X() const { return Object.Transform().Local_Position().x; }

  // Must stay ahead of the two references below: they are initialised from it, and members are
  // initialised in declaration order.
  Engine::Runtime World;
  Engine::Tween_Manager& Tweens = World.Tweens();
  Engine::Scene_Object& Object = World.Create_Object("Object");
};

// ---------------------------------------------------------------------------------
// Easing
// ---------------------------------------------------------------------------------
TEST(Ease, Curves_Take_Their_Known_Values) {
  struct Case {
    e_Ease Ease;
    float T, Expected;
  };
  // Out_Quad is 1 - (1 - t)^2, so 0.5 gives 0.75; Out_Cubic has the third power and gives 0.875.
  // Out_Back is already beyond 1 at 0.5.
  const Case cases[] = {
      {e_Ease::Linear, 0.25f, 0.25f},    {e_Ease::Out_Quad, 0.5f, 0.75f},   {e_Ease::Default, 0.5f, 0.75f},
      {e_Ease::Out_Cubic, 0.5f, 0.875f}, {e_Ease::Out_Back, 0.5f, 1.0877f}, {e_Ease::Out_Back, 0.2f, 0.7058f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Engine::Evaluate_Ease(c.Ease, c.T), c.Expected, 1e-4f) << static_cast<int>(c.Ease) << " at " << c.T;
  for (e_Ease e : {e_Ease::Default, e_Ease::Linear, e_Ease::Out_Quad, e_Ease::Out_Cubic, e_Ease::Out_Back}) {
    EXPECT_EQ(Engine::Evaluate_Ease(e, 0), 0.0f);
    EXPECT_EQ(Engine::Evaluate_Ease(e, 1), 1.0f);
  }
}

TEST(Ease, Out_Back_Overshoots_Then_Settles) {
  float peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, Engine::Evaluate_Ease(e_Ease::Out_Back, i / 100.0f));
  EXPECT_NEAR(peak, 1.1f, 0.01f);
}

// ---------------------------------------------------------------------------------
// Tweens towards a value
// ---------------------------------------------------------------------------------
TEST_F(Tween_Fixture, Move_Reaches_Its_End_Exactly_And_Completes_Once) {
  Counter done;
  auto tween = Tweens.Local_Move(Object, {10, 0, 0}, 0.5f).Ease(e_Ease::Linear).On_Complete(done.Call());
  Steps(15);
  EXPECT_NEAR(X(), 5, 1e-3f);
  EXPECT_TRUE(tween.Active());
  Steps(20);
  EXPECT_EQ(Object.Transform().Local_Position(), (Vector3{10, 0, 0}));
  EXPECT_EQ(done.Calls, 1);
  EXPECT_FALSE(tween.Active());
}

TEST_F(Tween_Fixture, Start_Value_Is_Read_When_The_Delay_Ends) {
  // The delay takes 30 frames and the object is put at 4 after 15 of them. After 60 frames the
  // move stands at 4 + 6 * 0.5 = 7; a start value read when the tween was made would give 5.
  Tweens.Local_Move(Object, {10, 0, 0}, 1).Ease(e_Ease::Linear).Delay(0.5f);
  Steps(15);
  EXPECT_EQ(X(), 0);
  Object.Transform().Set_Local_Position({4, 0, 0});
  Steps(45);  // half-way through the move
  EXPECT_NEAR(X(), 7, 1e-3f);
}

TEST_F(Tween_Fixture, Move_And_Rotate_In_World_Space) {
  auto& parent = World.Create_Object("Parent");
  parent.Transform().Set_Local_Position({100, 0, 0});
  Object.Set_Parent(&parent, false);
  Tweens.Move(Object, {0, 5, 0}, 0.1f);
  Tweens.Rotate(Object, {0, 90, 0}, 0.1f);
  Steps(10);
  // World (0, 5, 0) under a parent at x = 100 is local (-100, 5, 0). A move that wrote its target
  // as a local position would leave (0, 5, 0) here.
  EXPECT_EQ(Object.Transform().Local_Position(), (Vector3{-100, 5, 0}));
  EXPECT_NEAR(Object.Transform().Euler_Angles().y, 90, 1e-3f);
}

TEST_F(Tween_Fixture, Rotation_Takes_The_Shorter_Way_Round) {
  // From 350 to 10 is 20 degrees forward through 360, or 340 back. Half-way the shorter way is at
  // the wrap, where rounding may leave the angle just above 0 or just below 360; the longer way
  // would be at 180.
  Object.Transform().Set_Local_Euler_Angles({0, 350, 0});
  Tweens.Local_Rotate(Object, {0, 10, 0}, 1).Ease(e_Ease::Linear);
  Steps(30);
  float y = Object.Transform().Local_Euler_Angles().y;
  EXPECT_TRUE(y < 1e-2f || y > 360 - 1e-2f) << y;
  Steps(31);
  EXPECT_NEAR(Object.Transform().Local_Euler_Angles().y, 10, 1e-3f);
}

TEST_F(Tween_Fixture, Float_And_Fade_Drive_Any_Value_Of_A_Live_Owner) {
  auto& image = Object.Add_Component<Engine::Image>();
  float fov = 60;
  Tweens.Tween_Float(
      image, [&] { return fov; }, [&](float v) { fov = v; }, 30, 0.5f);
  Tweens.Fade(image, 0.25f, 0.5f).Ease(e_Ease::Out_Back);
  // 12 frames are 0.2 s, 0.4 of the fade. Out_Back stands at about 1.03 there, so the alpha is
  // below its target before it settles on it.
  Steps(12);
  EXPECT_LT(image.Color.a, 0.25f) << "Out_Back passes the end";
  Steps(20);
  EXPECT_EQ(fov, 30);
  EXPECT_EQ(image.Color.a, 0.25f);
}

// ---------------------------------------------------------------------------------
// Loops
// ---------------------------------------------------------------------------------
TEST_F(Tween_Fixture, Loops_Restart_Or_Yoyo_For_Their_Count) {
  struct Case {
    e_Loop_Type Type;
    float X_In_Second_Round, X_End;
  };
  for (Case c : {Case{e_Loop_Type::Restart, 2, 10}, Case{e_Loop_Type::Yoyo, 8, 0}}) {
    Object.Transform().Set_Local_Position({});
    Counter done;
    Tweens.Local_Move(Object, {10, 0, 0}, 0.5f).Ease(e_Ease::Linear).Loops(2, c.Type).On_Complete(done.Call());
    // Two rounds of 0.5 s take 60 frames. Frame 36 is 0.1 s into the second: Restart stands at 0 +
    // 2, Yoyo at 10 - 2. Frame 59 is short of the end and frame 61 past it, so completion belongs
    // to the whole loop, not to a round.
    Steps(36);  // a fifth into the second round
    EXPECT_NEAR(X(), c.X_In_Second_Round, 1e-3f);
    Steps(23);
    EXPECT_EQ(done.Calls, 0);
    Steps(2);
    EXPECT_EQ(done.Calls, 1);
    EXPECT_EQ(X(), c.X_End) << "a yoyo's second round ends where the first began";
  }
}

TEST_F(Tween_Fixture, Forever_Loop_Completes_Its_Round_When_Killed_With_Complete) {
  Counter done;
  auto tween = Tweens.Local_Move(Object, {10, 0, 0}, 0.5f).Loops(-1, e_Loop_Type::Yoyo).On_Complete(done.Call());
  Steps(60 * 10 + 10);  // ten seconds: twenty rounds, then a third of the next (towards 10)
  EXPECT_TRUE(tween.Active());
  EXPECT_GT(X(), 0);
  EXPECT_LT(X(), 10);
  // After twenty rounds the yoyo is on its way from 0 to 10, so completing takes it to 10, the end
  // of the round in progress, and not back to 0.
  tween.Kill(true);
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(done.Calls, 1);
  EXPECT_FALSE(tween.Active());
}

// ---------------------------------------------------------------------------------
// Sequences
// ---------------------------------------------------------------------------------
TEST_F(Tween_Fixture, Sequence_Places_Tweens_And_Fires_Its_Callback_Once_At_Its_Time) {
  Counter at_point_three, done;
  auto s = Tweens.Sequence();
  // The timeline is: scale from 0 to 0.3 s, first move to 0.5, second move to 0.7, interval to
  // 1.2. Append places a tween at the present end; the callback at 0.3 adds no length.
  s.Insert(0, Tweens.Scale(Object, {2, 2, 2}, 0.3f).Ease(e_Ease::Out_Back));
  s.Insert_Callback(0.3f, at_point_three.Call());
  s.Append(Tweens.Local_Move(Object, {5, 0, 0}, 0.2f));
  s.Append(Tweens.Local_Move(Object, {10, 0, 0}, 0.2f).Ease(e_Ease::Linear));  // starts from 5
  s.Append_Interval(0.5f);
  s.On_Complete(done.Call());
  s.Play();
  EXPECT_FLOAT_EQ(s.Duration(), 1.2f);

  Steps(17);  // 0.283 s
  EXPECT_EQ(at_point_three.Calls, 0);
  EXPECT_EQ(X(), 0) << "the appended moves wait for their time";
  Steps(2);
  EXPECT_EQ(at_point_three.Calls, 1);
  EXPECT_EQ(Object.Transform().Local_Scale(), (Vector3{2, 2, 2}));
  // The second move reads its start when its turn comes: 5 + 5 * 0.5 = 7.5. Had it read X when it
  // was made, it would stand at 5.
  Steps(17);  // 0.6 s: the second move half-way
  EXPECT_NEAR(X(), 7.5f, 0.1f);
  Steps(12);  // 0.8 s: the moves are done, the interval runs
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(done.Calls, 0);
  Steps(26);
  EXPECT_EQ(at_point_three.Calls, 1);
  EXPECT_EQ(done.Calls, 1);
  EXPECT_FALSE(s.Active());
}

TEST_F(Tween_Fixture, Restarting_Sequence_Rewinds_Its_Tweens_And_Fires_Callbacks_Each_Round) {
  Counter at_start, mid;
  auto s = Tweens.Sequence();
  s.Insert_Callback(0, at_start.Call());
  s.Insert(0.25f, Tweens.Local_Move(Object, {10, 0, 0}, 0.5f).Ease(e_Ease::Linear));
  s.Append(Tweens.Local_Move(Object, {20, 0, 0}, 0.5f).Ease(e_Ease::Linear));
  s.Insert_Callback(0.75f, mid.Call());
  s.Loops(2);
  // A round lasts 1.25 s, so by now the second has passed time 0 but not 0.75: at_start has two
  // calls and mid one. Without the rewind X would still be 20.
  Steps(81);  // 1.35 s: 0.1 s into the second round, before the first move
  EXPECT_EQ(X(), 0) << "the second round starts from the first move's start value";
  EXPECT_EQ(at_start.Calls, 2);
  EXPECT_EQ(mid.Calls, 1);
  // 126 frames are 2.1 s in all, which is 0.1 s into the second move: 10 + 10 * 0.2 = 12.
  Steps(45);  // 0.85 s into the second round
  EXPECT_EQ(mid.Calls, 2);
  EXPECT_NEAR(X(), 12, 1e-3f);
}

TEST_F(Tween_Fixture, A_Callback_Fires_In_The_Frame_That_Ends_Exactly_On_Its_Time) {
  // Quarter-second frames land exactly on the callbacks' times, in the middle and at
  // the end of the sequence.
  Counter middle, end;
  Tweens.Sequence().Append_Interval(1).Insert_Callback(0.5f, middle.Call()).Insert_Callback(1, end.Call());
  // Entry i is the count after (i + 1) * 0.25 s: 0.5 s is entry 1 and 1 s is entry 3. The last
  // entry is a frame beyond the end and must add no call.
  const int expected_middle[] = {0, 1, 1, 1, 1}, expected_end[] = {0, 0, 0, 1, 1};
  for (int frame = 0; frame < 5; ++frame) {
    World.Step_Frame(0.25f);
    EXPECT_EQ(middle.Calls, expected_middle[frame]) << "after frame " << frame + 1;
    EXPECT_EQ(end.Calls, expected_end[frame]) << "after frame " << frame + 1;
  }
}

TEST_F(Tween_Fixture, Kill_Stops_Where_It_Is_And_Kill_With_Complete_Jumps_To_The_End) {
  for (bool complete : {false, true}) {
    Object.Transform().Set_Local_Position({});
    Counter later, done;
    auto s = Tweens.Sequence()
                 .Insert(0, Tweens.Local_Move(Object, {10, 0, 0}, 1).Ease(e_Ease::Linear))
                 .Insert_Callback(0.8f, later.Call())
                 .On_Complete(done.Call());
    // Half a second is short of the callback at 0.8 s, so later can be called only by the
    // completing kill, which runs through what is still ahead. The plain kill calls neither later
    // nor done.
    Steps(30);
    s.Kill(complete);
    EXPECT_FALSE(s.Active());
    EXPECT_EQ(X(), complete ? 10 : 5) << complete;
    EXPECT_EQ(later.Calls, complete ? 1 : 0);
    EXPECT_EQ(done.Calls, complete ? 1 : 0);
    Steps(60);
    EXPECT_EQ(X(), complete ? 10 : 5);
    EXPECT_EQ(done.Calls, complete ? 1 : 0);
  }
}

TEST_F(Tween_Fixture, Started_Sequence_Refuses_New_Content) {
  auto s = Tweens.Sequence().Append_Interval(1);
  // One frame is enough to start the sequence, which plays here without a call to Play.
  Steps(1);
  auto late = Tweens.Local_Move(Object, {10, 0, 0}, 0.1f);
  s.Insert(0, late);
  EXPECT_TRUE(World.Log().Contains("the sequence has already started"));
  Steps(10);
  EXPECT_EQ(X(), 10) << "the refused tween plays on its own";
  auto forever = Tweens.Scale(Object, {2, 2, 2}, 1).Loops(-1);
  Tweens.Sequence().Insert(0, forever);
  EXPECT_TRUE(World.Log().Contains("loops forever"));
}

// ---------------------------------------------------------------------------------
// Killing, lost targets, callbacks that make and kill tweens
// ---------------------------------------------------------------------------------
TEST_F(Tween_Fixture, Tween_Of_A_Destroyed_Object_Ends_Silently) {
  Counter done, after;
  auto alone = Tweens.Local_Move(Object, {10, 0, 0}, 1).On_Complete(done.Call());
  auto& other = World.Create_Object("Other");
  Tweens.Sequence()
      .Insert(0, Tweens.Scale(Object, {3, 3, 3}, 1))
      .Insert(0, Tweens.Scale(other, {3, 3, 3}, 1))
      .Insert_Callback(0.9f, after.Call());
  Steps(10);
  World.Destroy(Object);
  Steps(60);
  EXPECT_FALSE(alone.Active());
  EXPECT_EQ(done.Calls, 0);
  EXPECT_EQ(after.Calls, 1) << "the sequence plays on without the lost tween";
  EXPECT_EQ(other.Transform().Local_Scale(), (Vector3{3, 3, 3}));
  alone.Kill(true);  // a handle to an ended tween is safe
  EXPECT_EQ(done.Calls, 0);
}

TEST_F(Tween_Fixture, Kill_Tweens_Of_Reaches_Components_And_Sequences) {
  auto& image = Object.Add_Component<Engine::Image>();
  auto& other = World.Create_Object("Other");
  auto fade = Tweens.Fade(image, 0, 1);
  auto move = Tweens.Local_Move(Object, {10, 0, 0}, 1);
  auto keep = Tweens.Local_Move(other, {10, 0, 0}, 1);
  // One sequence holds tweens of both objects, so the kill has to reach inside it and end Object's
  // scale without ending other's.
  auto s = Tweens.Sequence().Insert(0, Tweens.Scale(Object, {2, 2, 2}, 1)).Insert(0, Tweens.Scale(other, {2, 2, 2}, 1));
  Steps(6);
  Tweens.Kill_Tweens_Of(Object);
  float alpha = image.Color.a;
  Vector3 at = Object.Transform().Local_Position();
  Steps(60);
  EXPECT_FALSE(fade.Active());
  EXPECT_FALSE(move.Active());
  EXPECT_EQ(image.Color.a, alpha);
  EXPECT_EQ(Object.Transform().Local_Position(), at);
  EXPECT_EQ(other.Transform().Local_Position(), (Vector3{10, 0, 0}));
  EXPECT_EQ(other.Transform().Local_Scale(), (Vector3{2, 2, 2}));
  EXPECT_LT(Object.Transform().Local_Scale().x, 2);
  // keep and the sequence are inactive because they ran out after 1 s, not because they were
  // killed: other has reached its targets above.
  EXPECT_FALSE(keep.Active());
  EXPECT_FALSE(s.Active());
}

TEST_F(Tween_Fixture, Recycled_Record_Is_Not_Reached_Through_An_Old_Handle) {
  auto first = Tweens.Local_Move(Object, {1, 0, 0}, 0);
  Steps(1);
  ASSERT_FALSE(first.Active());
  auto second = Tweens.Local_Move(Object, {10, 0, 0}, 1);
  EXPECT_EQ(first.Id().Slot, second.Id().Slot) << "the pool reuses the record";
  // Both handles name the same slot, so the slot alone cannot tell them apart; the old handle has
  // to recognise that its own tween is gone and leave second running.
  first.Kill();
  EXPECT_TRUE(second.Active());
}

TEST_F(Tween_Fixture, Callbacks_May_Kill_And_Make_Tweens_During_The_Update) {
  auto& other = World.Create_Object("Other");
  auto victim = Tweens.Local_Move(other, {10, 0, 0}, 1);
  Engine::Tween made;
  Engine::Sequence s = Tweens.Sequence();
  Counter never;
  s.Insert_Callback(0.1f, Callback<>::From_Function([&] {
                      victim.Kill();
                      made = Tweens.Scale(Object, {2, 2, 2}, 0.1f);
                      s.Kill(true);  // completing the running sequence waits for its step to end
                    }));
  // 7 frames are 0.117 s, short of this time and of the move at 0.2 s, so the call and X = 7 can
  // come only from the completing kill.
  s.Insert_Callback(0.5f, never.Call());
  s.Insert(0.2f, Tweens.Local_Move(Object, {7, 0, 0}, 0.1f));
  Steps(7);
  EXPECT_FALSE(victim.Active());
  EXPECT_FALSE(s.Active());
  EXPECT_EQ(never.Calls, 1) << "completing fires the callbacks still ahead";
  EXPECT_EQ(X(), 7);
  EXPECT_TRUE(made.Active());
  Steps(7);
  EXPECT_EQ(Object.Transform().Local_Scale(), (Vector3{2, 2, 2}));
}

TEST_F(Tween_Fixture, Sequence_Killing_Itself_From_A_Callback_Stops_At_Once) {
  Counter later;
  Engine::Sequence s = Tweens.Sequence();
  // Both callbacks share one time and come up in the same step. The test counts on the one
  // inserted first running first; its kill must keep the second from being called in that very
  // step.
  s.Insert_Callback(0.1f, Callback<>::From_Function([&] { s.Kill(); }));
  s.Insert_Callback(0.1f, later.Call());
  Steps(30);
  EXPECT_EQ(later.Calls, 0);
  EXPECT_FALSE(s.Active());
}

// ---------------------------------------------------------------------------------
// Punches and shakes
// ---------------------------------------------------------------------------------
TEST_F(Tween_Fixture, Punches_Swing_And_Return_To_The_Start_Value) {
  // Start values other than the defaults show that a punch returns to where it began, not to scale
  // one or angle zero.
  Object.Transform().Set_Local_Scale({1, 2, 1});
  Object.Transform().Set_Local_Euler_Angles({0, 30, 0});
  Tweens.Punch_Scale(Object, {0.5f, 0.5f, 0}, 0.5f);
  Tweens.Punch_Position(Object, {0, 3, 0}, 0.5f, 6, 0.2f);
  Tweens.Punch_Rotation(Object, {0, 20, 0}, 0.5f);
  float widest = 1, highest = 0, lowest = 0;
  for (int i = 0; i < 30; ++i) {
    Steps(1);
    widest = std::max(widest, Object.Transform().Local_Scale().x);
    highest = std::max(highest, Object.Transform().Local_Position().y);
    lowest = std::min(lowest, Object.Transform().Local_Position().y);
  }
  EXPECT_GT(widest, 1.3f);
  EXPECT_GT(highest, 2);
  EXPECT_LT(lowest, 0);
  EXPECT_GT(lowest, -0.25f * highest) << "low elasticity keeps the back swing small";
  Steps(1);
  EXPECT_EQ(Object.Transform().Local_Scale(), (Vector3{1, 2, 1}));
  EXPECT_EQ(Object.Transform().Local_Position(), (Vector3{}));
  EXPECT_NEAR(Object.Transform().Local_Euler_Angles().y, 30, 1e-3f);
}

std::vector<Vector3> Shake_Path(uint64_t seed) {
  Engine::Runtime world({}, seed);
  auto& o = world.Create_Object("Shaken");
  o.Transform().Set_Local_Position({1, 1, 1});
  world.Tweens().Shake_Position(o, {2, 1, 0}, 0.5f, 20, 90);
  std::vector<Vector3> path;
  for (int i = 0; i < 31; ++i) {
    world.Step_Frame(Frame);
    path.push_back(o.Transform().Local_Position());
  }
  return path;
}

TEST(Shake, Repeats_With_The_Same_Seed_Stays_In_Reach_And_Ends_At_Rest) {
  std::vector<Vector3> a = Shake_Path(5), b = Shake_Path(5), c = Shake_Path(6);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  float reach = 0;
  for (Vector3 p : a) {
    EXPECT_LE(std::fabs(p.x - 1), 2.0f);
    EXPECT_LE(std::fabs(p.y - 1), 1.0f);
    EXPECT_EQ(p.z, 1) << "no strength, no shake";
    reach = std::max(reach, std::fabs(p.x - 1));
  }
  // Without this lower bound a shake that did not move at all would pass the limits above.
  EXPECT_GT(reach, 0.5f);
  EXPECT_EQ(a.back(), (Vector3{1, 1, 1}));
}

TEST_F(Tween_Fixture, Rotation_And_Scale_Shakes_End_At_Rest) {
  Tweens.Shake_Rotation(Object, {0, 0, 15}, 0.3f);
  Tweens.Shake_Scale(Object, {0.2f, 0.2f, 0.2f}, 0.3f);
  Steps(9);
  EXPECT_NE(Object.Transform().Local_Scale(), Vector3::One());
  Steps(10);
  EXPECT_EQ(Object.Transform().Local_Scale(), Vector3::One());
  Engine::Vector3 e = Object.Transform().Local_Euler_Angles();
  // Folds the angle around 0, so that a rest just below 360 counts as near zero: 359.9995 + 180
  // leaves 179.9995, and taking 180 away gives -0.0005.
  EXPECT_NEAR(std::fmod(e.z + 180, 360) - 180, 0, 1e-3f);
}

}  // namespace
