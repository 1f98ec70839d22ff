/*
 * Keeps owned objects in order, each storing its own slot index so that finding it needs no
 * search. Taking one out only empties its slot; the next read or move squeezes the empty slots out
 * and renumbers from the first. Until then, stored indices count the holes too.
 */
#include "engine/core/object_list.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace Engine {

void Object_List::push_back(std::unique_ptr<Scene_Object> object) {
  object->List_Index_ = Items_.size();
  Items_.push_back(std::move(object));
}

// The stored index outlives Take, so it counts only if that slot still holds this very object.
bool Object_List::Holds(const Scene_Object* object) const {
  size_t index = object->List_Index_;
  return index < Items_.size() && Items_[index].get() == object;
}

std::unique_ptr<Scene_Object> Object_List::Take(const Scene_Object* object) {
  if (!object || !Holds(object)) return nullptr;
  size_t index = object->List_Index_;
  std::unique_ptr<Scene_Object> taken = std::move(Items_[index]);
  // First_Hole_ is stale once holes are closed, so a first new hole replaces it; taking 5, then 2
  // leaves 2.
  First_Hole_ = Holes_ == 0 ? index : std::min(First_Hole_, index);
  ++Holes_;
  return taken;
}

size_t Object_List::Index_Of(const Scene_Object* object) const {
  // Must come before List_Index_ is used, since closing holes can change it.
  const Items& items = Read();
  return object && Holds(object) ? object->List_Index_ : items.size();
}

void Object_List::Close_Holes() const {
  auto first = Items_.begin() + static_cast<std::ptrdiff_t>(First_Hole_);
  Items_.erase(std::remove(first, Items_.end(), nullptr), Items_.end());
  Renumber(First_Hole_);
  Holes_ = 0;
}

void Object_List::Renumber(size_t first) const {
  for (size_t index = first; index < Items_.size(); ++index) Items_[index]->List_Index_ = index;
}

void Object_List::Move(size_t from, size_t to) {
  if (Holes_ > 0) Close_Holes();  // indices count the objects, not the holes
  // Moving 1 to 3 turns A B C D into A C D B.
  if (from < to) std::rotate(Items_.begin() + from, Items_.begin() + from + 1, Items_.begin() + to + 1);
  else if (to < from) std::rotate(Items_.begin() + to, Items_.begin() + from, Items_.begin() + from + 1);
  Renumber(std::min(from, to));
}

}  // namespace Engine
