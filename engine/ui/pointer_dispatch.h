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
//
// Interruptions: when an element of a higher canvas order comes up under a held
// pointer (a card or popup over the game), the element that holds it gets an up without
// a click, and the pointer, still held, belongs to nobody while it is covered: its drags
// reach no one, and a new down (a tap) goes to what is under it, the card. When the
// cover goes and the held pointer is over the element it was taken from again, that
// element gets a down where the pointer now is and the drag resumes from there; an up
// meanwhile just ends the held pointer.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_event.h"

namespace Engine {

class World;
class Scene_Object;
class Canvas;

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
  // The same for each of up to Max_Hit_Test_Points points, from one walk of the UI:
  // `hits[i]` for `points[i]` (as many as both hold).
  static constexpr size_t Max_Hit_Test_Points = 16;
  void Hit_Test(std::span<const Vector2> points, std::span<Scene_Object*> hits) const;
  // The element that took the held pointer, or null when none is held.
  Scene_Object* Pressed_Element() const;
  // Once a frame, after the frame's events: hands a covered pointer over, or back.
  void Update();

  // The screen size in pixels (the app sets it on every resize); 1080×1920 until then.
  void Set_Screen_Size(Vector2 pixels) { Screen_Size_ = pixels; }
  Vector2 Screen_Size() const { return Screen_Size_; }

  // The canvases that have been created and not destroyed, in no order: the UI walk
  // visits only the scene roots that hold one, so the world's other objects cost a
  // pointer or a drawn frame nothing. A Canvas adds and removes itself.
  void Add_Canvas(const Canvas& canvas) { Canvases_.push_back(&canvas); }
  void Remove_Canvas(const Canvas& canvas);
  const std::vector<const Canvas*>& Canvases() const { return Canvases_; }

 private:
  struct Best_Hit;

  void Release(const Pointer_Event& event, bool may_click);
  void Press(Scene_Object* hit, int order, const Pointer_Event& event);
  // The element at `point` and the sort order of its canvas, found among the elements
  // of the canvases above `above` (For_Each_Ui_Element_Above): whenever the one at
  // `point` lies above `above`, it is that one.
  Scene_Object* Hit(Vector2 point, int& order, int above = std::numeric_limits<int>::min()) const;

  World& World_;
  Vector2 Screen_Size_{1080, 1920};
  std::vector<Pointer_Event> Queued_;
  std::vector<const Canvas*> Canvases_;
  bool Held_ = false;
  bool Covered_ = false;               // held, but taken from its element by a cover
  Vector2 Position_;                   // where the held pointer is
  int Pressed_Order_ = 0;              // the canvas order of the element that took the down
  Ref<Scene_Object> Covered_Element_;  // the element a cover took the pointer from
  Ref<Scene_Object> Pressed_;          // the element hit by the down
  Ref<Scene_Object> Drag_Target_;      // handler owners found from it at the down
  Ref<Scene_Object> Up_Target_;
  Ref<Scene_Object> Click_Target_;
};

}  // namespace Engine
