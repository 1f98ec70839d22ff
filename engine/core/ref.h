// Weak references to engine objects.
//
// Scene objects, components and scenes own a life token; a Ref holds the raw pointer
// and a weak view of that token, so it reads empty once the target is destroyed and
// can never dangle. Taking a Ref allocates nothing.
#pragma once

#include <memory>

namespace Engine {

// The part of an object that Refs watch. Reset when the object is destroyed.
class Ref_Target {
 public:
  Ref_Target() : Life_Token_(std::make_shared<char>(0)) {}
  Ref_Target(const Ref_Target&) = delete;
  Ref_Target& operator=(const Ref_Target&) = delete;
  virtual ~Ref_Target() = default;

  // The token Refs observe; empty once the object is destroyed.
  const std::shared_ptr<char>& Life_Token() const { return Life_Token_; }
  // Whether the object is still alive (not yet destroyed).
  bool Alive() const { return Life_Token_ != nullptr; }

 protected:
  // Makes every Ref to this object read empty; called when destruction takes effect.
  void End_Life() { Life_Token_.reset(); }

 private:
  std::shared_ptr<char> Life_Token_;
};

// A weak handle to a T derived from Ref_Target.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  // The target, or null when none was set or it has been destroyed.
  T* Get() const { return Token_.expired() ? nullptr : Target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset(T* target = nullptr) {
    Target_ = target;
    if (target && target->Life_Token()) Token_ = target->Life_Token();
    else Token_.reset();
    if (!target || !target->Life_Token()) Target_ = nullptr;
  }
  // Compares targets by identity (two empty Refs are equal).
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* Target_ = nullptr;
  std::weak_ptr<char> Token_;
};

}  // namespace Engine
