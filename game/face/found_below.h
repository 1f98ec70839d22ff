// The components of one class below an object, as `Get_Components_In_Children` finds them
// (shown objects only, depth first), without walking the tree each time they are asked
// for: the walk is made over every object, hidden ones too, and held while the world's
// tree stands (`World::Tree_Serial`) and the object is the same; each ask then keeps the
// ones shown now, in the walk's order. The face answers the bot every frame with what a
// tree walk finds, and the tree changes only when something comes, goes or moves in it.
#pragma once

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
    All_.clear();
    root.Get_Components_In_Children(All_, true);
  }

  Engine::Ref<const Engine::Scene_Object> Root_;
  uint64_t Serial_ = 0;
  std::vector<T*> All_;  // every T below the root, hidden or shown, in the walk's order
};
