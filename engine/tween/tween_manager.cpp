/*
 * Plays timed value changes, and sequences of them, for the objects of a world. Making a tween
 * takes a pooled record, puts it in Playing_ and returns its slot and generation as a handle;
 * inserting it in a sequence moves it from Playing_ to that sequence's items. Update steps the
 * records in Playing_: Advance cuts the time covered into rounds, and Play_Round passes each part
 * to a sequence's items, which call Advance again, or to Apply, which writes the value. User
 * callbacks run in the midst of this, so ended records are marked Dead and released once stepping
 * is over.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/tween/tween_record.h"

namespace Engine {

namespace {

// Used as the time before a first step, so that an item at 0 still counts as passed: its test is
// from < At, which 0 < 0 would fail.
constexpr double Before_Start = -std::numeric_limits<double>::infinity();
constexpr double After_End = std::numeric_limits<double>::infinity();
// Round number of a tween that loops forever is capped here (far beyond any real run).
constexpr int64_t Forever_Rounds = int64_t{1} << 52;

// Rounds in all; a round of no length plays once whatever its loops.
int64_t Round_Count(const Tween_Record& r) {
  // Also keeps a zero-length forever tween finite, so it ends instead of looping on the spot.
  if (r.Duration <= 0) return 1;
  return r.Loops < 0 ? Forever_Rounds : r.Loops;
}

// Own time at which the record has played all its rounds.
double Total_Time(const Tween_Record& r) {
  if (r.Duration > 0 && r.Loops < 0) return After_End;
  return r.Delay + static_cast<double>(r.Duration) * static_cast<double>(Round_Count(r));
}

// The round a position (seconds after the delay) falls in. A round's end belongs to it
// when moving forwards, and its start when moving backwards.
int64_t Round_Of(const Tween_Record& r, double position, bool forward) {
  // With a Duration of 2, position 4 is the end of round 1 going forwards (ceil(2) - 1) and the
  // start of round 2 going backwards (floor(2)). The clamp keeps the very end of the last round
  // from counting as a round more.
  if (r.Duration <= 0 || position <= 0) return 0;
  double q = position / r.Duration;
  double round = forward ? std::ceil(q) - 1 : std::floor(q);
  return static_cast<int64_t>(std::clamp(round, 0.0, static_cast<double>(Round_Count(r) - 1)));
}

bool Drives(const Tween_Record& r, const Ref_Target& target) {
  const Ref_Target* t = r.Target.Get();
  if (!t) return false;
  if (t == &target) return true;
  auto* component = dynamic_cast<const Component*>(t);
  return component && static_cast<const Ref_Target*>(&component->Object()) == &target;
}

}  // namespace

Tween_Manager& Tween_Manager::Of(World& world) { return *world.Service<Tween_Manager>(); }

Tween_Manager::Tween_Manager(World& world) : World_(world) {}

// Defined here because the header only declares Tween_Record, and destroying the unique_ptrs needs
// the full type.
Tween_Manager::~Tween_Manager() = default;

// ---------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------
Tween_Record* Tween_Manager::Find(Tween_Id id) const {
  // A slot is reused after its record is released, so the generation must match too; a handle to
  // an earlier tween then finds nothing rather than the new one.
  if (id.Slot >= Records_.size()) return nullptr;
  Tween_Record* r = Records_[id.Slot].get();
  return r->In_Use && r->Generation == id.Generation ? r : nullptr;
}

Tween_Id Tween_Manager::Id_Of(const Tween_Record& record) const { return {record.Slot, record.Generation}; }

Tween_Record& Tween_Manager::Acquire() {
  uint32_t slot;
  if (!Free_Slots_.empty()) {
    slot = Free_Slots_.back();
    Free_Slots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(Records_.size());
    Records_.push_back(std::make_unique<Tween_Record>());
  }
  Tween_Record& r = *Records_[slot];
  // Everything but the generation and the items' storage starts afresh.
  uint32_t generation = r.Generation;
  // Moved out and back around the reset so that a reused sequence record keeps the capacity of its
  // item list.
  std::vector<Sequence_Item> items = std::move(r.Items);
  r = Tween_Record{};
  r.Slot = slot;
  r.Generation = generation;
  r.Items = std::move(items);
  r.In_Use = true;
  // Every new record starts as one that plays on its own; Insert takes it out of the list again.
  Playing_.push_back(slot);
  return r;
}

void Tween_Manager::Release(uint32_t slot) {
  Tween_Record& r = *Records_[slot];
  // A sequence owns its nested records, which are not in Playing_, so they can only be given back
  // through it, at whatever depth.
  for (const auto& item : r.Items)
    if (item.Child != No_Slot) Release(item.Child);
  r.Items.clear();
  r.In_Use = false;
  // Makes every handle to this use of the slot stale. On wrapping round, generation 0 is skipped.
  ++r.Generation;
  if (r.Generation == 0) r.Generation = 1;
  r.Target.Reset();
  r.Getter = nullptr;
  r.Setter = nullptr;
  r.On_Complete = {};
  Free_Slots_.push_back(slot);
}

void Tween_Manager::Release_Dead() {
  // Looks only at records that play on their own. A nested record that is Dead keeps its slot
  // until its whole sequence goes, as the sequence's item still refers to it.
  std::erase_if(Playing_, [this](uint32_t slot) {
    if (!Records_[slot]->Dead) return false;
    Release(slot);
    return true;
  });
}

Tween_Record& Tween_Manager::Root_Of(Tween_Record& record) const {
  Tween_Record* r = &record;
  while (r->Parent != No_Slot) r = Records_[r->Parent].get();
  return *r;
}

// ---------------------------------------------------------------------------------
// Making tweens
// ---------------------------------------------------------------------------------
Tween_Record& Tween_Manager::Make(Ref_Target& target, e_Tween_Property property, e_Tween_Shape shape, Vector3 goal,
                                  float duration) {
  Tween_Record& r = Acquire();
  r.Target.Reset(&target);
  r.Property = property;
  r.Shape = shape;
  r.Goal = goal;
  r.Duration = std::max(0.0f, duration);
  return r;
}

Tween Tween_Manager::To(Scene_Object& object, e_Tween_Property property, Vector3 goal, float duration) {
  return Tween(this, Id_Of(Make(object, property, e_Tween_Shape::To, goal, duration)));
}

Tween Tween_Manager::Punch(Scene_Object& object, e_Tween_Property property, Vector3 punch, float duration, int vibrato,
                           float elasticity) {
  Tween_Record& r = Make(object, property, e_Tween_Shape::Punch, punch, duration);
  r.Vibrato = std::max(0, vibrato);
  r.Elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  return Tween(this, Id_Of(r));
}

Tween Tween_Manager::Shake(Scene_Object& object, e_Tween_Property property, Vector3 strength, float duration,
                           int vibrato, float randomness) {
  Tween_Record& r = Make(object, property, e_Tween_Shape::Shake, strength, duration);
  r.Vibrato = std::max(0, vibrato);
  r.Randomness = std::clamp(randomness, 0.0f, 180.0f);
  return Tween(this, Id_Of(r));
}

Tween Tween_Manager::Move(Scene_Object& object, Vector3 to, float duration) {
  return To(object, e_Tween_Property::Position, to, duration);
}

Tween Tween_Manager::Local_Move(Scene_Object& object, Vector3 to, float duration) {
  return To(object, e_Tween_Property::Local_Position, to, duration);
}

Tween Tween_Manager::Scale(Scene_Object& object, Vector3 to, float duration) {
  return To(object, e_Tween_Property::Local_Scale, to, duration);
}

Tween Tween_Manager::Rotate(Scene_Object& object, Vector3 euler_to, float duration) {
  return To(object, e_Tween_Property::Rotation, euler_to, duration);
}

Tween Tween_Manager::Local_Rotate(Scene_Object& object, Vector3 euler_to, float duration) {
  return To(object, e_Tween_Property::Local_Rotation, euler_to, duration);
}

Tween Tween_Manager::Tween_Float(Ref_Target& owner, std::function<float()> getter, std::function<void(float)> setter,
                                 float to, float duration) {
  // A float travels in the x of the goal vector; y and z stay 0.
  Tween_Record& r = Make(owner, e_Tween_Property::Float, e_Tween_Shape::To, {to, 0, 0}, duration);
  r.Getter = std::move(getter);
  r.Setter = std::move(setter);
  return Tween(this, Id_Of(r));
}

Tween Tween_Manager::Punch_Position(Scene_Object& object, Vector3 punch, float duration, int vibrato,
                                    float elasticity) {
  return Punch(object, e_Tween_Property::Local_Position, punch, duration, vibrato, elasticity);
}

Tween Tween_Manager::Punch_Scale(Scene_Object& object, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(object, e_Tween_Property::Local_Scale, punch, duration, vibrato, elasticity);
}

Tween Tween_Manager::Punch_Rotation(Scene_Object& object, Vector3 punch, float duration, int vibrato,
                                    float elasticity) {
  return Punch(object, e_Tween_Property::Local_Rotation, punch, duration, vibrato, elasticity);
}

Tween Tween_Manager::Shake_Position(Scene_Object& object, Vector3 strength, float duration, int vibrato,
                                    float randomness) {
  return Shake(object, e_Tween_Property::Local_Position, strength, duration, vibrato, randomness);
}

Tween Tween_Manager::Shake_Rotation(Scene_Object& object, Vector3 strength, float duration, int vibrato,
                                    float randomness) {
  return Shake(object, e_Tween_Property::Local_Rotation, strength, duration, vibrato, randomness);
}

Tween Tween_Manager::Shake_Scale(Scene_Object& object, Vector3 strength, float duration, int vibrato,
                                 float randomness) {
  return Shake(object, e_Tween_Property::Local_Scale, strength, duration, vibrato, randomness);
}

Sequence Tween_Manager::Sequence() {
  Tween_Record& r = Acquire();
  r.Is_Sequence = true;
  return Engine::Sequence(this, Id_Of(r));
}

// ---------------------------------------------------------------------------------
// Stepping
//
// A record's own time runs from 0 (its delay first, then its rounds). Moving it from one
// time to another plays each round in between; a sequence passes the part of each round
// on to its items, in order when moving forwards and in reverse when moving backwards
// (a yoyo's way back, or a restart jumping to the start), so that where items overlap
// the one that plays latest in time wins.
// ---------------------------------------------------------------------------------
void Tween_Manager::Update(float delta_seconds) {
  // While this is above zero, Kill only marks records, so the references held by the steps below
  // stay on the same tween.
  ++Busy_;
  // Records made during the pass wait for the next frame.
  size_t count = Playing_.size();
  // Goes by index because a callback that makes a tween appends to Playing_, which may move its
  // storage.
  for (size_t i = 0; i < count; ++i) {
    Tween_Record& r = *Records_[Playing_[i]];
    if (r.Dead || r.Paused) continue;
    Step(r, delta_seconds);
    // Completions asked for by this tree's callbacks run as soon as its step is over, not at the
    // end of the pass.
    Run_Pending_Completes();
  }
  --Busy_;
  Release_Dead();
}

void Tween_Manager::Step(Tween_Record& root, float delta_seconds) {
  // Nested records may have been given another delay or loop count since they were inserted, so
  // the length is worked out again before anything plays.
  if (!root.Begun && root.Is_Sequence) Refresh_Duration(root);
  // The first step comes from before time 0 rather than from 0 itself, so that it includes what
  // lies exactly at 0.
  double from = root.Begun ? root.Position : Before_Start;
  double to = (root.Begun ? root.Position : 0.0) + delta_seconds;
  root.Stepping = true;
  Advance(root, from, to, true);
  root.Stepping = false;
}

void Tween_Manager::Advance(Tween_Record& r, double from, double to, bool fire) {
  // Set before the early returns, so that time spent in the delay or past the end is kept as well.
  r.Position = to;
  r.Begun = true;
  if (from == to) return;
  bool forward = to > from;
  double span = r.Duration, total = Total_Time(r);
  // Nothing to play: going forwards, still in the delay or already past the end; going backwards,
  // not yet out of the delay or still beyond the end. The second test also keeps a finished nested
  // record from completing again as its sequence runs on.
  if (forward ? (to < r.Delay || from >= total) : (from <= r.Delay || to >= total)) return;
  double a = std::min(from, total) - r.Delay;
  double b = std::clamp(to, static_cast<double>(r.Delay), total) - r.Delay;
  // Coming out of the delay counts as entering from before the start. A step that had stopped
  // exactly on the delay gives a = 0 instead, and items at 0, already passed then, do not fire
  // twice.
  if (forward && a < 0) a = Before_Start;
  int64_t first = Round_Of(r, a, forward), last = Round_Of(r, b, forward);
  // With a Duration of 1, 3 loops and no delay, a step from 0.8 to 2.3 plays round 0 from 0.8 to
  // 1, round 1 whole and round 2 up to 0.3. One long frame thus skips no callback in between.
  for (int64_t k = first;; k += forward ? 1 : -1) {
    double round_start = static_cast<double>(k) * span;
    double round_from;
    if (k == first) {
      round_from = a - round_start;
    } else if (r.Loop_Type == e_Loop_Type::Restart) {
      // The content jumps back to its other end without firing anything on the way.
      Play_Round(r, k, forward ? span : 0.0, forward ? 0.0 : span, false);
      if (r.Dead) return;
      round_from = forward ? Before_Start : After_End;
    } else {
      // Starting on the edge itself, not before it, keeps a callback at a yoyo's turning point
      // from firing once on the way in and again on the way out.
      round_from = forward ? 0.0 : span;
    }
    double round_to = k == last ? b - round_start : (forward ? span : 0.0);
    Play_Round(r, k, round_from, round_to, fire);
    if (r.Dead || k == last) break;
  }
  if (!r.Dead && forward && to >= total) Finish(r, fire);
}

void Tween_Manager::Play_Round(Tween_Record& r, int64_t round, double from, double to, bool fire) {
  // Odd rounds run mirrored: with a Duration of 2, the part from 0.5 to 1.5 becomes 1.5 to 0.5,
  // which Play_Items then sees as moving backwards.
  if (r.Loop_Type == e_Loop_Type::Yoyo && round % 2 == 1) {
    from = r.Duration - from;
    to = r.Duration - to;
  }
  if (r.Is_Sequence) Play_Items(r, from, to, fire);
  else Apply(r, std::clamp(to, 0.0, static_cast<double>(r.Duration)));
}

void Tween_Manager::Play_Items(Tween_Record& s, double from, double to, bool fire) {
  // Items are not added once a sequence has begun, so indices stay valid; records may
  // be added by callbacks, so each is looked up afresh.
  size_t count = s.Items.size();
  bool forward = to >= from;
  for (size_t n = 0; n < count; ++n) {
    const Sequence_Item& item = s.Items[forward ? n : count - 1 - n];
    if (item.Child == No_Slot) {
      // The end of a step is included and its start is not, so a callback on the border of two
      // steps fires once: with At = 1, a step from 0.9 to 1 fires it and the next, from 1 to 1.1,
      // does not.
      bool passed = forward ? (from < item.At && item.At <= to) : (to <= item.At && item.At < from);
      if (fire && passed) {
        Callback<> call = item.Call;  // a copy: the call may end this sequence
        call();
      }
    } else if (Tween_Record& child = *Records_[item.Child]; !child.Dead) {
      // Shifts to the child's own time: for an item at 2, the parent's 1.5 to 2.5 is the child's
      // -0.5 to 0.5.
      Advance(child, from - item.At, to - item.At, fire);
    }
    // A callback may have killed this sequence; the rest of its items must then not play.
    if (s.Dead) return;
  }
}

void Tween_Manager::Apply(Tween_Record& r, double position) {
  Ref_Target* target = r.Target.Get();
  if (!target) {
    r.Dead = true;
    return;
  }
  // Read at the first write rather than on making, so a tween placed after another in a sequence
  // starts from where that one left the value.
  if (!r.Started) Start_Tween_Value(r, *target);
  // A tween of no length goes straight to its end value, which also avoids dividing by zero.
  float t = r.Duration > 0 ? static_cast<float>(position / r.Duration) : 1.0f;
  Write_Tween_Value(r, *target, t, World_.Random());
}

void Tween_Manager::Finish(Tween_Record& r, bool fire) {
  // A nested record stays alive, since a looping sequence plays it again. Dead is set before the
  // callback, so a Kill from inside it on the same tween does nothing.
  if (r.Parent == No_Slot) r.Dead = true;
  if (!fire) return;
  Callback<> call = r.On_Complete;  // a copy: the call may set another one
  call();
}

void Tween_Manager::Refresh_Duration(Tween_Record& s) {
  for (const auto& item : s.Items) {
    if (item.Child == No_Slot) continue;
    Tween_Record& child = *Records_[item.Child];
    if (child.Is_Sequence) Refresh_Duration(child);
    // The length only ever grows here, so an interval appended after the last item is kept: 3
    // seconds stay 3 when the children end at 2.
    s.Duration = std::max(s.Duration, static_cast<float>(item.At + Total_Time(child)));
  }
}

// ---------------------------------------------------------------------------------
// Killing
// ---------------------------------------------------------------------------------
void Tween_Manager::Kill(Tween_Id id, bool complete) {
  Tween_Record* r = Find(id);
  if (!r || r->Dead) return;
  if (!complete) {
    r->Dead = true;
    if (Busy_ == 0) Release_Dead();
  } else if (Root_Of(*r).Stepping) {
    Pending_Completes_.push_back(id);
  } else {
    Complete_Now(*r);
  }
}

void Tween_Manager::Complete_Now(Tween_Record& r) {
  ++Busy_;
  Tween_Record& root = Root_Of(r);
  // Marks the whole tree, so that completing kills made by the callbacks below are queued instead
  // of nesting.
  root.Stepping = true;
  if (!r.Begun && r.Is_Sequence) Refresh_Duration(r);
  double from = r.Begun ? r.Position : Before_Start;
  double end = Total_Time(r);
  if (end == After_End) {
    double played = std::max(0.0, from - r.Delay);
    // A tween that loops forever has no end, so it completes at the end of its current round: with
    // a Duration of 2 and no delay, position 5 is in round 2 and the end is 6.
    end = r.Delay + static_cast<double>(Round_Of(r, played, true) + 1) * r.Duration;
  }
  // A nested record can already be past its end; the max then makes both times equal, and Advance
  // plays and fires nothing.
  Advance(r, from, std::max(from, end), true);
  if (!r.Dead) {
    // Played to the end of its round without finishing: one that loops forever, or one
    // inside a sequence, which the sequence would otherwise play again.
    if (Total_Time(r) == After_End) Finish(r, true);
    r.Dead = true;
  }
  // Must be cleared before the queue is run, or the requests of this very tree would be put off
  // again.
  root.Stepping = false;
  Run_Pending_Completes();
  --Busy_;
  if (Busy_ == 0) Release_Dead();
}

void Tween_Manager::Run_Pending_Completes() {
  // Completing may ask for more; those whose tree is stepping stay for a later call.
  size_t i = 0;
  while (i < Pending_Completes_.size()) {
    Tween_Record* r = Find(Pending_Completes_[i]);
    if (r && !r->Dead && Root_Of(*r).Stepping) {
      ++i;
      continue;
    }
    // Taken out before completing, because Complete_Now runs this queue itself and would meet the
    // same entry again.
    Pending_Completes_.erase(Pending_Completes_.begin() + static_cast<std::ptrdiff_t>(i));
    if (r && !r->Dead) Complete_Now(*r);
  }
}

void Tween_Manager::Kill_Tweens_Of(const Ref_Target& target, bool complete) {
  // Tweens made by callbacks during this are left alone.
  size_t count = Records_.size();
  for (size_t slot = 0; slot < count; ++slot) {
    Tween_Record& r = *Records_[slot];
    if (r.In_Use && !r.Dead && Drives(r, target)) Kill(Id_Of(r), complete);
  }
}

// ---------------------------------------------------------------------------------
// Building sequences
// ---------------------------------------------------------------------------------
void Tween_Manager::Insert(Tween_Id sequence, double seconds, const Tween_Handle& child) {
  Tween_Record* s = Find(sequence);
  // A handle from another manager is treated as ended, since its slot number means nothing here.
  Tween_Record* c = child.Manager_ == this ? Find(child.Id_) : nullptr;
  if (!s || s->Dead) return;
  const char* refusal = nullptr;
  if (s->Begun) refusal = "the sequence has already started";
  else if (!c || c->Dead) refusal = "the tween has ended or belongs to another world";
  else if (c->Parent != No_Slot || c->Begun) refusal = "the tween is already playing";
  else if (&Root_Of(*s) == c) refusal = "a sequence cannot hold itself";
  else if (c->Loops < 0 && (c->Duration > 0 || c->Is_Sequence)) refusal = "the tween loops forever";
  if (refusal) {
    World_.Log().Error(std::string("Tween sequence: cannot insert: ") + refusal);
    return;
  }
  seconds = std::max(0.0, seconds);
  // From here on only the sequence steps the child; left in the list, it would be stepped by
  // Update as well.
  std::erase(Playing_, c->Slot);
  c->Parent = s->Slot;
  s->Items.push_back({seconds, c->Slot, {}});
  if (c->Is_Sequence) Refresh_Duration(*c);
  // A child at 1 with a delay of 0.5 and 3 rounds of 2 seconds ends at 7.5. Sequences that hold
  // this one are not lengthened here; Refresh_Duration does that before their first step.
  s->Duration = std::max(s->Duration, static_cast<float>(seconds + Total_Time(*c)));
}

void Tween_Manager::Insert_Callback(Tween_Id sequence, double seconds, Callback<> callback) {
  Tween_Record* s = Find(sequence);
  if (!s || s->Dead) return;
  if (s->Begun) {
    World_.Log().Error("Tween sequence: cannot insert a callback: the sequence has already started");
    return;
  }
  seconds = std::max(0.0, seconds);
  s->Items.push_back({seconds, No_Slot, std::move(callback)});
  // Lengthens the sequence to reach the callback, which would otherwise lie past the end and never
  // be passed.
  s->Duration = std::max(s->Duration, static_cast<float>(seconds));
}

void Tween_Manager::Append_Interval(Tween_Id sequence, float seconds) {
  Tween_Record* s = Find(sequence);
  if (!s || s->Dead) return;
  if (s->Begun) {
    World_.Log().Error("Tween sequence: cannot append an interval: the sequence has already started");
    return;
  }
  // Adds no item, only empty time at the end: a length of 3 and an interval of 0.5 give 3.5.
  // Negative intervals count as 0.
  s->Duration += std::max(0.0f, seconds);
}

}  // namespace Engine
