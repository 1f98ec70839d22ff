/*
 * Passes handle calls on to the manager's records. The id is looked up again on each call, so an
 * empty handle or one whose record was released falls through without effect. Plain settings are
 * written straight into the record, while killing and sequence building go through the manager,
 * which keeps its lists and durations in step.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_record.h"

namespace Engine {

bool Tween_Handle::Active() const {
  Tween_Record* r = Manager_ ? Manager_->Find(Id_) : nullptr;
  return r && !r->Dead;
}

void Tween_Handle::Kill(bool complete) const {
  if (Manager_) Manager_->Kill(Id_, complete);
}

void Tween_Handle::Pause() const {
  if (Tween_Record* r = Manager_ ? Manager_->Find(Id_) : nullptr) r->Paused = true;
}

void Tween_Handle::Play() const {
  if (Tween_Record* r = Manager_ ? Manager_->Find(Id_) : nullptr) r->Paused = false;
}

float Tween_Handle::Duration() const {
  Tween_Record* r = Manager_ ? Manager_->Find(Id_) : nullptr;
  return r && !r->Dead ? r->Duration : 0.0f;
}

void Tween_Handle::Set_Delay(float seconds) const {
  if (Tween_Record* r = Manager_ ? Manager_->Find(Id_) : nullptr) r->Delay = std::max(0.0f, seconds);
}

void Tween_Handle::Set_Loops(int count, e_Loop_Type type) const {
  Tween_Record* r = Manager_ ? Manager_->Find(Id_) : nullptr;
  if (!r) return;
  // Insert refuses endless tweens, but a loop can also be set after insertion, and it would give
  // the sequence an infinite length.
  if (count == -1 && r->Parent != No_Slot) {
    Manager_->World_.Log().Error("Tween: a tween inside a sequence cannot loop forever");
    return;
  }
  r->Loops = count == -1 ? -1 : std::max(1, count);
  r->Loop_Type = type;
}

void Tween_Handle::Set_On_Complete(Callback<> callback) const {
  if (Tween_Record* r = Manager_ ? Manager_->Find(Id_) : nullptr) r->On_Complete = std::move(callback);
}

Tween& Tween::Ease(e_Ease ease) {
  if (Tween_Record* r = Manager_ ? Manager_->Find(Id_) : nullptr) r->Ease = ease;
  return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween_Handle& tween) {
  if (Manager_) Manager_->Insert(Id_, seconds, tween);
  return *this;
}

Sequence& Sequence::Insert_Callback(float seconds, Callback<> callback) {
  if (Manager_) Manager_->Insert_Callback(Id_, seconds, std::move(callback));
  return *this;
}

// Duration() is the length built so far: after a 0.5 second tween and a 0.2 second interval, the
// next one lands at 0.7.
Sequence& Sequence::Append(const Tween_Handle& tween) { return Insert(Duration(), tween); }

Sequence& Sequence::Append_Interval(float seconds) {
  if (Manager_) Manager_->Append_Interval(Id_, seconds);
  return *this;
}

}  // namespace Engine
