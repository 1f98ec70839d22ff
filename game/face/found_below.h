// The components of one class below an object, as `Get_Components_In_Children` finds them
// (shown objects only, depth first), without walking the tree each time they are asked
// for: every one below the object, hidden ones too, is taken from the world's list of the
// class (`World::All<T>`) and put in the walk's order, and held while the world's tree
// stands (`World::Tree_Serial`) and the object is the same; each ask then keeps the ones
// shown now, in that order. The face answers the bot every frame with what a tree walk
// finds, and the tree changes only when something comes, goes or moves in it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

template <class T>
class Found_Below {
 public:
  // Calls `visit` with every T below `root` (root included) that a walk of the shown
  // objects finds, in its order, until `visit` returns true; returns the T it stopped
  // at, or null.
  template <class Visit>
  T* Find(const Engine::Scene_Object& root, Visit visit) {
    Refresh(root);
    if (!root.Active_In_Hierarchy()) return nullptr;
    for (T* found : All_)
      if (found->Object().Active_In_Hierarchy() && visit(*found)) return found;
    return nullptr;
  }
  // Every T below `root` that the walk finds, in its order, added to `out`.
  void All(const Engine::Scene_Object& root, std::vector<T*>& out) {
    Find(root, [&](T& found) {
      out.push_back(&found);
      return false;
    });
  }
  // The first T below `root` that the walk finds, as `Get_Component_In_Children`.
  T* First(const Engine::Scene_Object& root) {
    return Find(root, [](const T&) { return true; });
  }

 private:
  void Refresh(const Engine::Scene_Object& root) {
    const uint64_t serial = root.World().Tree_Serial();
    if (Root_.Get() == &root && Serial_ == serial) return;
    Root_ = &root;
    Serial_ = serial;
    Placed_.clear();
    for (T* found : root.World().All<T>())
      if (found->Object().Is_Under(root)) Placed_.push_back({Walk_Position(*found, root), found});
    std::sort(Placed_.begin(), Placed_.end(), [](const Placed& a, const Placed& b) { return a.Position < b.Position; });
    All_.clear();
    for (const Placed& placed : Placed_) All_.push_back(placed.Found);
  }

  // Where a depth-first walk from `root` meets `found`, as a key that sorts in the walk's
  // order: from the root down, each object's place among its siblings (plus one), then a
  // zero and the component's place on its object, so that an object's components come
  // before its children's.
  static std::vector<size_t> Walk_Position(const T& found, const Engine::Scene_Object& root) {
    std::vector<size_t> position;
    for (const Engine::Scene_Object* o = &found.Object(); o != &root; o = o->Parent())
      position.push_back(o->Sibling_Index() + 1);
    std::reverse(position.begin(), position.end());
    position.push_back(0);
    const Engine::Scene_Object& object = found.Object();
    for (size_t i = 0; i < object.Component_Count(); ++i)
      if (object.Component_At(i) == &found) position.push_back(i);
    return position;
  }

  struct Placed {
    std::vector<size_t> Position;
    T* Found;
  };

  Engine::Ref<const Engine::Scene_Object> Root_;
  uint64_t Serial_ = 0;
  std::vector<T*> All_;         // every T below the root, hidden or shown, in the walk's order
  std::vector<Placed> Placed_;  // kept to spare allocations
};
