#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace Engine {

Routine_Scheduler::~Routine_Scheduler() { Close(); }

Routine_Id Routine_Scheduler::Start(Component& starter, Routine routine) {
  Scene_Object& owner = starter.Object();
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  if (!owner.Active_In_Hierarchy() || Closed_) {
    World_.Log().Warning("A routine was not started: \"" + owner.Path() + "\" is inactive.");
    handle.destroy();
    return {};
  }
  handle.promise().Owner_World = &World_;
  handle.promise().Starter = &starter;
  uint64_t id = Next_Id_++;
  Entries_.push_back({handle, &owner, &starter, id});
  Resume_Entry(Entries_.size() - 1);
  return {id};
}

void Routine_Scheduler::Resume_Entry(size_t index) {
  Entries_[index].Running = true;
  Routine::Handle handle = Entries_[index].Handle;
  ++Resuming_Depth_;
  handle.resume();
  --Resuming_Depth_;
  // The vector may have grown meanwhile; the entry keeps its index.
  Entry& entry = Entries_[index];
  entry.Running = false;
  if (handle.done() || entry.Cancelled) Destroy_Entry(entry);
  if (Resuming_Depth_ == 0) Compact();
}

void Routine_Scheduler::Resume(e_Routine_Stage stage) {
  ++Resuming_Depth_;
  // Routines started meanwhile are appended and wait for a later stage.
  size_t count = Entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!Wakes(i, stage)) continue;
    Entries_[i].Handle.promise().Wait = e_Routine_Wait::None;
    Resume_Entry(i);
  }
  --Resuming_Depth_;
  if (Resuming_Depth_ == 0) Compact();
}

bool Routine_Scheduler::Wakes(size_t index, e_Routine_Stage stage) {
  Entry& entry = Entries_[index];
  if (!entry.Handle || entry.Running) return false;
  auto& p = entry.Handle.promise();
  if (stage == e_Routine_Stage::Physics_Step) return p.Wait == e_Routine_Wait::Physics_Step;
  if (World_.Frame_Count() <= p.Suspend_Frame) return false;
  switch (p.Wait) {
    case e_Routine_Wait::Seconds: return World_.Time() + Clock_Tolerance >= p.Wake_Time;
    case e_Routine_Wait::Next_Frame: return true;
    case e_Routine_Wait::Condition: {
      // The condition may stop this very routine (switching its object off); it counts
      // as running meanwhile, so the stop is deferred to after the call.
      entry.Running = true;
      bool met = !p.Condition || p.Condition();
      Entry& after = Entries_[index];
      after.Running = false;
      if (after.Cancelled) {
        Destroy_Entry(after);
        return false;
      }
      return met;
    }
    default: return false;
  }
}

void Routine_Scheduler::Destroy_Entry(Entry& entry) {
  entry.Handle.destroy();
  entry.Handle = {};
  Dirty_ = true;
}

void Routine_Scheduler::Compact() {
  if (!Dirty_) return;
  std::erase_if(Entries_, [](const Entry& e) { return !e.Handle; });
  Dirty_ = false;
}

void Routine_Scheduler::Stop(Routine_Id id) {
  Stop_If([id](const Entry& e) { return e.Id == id.Value; });
}

void Routine_Scheduler::Stop_Routines_Of(const Scene_Object& owner) {
  Stop_If([&owner](const Entry& e) { return e.Owner == &owner; });
}

void Routine_Scheduler::Stop_Routines_Started_By(const Component& starter) {
  Stop_If([&starter](const Entry& e) { return e.Starter == &starter; });
}

template <class Match>
void Routine_Scheduler::Stop_If(Match match) {
  for (auto& entry : Entries_) {
    if (!entry.Handle || !match(entry)) continue;
    // One inside its own resume is destroyed once it suspends.
    if (entry.Running) entry.Cancelled = true;
    else Destroy_Entry(entry);
  }
  if (Resuming_Depth_ == 0) Compact();
}

void Routine_Scheduler::Close() {
  Closed_ = true;
  for (auto& entry : Entries_)
    if (entry.Handle) entry.Handle.destroy();
  Entries_.clear();
}

void Routine::promise_type::unhandled_exception() {
  // Game code does not throw; a routine that does anyway ends here instead of taking
  // the frame down with it, and says whose it was. Its starter is alive: a routine
  // never runs after its starter is destroyed.
  if (!Owner_World) return;
  std::string what = "an unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::string starter = "a component";
  if (Starter) {
    starter = "\"" + Starter->Object().Path() + "\"";
    if (Starter->Class()) starter += " (" + Starter->Class()->Name + ")";
  }
  Owner_World->Log().Error("A routine started by " + starter + " ended with an exception: " + what);
}

namespace {
void Suspend(Routine::Handle h, e_Routine_Wait wait) {
  auto& p = h.promise();
  p.Wait = wait;
  p.Suspend_Frame = p.Owner_World->Frame_Count();
}
}  // namespace

void Wait_Seconds::await_suspend(Routine::Handle h) const {
  Suspend(h, e_Routine_Wait::Seconds);
  h.promise().Wake_Time = h.promise().Owner_World->Time() + Seconds;
}

void Next_Frame::await_suspend(Routine::Handle h) const { Suspend(h, e_Routine_Wait::Next_Frame); }

void Next_Physics_Step::await_suspend(Routine::Handle h) const { Suspend(h, e_Routine_Wait::Physics_Step); }

void Wait_Until::await_suspend(Routine::Handle h) const {
  Suspend(h, e_Routine_Wait::Condition);
  h.promise().Condition = Condition;
}

}  // namespace Engine
