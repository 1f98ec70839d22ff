// Callbacks that compare equal when they call the same operation on the same receiver,
// and the listener-list rules built on them.
//
// Bind<&Class::Operation>(receiver) makes a callback from a member operation. Two such
// callbacks are equal exactly when receiver and operation are the same, so a fresh
// callback finds the one registered earlier. A callback whose receiver is a component
// that has been destroyed does nothing. Callbacks made from a plain function object
// (From_Function) compare equal to nothing but copies of themselves.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace Engine {

template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}

  // A callback to a member operation of `receiver`.
  template <auto Operation, class Receiver>
  static Callback Bind(Receiver* receiver) {
    Callback c;
    c.Receiver_ = static_cast<void*>(receiver);
    c.Invoker_ = &Invoke_Member<Operation, Receiver>;
    if constexpr (std::is_base_of_v<Ref_Target, Receiver>) {
      if (receiver) c.Receiver_Token_ = receiver->Life_Token();
      c.Watches_Receiver_ = true;
    } else if constexpr (std::is_polymorphic_v<Receiver>) {
      // An interface pointer: watch the object behind it when it is an engine object.
      if (auto* target = dynamic_cast<Ref_Target*>(receiver)) {
        c.Receiver_Token_ = target->Life_Token();
        c.Watches_Receiver_ = true;
      }
    }
    return c;
  }

  // A callback to any function object; equal only to its own copies.
  template <class F>
  static Callback From_Function(F&& function) {
    Callback c;
    c.Function_ = std::make_shared<std::function<void(Args...)>>(std::forward<F>(function));
    return c;
  }

  // Whether the callback is set (and its receiver, if watched, still alive).
  explicit operator bool() const {
    if (Function_) return true;
    if (!Invoker_) return false;
    return !Watches_Receiver_ || !Receiver_Token_.expired();
  }

  // Calls the operation; does nothing when unset or when the receiver is gone.
  void operator()(Args... args) const {
    if (Function_) {
      (*Function_)(args...);
    } else if (Invoker_ && (!Watches_Receiver_ || !Receiver_Token_.expired())) {
      Invoker_(Receiver_, args...);
    }
  }

  bool operator==(const Callback& o) const {
    if (Function_ || o.Function_) return Function_ == o.Function_;
    return Receiver_ == o.Receiver_ && Invoker_ == o.Invoker_;
  }

 private:
  template <auto Operation, class Receiver>
  static void Invoke_Member(void* receiver, Args... args) {
    (static_cast<Receiver*>(receiver)->*Operation)(args...);
  }

  void* Receiver_ = nullptr;
  void (*Invoker_)(void*, Args...) = nullptr;
  std::weak_ptr<char> Receiver_Token_;
  bool Watches_Receiver_ = false;
  std::shared_ptr<std::function<void(Args...)>> Function_;
};

// Shorthand: Bind<&Class::Operation>(this).
template <auto Operation, class Receiver>
auto Bind(Receiver* receiver) {
  return []<class R, class C, class... A>(R (C::*)(A...), Receiver* r) {
    return Callback<A...>::template Bind<Operation>(r);
  }(Operation, receiver);
}

// Listener lists: ordered callbacks with the three rules below.
template <class... Args>
using Listener_List = std::vector<Callback<Args...>>;

// Appends `callback` unless an equal one is already in the list.
template <class... Args>
void Add_Listener(Listener_List<Args...>& list, const Callback<Args...>& callback) {
  for (const auto& c : list)
    if (c == callback) return;
  list.push_back(callback);
}

// Removes the first callback equal to `callback`; nothing happens if there is none.
template <class... Args>
void Remove_Listener(Listener_List<Args...>& list, const Callback<Args...>& callback) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == callback) {
      list.erase(it);
      return;
    }
}

// Invokes the callbacks of the list as it stands when the pass begins. Callbacks may add
// or remove listeners meanwhile: one removed before its turn is not called, one added
// is first called by the next pass, and no other is skipped.
template <class... Args, class... Passed>
void Invoke_Listeners(Listener_List<Args...>& list, Passed&&... args) {
  // The pass's copy of the list lies on the stack for the few listeners a list has,
  // so that a pass (every pointer event, every player action) allocates nothing.
  constexpr size_t Copied_In_Place = 8;
  std::array<Callback<Args...>, Copied_In_Place> in_place;
  Listener_List<Args...> on_heap;
  std::span<const Callback<Args...>> snapshot;
  if (list.size() <= Copied_In_Place) {
    std::copy(list.begin(), list.end(), in_place.begin());
    snapshot = std::span<const Callback<Args...>>(in_place.data(), list.size());
  } else {
    on_heap = list;
    snapshot = on_heap;
  }
  for (size_t i = 0; i < snapshot.size(); ++i) {
    const Callback<Args...>& c = snapshot[i];
    // Unchanged lists (the common case) need no search.
    bool present = i < list.size() && list[i] == c;
    for (size_t j = 0; !present && j < list.size(); ++j) present = list[j] == c;
    if (present) c(args...);
  }
}

}  // namespace Engine
