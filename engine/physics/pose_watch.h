// Tells whether code has moved an object relative to a stop (the body it rides on, or
// the root): the watch remembers the local transforms of the object and of its
// ancestors below the stop and compares them when the physics hears that the object's
// world pose may have changed (a move of the body itself, or above it, is no change).
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace Engine {

class Scene_Object;

class Pose_Watch {
 public:
  // Remembers `object` and its ancestors below `stop` (null: up to the root).
  void Take(const Scene_Object& object, const Scene_Object* stop);
  // Whether any of them moved, turned, rescaled or was reparented since Take.
  bool Changed(const Scene_Object& object) const;

 private:
  struct Link {
    const Scene_Object* Object = nullptr;
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale;
  };
  std::vector<Link> Links_;
  const Scene_Object* Stop_ = nullptr;
};

}  // namespace Engine
