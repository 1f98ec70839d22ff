// The world's components by type, kept as they join and leave the world, so that code
// that wants every component of a type reads a list instead of walking the scene graph
// and testing each component's class.
//
// A list for a type is begun the first time it is asked for (World::All<T>): it then
// holds every T, or class derived from T, on an object of the world's scenes, in tree
// order; components that join later (made on an object in a scene, or on an object that
// is attached to one) come after, in the order they joined. A component leaves every
// list when its destruction is asked for, or its object's destruction takes effect.
// Components of inactive objects and disabled components are listed too: a caller that
// wants only live ones tests Is_Live().
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace Engine {

class Component_Lists {
 public:
  // The list of T, begun now from `walk` (which calls its argument with each component
  // of the world, in tree order) when there is none yet.
  template <class T, class Walk>
  const std::vector<T*>& All(const Walk& walk) {
    static_assert(std::is_base_of_v<Component, T>, "only components are listed");
    for (auto& list : Lists_)
      if (list->Type == typeid(T)) return static_cast<Typed_List<T>&>(*list).Items();
    auto list = std::make_unique<Typed_List<T>>();
    Typed_List<T>& typed = *list;
    walk([&typed](Component& c) { typed.Offer(c); });
    Lists_.push_back(std::move(list));
    return typed.Items();
  }

  // Whether no list has been begun (so nothing joins or leaves any).
  bool Empty() const { return Lists_.empty(); }
  // A component that joined the world; nothing when it is listed already.
  void Join(Component& c) {
    for (auto& list : Lists_) list->Offer(c);
  }
  // A component that leaves the world (or is going); nothing when it is not listed.
  void Leave(Component& c) {
    for (auto& list : Lists_) list->Drop(c);
  }

 private:
  struct List {
    explicit List(std::type_index type) : Type(type) {}
    virtual ~List() = default;
    virtual void Offer(Component& c) = 0;
    virtual void Drop(Component& c) = 0;
    std::type_index Type;
  };

  // The members in order; one that leaves leaves a hole, closed at the next read, so
  // that many leaving cost one pass.
  template <class T>
  struct Typed_List final : List {
    Typed_List() : List(typeid(T)) {}
    void Offer(Component& c) override {
      T* item = dynamic_cast<T*>(&c);
      if (!item || Position.count(&c)) return;
      Position.emplace(&c, Members.size());
      Members.push_back(item);
    }
    void Drop(Component& c) override {
      auto found = Position.find(&c);
      if (found == Position.end()) return;
      Members[found->second] = nullptr;
      Position.erase(found);
      ++Holes;
    }
    const std::vector<T*>& Items() {
      if (Holes == 0) return Members;
      size_t kept = 0;
      for (T* item : Members) {
        if (!item) continue;
        Position[item] = kept;
        Members[kept++] = item;
      }
      Members.resize(kept);
      Holes = 0;
      return Members;
    }
    std::vector<T*> Members;
    std::unordered_map<const Component*, size_t> Position;
    size_t Holes = 0;
  };

  std::vector<std::unique_ptr<List>> Lists_;
};

}  // namespace Engine
