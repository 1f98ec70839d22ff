/*
 * Records the chain of local transforms from an object up to a stop, then walks the chain again
 * later and reports the first difference in identity, length or value.
 */
#include "engine/physics/pose_watch.h"

#include "engine/core/scene_object.h"

namespace Engine {

void Pose_Watch::Take(const Scene_Object& object, const Scene_Object* stop) {
  Stop_ = stop;
  Links_.clear();
  size_t links = 0;  // made room for at once: a new body's first watch is one allocation
  for (const Scene_Object* o = &object; o && o != stop; o = o->Parent()) ++links;
  Links_.reserve(links);
  for (const Scene_Object* o = &object; o && o != stop; o = o->Parent()) {
    const Transform& t = o->Transform();
    Links_.push_back({o, t.Local_Position(), t.Local_Rotation(), t.Local_Scale()});
  }
}

bool Pose_Watch::Changed(const Scene_Object& object) const {
  size_t i = 0;
  for (const Scene_Object* o = &object; o != Stop_; o = o->Parent(), ++i) {
    // Null means the stop is no longer above the object; running out of links means the chain
    // grew, or nothing was taken yet.
    if (!o || i == Links_.size()) return true;
    const Link& link = Links_[i];
    const Transform& t = o->Transform();
    if (link.Object != o || !(link.Position == t.Local_Position()) || !(link.Rotation == t.Local_Rotation()) ||
        !(link.Scale == t.Local_Scale()))
      return true;
  }
  // Catches a shortened chain: with two links taken, an object moved directly under the stop
  // matches the first and ends at 1.
  return i != Links_.size();
}

}  // namespace Engine
