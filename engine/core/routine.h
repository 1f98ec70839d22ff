// Timed routines: C++20 coroutines that wait for game time, the next frame or the next
// physics step.
//
//   Engine::Routine Blink(Light* l) {
//     for (;;) { l->Toggle(); co_await Engine::Wait_Seconds(0.5f); }
//   }
//   Start_Routine(Blink(light));   // from a component
//
// A routine belongs to the scene object of the component that started it. It runs at
// once up to its first co_await, and ends when its body returns or when that object is
// deactivated or destroyed (the coroutine frame is then destroyed, with its locals).
// Time waits resume in the routine stage of a later frame, never in the frame in which
// they were asked for, so a wait of 0 still lets the current frame finish first.
//
// A routine's coroutine frame comes from a cache of freed frames kept by each thread
// (engine/core/routine_frames.cpp), so that starting a routine in a steady frame takes
// nothing from the heap once a frame of its size has been freed before.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

class World;
class Component;

// What a suspended routine waits for.
enum class e_Routine_Wait : uint8_t { None, Seconds, Next_Frame, Physics_Step, Condition };

// The coroutine type of a routine. Move-only; handed to Start_Routine.
class Routine {
 public:
  struct promise_type {
    e_Routine_Wait Wait = e_Routine_Wait::None;
    double Wake_Time = 0;                // game time to resume at, for Seconds
    uint64_t Suspend_Frame = 0;          // frame in which it suspended
    std::function<bool()> Condition;     // for Wait_Until
    World* Owner_World = nullptr;        // set when the routine is started
    const Component* Starter = nullptr;  // the component that started it, for messages

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : Handle_(h) {}
  Routine(Routine&& o) noexcept : Handle_(std::exchange(o.Handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (Handle_) Handle_.destroy();
      Handle_ = std::exchange(o.Handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (Handle_) Handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(Handle_, {}); }

 private:
  Handle Handle_;
};

// Awaitable base: records what the routine waits for.
struct Routine_Wait_Base {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

// Waits this many seconds of game time.
struct Wait_Seconds : Routine_Wait_Base {
  explicit Wait_Seconds(float seconds) : Seconds(seconds) {}
  float Seconds;
  void await_suspend(Routine::Handle h) const;
};

// Waits for the routine stage of the next frame.
struct Next_Frame : Routine_Wait_Base {
  void await_suspend(Routine::Handle h) const;
};

// Waits until the next physics step has completed.
struct Next_Physics_Step : Routine_Wait_Base {
  void await_suspend(Routine::Handle h) const;
};

// Waits until `condition` returns true, tested once a frame in the routine stage.
// Await it as a named local, not a temporary: g++ 12 can destroy a co_await operand
// with a non-trivial destructor twice, which would release the captures twice.
struct Wait_Until : Routine_Wait_Base {
  explicit Wait_Until(std::function<bool()> condition) : Condition(std::move(condition)) {}
  std::function<bool()> Condition;
  void await_suspend(Routine::Handle h) const;
};

// Identifies a started routine, for stopping it early.
struct Routine_Id {
  uint64_t Value = 0;
  explicit operator bool() const { return Value != 0; }
  bool operator==(const Routine_Id&) const = default;
};

}  // namespace Engine
