/*
 * Adds the helper components to the class registry, each under a string equal to its C++ class
 * name.
 */
#include "game/util/util_classes.h"

#include "engine/core/class_registry.h"
#include "game/util/display_helpers.h"
#include "game/util/event_target.h"
#include "game/util/motion_helpers.h"
#include "game/util/object_sequence.h"

// Each Add takes the class as a template argument, so a new helper needs its header included above
// as well as a line here.
void Register_Util_Classes(Engine::Class_Registry& r) {
  r.Add<Animate_PosY>("Animate_PosY");
  r.Add<Animate_Scale>("Animate_Scale");
  r.Add<Billboard_Rotator>("Billboard_Rotator");
  r.Add<Object_Position_Shaker>("Object_Position_Shaker");
  r.Add<Object_Rotate_Shaker>("Object_Rotate_Shaker");
  r.Add<Object_Rotator>("Object_Rotator");
  r.Add<Frame_Animator>("Frame_Animator");
  r.Add<River_Animate>("River_Animate");
  r.Add<Object_Canvas_Follower>("Object_Canvas_Follower");
  r.Add<Touchable>("Touchable");
  r.Add<Object_Sequence>("Object_Sequence");
  r.Add<Event_Target>("Event_Target");
}
