// The objects that a parent (its children) or a scene (its roots) owns, in order.
//
// Each object keeps its own place in the list, so finding it to take it out costs
// nothing. Taking an object out leaves a hole, and the holes are closed when the list is
// next read, from the first hole on. So taking out many objects, in any order
// (destroying the children of a parent, unloading a scene), costs one pass over the list
// instead of one pass each, and every reader still sees the list without the objects
// taken out.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

class Scene_Object;

class Object_List {
 public:
  using Items = std::vector<std::unique_ptr<Scene_Object>>;

  size_t size() const { return Read().size(); }
  bool empty() const { return Read().empty(); }
  const std::unique_ptr<Scene_Object>& operator[](size_t index) const { return Read()[index]; }
  const std::unique_ptr<Scene_Object>& back() const { return Read().back(); }
  Items::const_iterator begin() const { return Read().begin(); }
  Items::const_iterator end() const { return Read().end(); }
  void push_back(std::unique_ptr<Scene_Object> object);
  // Takes `object` out, leaving a hole; null when it is not in the list.
  std::unique_ptr<Scene_Object> Take(const Scene_Object* object);
  // Where `object` stands in the list; size() when it is not in the list.
  size_t Index_Of(const Scene_Object* object) const;
  // Moves the object at `from` to `to`; those between shift by one, keeping their order.
  void Move(size_t from, size_t to);

 private:
  const Items& Read() const {
    if (Holes_ > 0) Close_Holes();
    return Items_;
  }
  void Close_Holes() const;
  // Whether `object` stands in the list at the place it keeps.
  bool Holds(const Scene_Object* object) const;
  // Tells the objects from `first` to the end where they stand.
  void Renumber(size_t first) const;

  mutable Items Items_;
  mutable size_t Holes_ = 0;
  mutable size_t First_Hole_ = 0;
};

}  // namespace Engine
