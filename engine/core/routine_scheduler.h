// The routines of one world: started by components, resumed in the routine stages of the
// frame, stopped with their object, their starter or on request.
//
// A routine runs at once up to its first wait. The frame resumes the routines that wait
// for a physics step after each step, and the others (time, next frame, condition) in its
// routine stage, never in the frame in which they suspended. Routines may start and stop
// routines, their own included, while they run: an entry stopped inside its own resume is
// destroyed once it suspends, and the list is compacted only when no resume is under way.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/routine.h"

namespace Engine {

class World;
class Component;
class Scene_Object;

// The stages of a frame that resume routines.
enum class e_Routine_Stage : uint8_t {
  Physics_Step,  // after each physics step: routines waiting for a physics step
  Frame,         // after the frame ticks: routines waiting for time, a frame or a condition
};

class Routine_Scheduler {
 public:
  explicit Routine_Scheduler(World& world) : World_(world) {}
  ~Routine_Scheduler();
  Routine_Scheduler(const Routine_Scheduler&) = delete;
  Routine_Scheduler& operator=(const Routine_Scheduler&) = delete;

  // A routine of `starter`, on its object: it ends with the object's deactivation or
  // destruction, and with the starter's own destruction. Refused (an empty id, with a
  // warning) while the object is inactive or after Close.
  Routine_Id Start(Component& starter, Routine routine);
  void Stop(Routine_Id id);
  void Stop_Routines_Of(const Scene_Object& owner);
  void Stop_Routines_Started_By(const Component& starter);
  // Resumes the routines whose wait ends in this stage.
  void Resume(e_Routine_Stage stage);
  // Destroys every routine and refuses new ones: the world is being torn down.
  void Close();

 private:
  struct Entry {
    Routine::Handle Handle;
    const Scene_Object* Owner = nullptr;
    const Component* Starter = nullptr;
    uint64_t Id = 0;
    bool Running = false;    // inside its resume right now
    bool Cancelled = false;  // stopped while running: destroyed when it suspends
  };

  bool Wakes(size_t index, e_Routine_Stage stage);
  void Resume_Entry(size_t index);
  void Destroy_Entry(Entry& entry);
  template <class Match>
  void Stop_If(Match match);
  void Compact();

  World& World_;
  std::vector<Entry> Entries_;
  uint64_t Next_Id_ = 1;
  bool Dirty_ = false;  // some entries are destroyed and wait for Compact
  int Resuming_Depth_ = 0;
  bool Closed_ = false;
};

}  // namespace Engine
