// Vectors lent for the length of one pass and given back with their capacity, so that a
// pass that needs a list of its own (and may run inside another pass of its kind: an
// activation hook that activates more) stops allocating once the lists have grown to
// what the passes need.
//
//   Scratch_Vectors<Component*> scratch;
//   auto list = scratch.Borrow();   // empty
//   list->push_back(c);              // given back, emptied, when `list` goes
//
// Single-threaded, like the world that keeps them.
#pragma once

#include <utility>
#include <vector>

namespace Engine {

template <class T>
class Scratch_Vectors {
 public:
  class Lease {
   public:
    explicit Lease(Scratch_Vectors& owner) : Owner_(owner) {
      if (!Owner_.Free_.empty()) {
        Vector_ = std::move(Owner_.Free_.back());
        Owner_.Free_.pop_back();
      }
    }
    ~Lease() {
      Vector_.clear();
      Owner_.Free_.push_back(std::move(Vector_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    std::vector<T>& operator*() { return Vector_; }
    std::vector<T>* operator->() { return &Vector_; }

   private:
    Scratch_Vectors& Owner_;
    std::vector<T> Vector_;
  };

  // An empty vector for the caller's pass.
  Lease Borrow() { return Lease(*this); }

 private:
  std::vector<std::vector<T>> Free_;
};

}  // namespace Engine
