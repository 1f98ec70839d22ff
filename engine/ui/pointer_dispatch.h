// Sends pointer events to the top-most touch-catching UI element under the pointer.
//
// A pointer-down goes to the top-most element under it that catches the pointer: a drawn
// element (see ui_walk.h) whose Raycast_Target is set, whose screen rectangle holds the
// point, and that no Canvas_Group with Blocks_Raycasts false is above. Top-most: the
// highest canvas Sort_Order, then the latest in hierarchy order (drawn last). From that
// element each kind of event goes up to the first object, itself or an ancestor, with a
// live component of the matching handler interface (pointer_handlers.h), and to every
// such component on that object. The element that took the down keeps the pointer: the
// drags and the up reach the handlers found at the down, even when the pointer has left
// it. A click follows the up when the pointer is over the same click handler's object it
// went down on. Where nothing is hit, nothing receives the events. One pointer at a
// time: a down while one is held first releases the held one (an up without a click).
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_event.h"

namespace Engine {

class World;
class Scene_Object;

class Pointer_Dispatch {
 public:
  explicit Pointer_Dispatch(World& world) : World_(world) {}
  // The pointer dispatch of a world that hosts one (an Engine::Runtime does).
  static Pointer_Dispatch& Of(World& world);

  // Queues an event for the input stage of the next frame.
  void Queue(const Pointer_Event& event) { Queued_.push_back(event); }
  // The input stage: delivers the queued events in order.
  void Dispatch_Queued();
  // Delivers one event.
  void Dispatch(const Pointer_Event& event);
  // The element that catches the pointer at `screen_position` (pixels), or null.
  Scene_Object* Hit_Test(Vector2 screen_position) const;
  // The element that took the held pointer, or null when none is held.
  Scene_Object* Pressed_Element() const;

  // The screen size in pixels (the app sets it on every resize); 1080×1920 until then.
  void Set_Screen_Size(Vector2 pixels) { Screen_Size_ = pixels; }
  Vector2 Screen_Size() const { return Screen_Size_; }

 private:
  void Release(const Pointer_Event& event, bool may_click);

  World& World_;
  Vector2 Screen_Size_{1080, 1920};
  std::vector<Pointer_Event> Queued_;
  bool Held_ = false;
  Ref<Scene_Object> Pressed_;      // the element hit by the down
  Ref<Scene_Object> Drag_Target_;  // handler owners found from it at the down
  Ref<Scene_Object> Up_Target_;
  Ref<Scene_Object> Click_Target_;
};

}  // namespace Engine
