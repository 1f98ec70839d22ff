/*
 * Taking an object out only nulls its slot and moves the search hint there. Close_Holes erases the
 * null slots later, before a read or Move uses indices.
 */
#include "engine/core/object_list.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace Engine {

void Object_List::push_back(std::unique_ptr<Scene_Object> object) { Items_.push_back(std::move(object)); }

std::unique_ptr<Scene_Object> Object_List::Take(const Scene_Object* object) {
  size_t count = Items_.size();
  // Reaches both ends from the hint: with a hint of 2, slots are tried as 2, 2, 3, 1, 4, 0.
  size_t reach = std::max(Hint_, count);
  for (size_t distance = 0; distance <= reach; ++distance)
    for (size_t index : {Hint_ + distance, Hint_ - distance}) {
      // An index below zero wraps round past the end.
      if (index >= count || Items_[index].get() != object) continue;
      std::unique_ptr<Scene_Object> taken = std::move(Items_[index]);
      // First_Hole_ is stale while there are no holes, so it is replaced then, not compared.
      First_Hole_ = Holes_ == 0 ? index : std::min(First_Hole_, index);
      ++Holes_;
      Hint_ = index;
      return taken;
    }
  return nullptr;
}

void Object_List::Close_Holes() const {
  auto first = Items_.begin() + static_cast<std::ptrdiff_t>(First_Hole_);
  Items_.erase(std::remove(first, Items_.end(), nullptr), Items_.end());
  Hint_ = First_Hole_;
  Holes_ = 0;
}

void Object_List::Move(size_t from, size_t to) {
  if (Holes_ > 0) Close_Holes();  // indices count the objects, not the holes
  // Moving 1 to 3 turns A B C D into A C D B.
  if (from < to) std::rotate(Items_.begin() + from, Items_.begin() + from + 1, Items_.begin() + to + 1);
  else if (to < from) std::rotate(Items_.begin() + to, Items_.begin() + from, Items_.begin() + from + 1);
}

}  // namespace Engine
