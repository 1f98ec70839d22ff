// The walk over the drawn UI elements of a world, in hierarchy order, with what each
// needs for drawing and hit-testing. The pointer dispatch and the renderer share it, so
// the rules for what is shown, where, and how faded live here once.
//
// An element is a Graphic component that is live, on an object under an enabled Canvas.
// Drawing order: canvases of lower Sort_Order first; within one order, hierarchy order
// (the order of the walk). A disabled Canvas hides its subtree. A held button shades
// itself and what it holds.
#pragma once

#include <limits>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

// One drawn element as the walk meets it.
struct Ui_Element {
  Scene_Object* Object = nullptr;
  Engine::Graphic* Graphic = nullptr;
  const Engine::Canvas* Canvas = nullptr;  // the nearest canvas above (or on) the object
  Ui_Frame Frame;                          // where it lies on the screen
  Group_Effect Groups;                     // the canvas groups above and on it
  float Shade = 1;                         // colour multiplier: darker under a held button

  // Whether it catches the pointer where it lies: a raycast target that no canvas group
  // lets the pointer through.
  bool Catches_Pointer() const { return Graphic->Is_Raycast_Target() && Groups.Blocks_Raycasts; }
};

namespace Ui_Walk_Detail {

struct State {
  const Engine::Canvas* Canvas = nullptr;
  Ui_Frame Frame;
  Group_Effect Groups;
  float Shade = 1;
};

// The elements a walk wants: those of a canvas of a Sort_Order above `Above`.
struct Wanted {
  int Above = std::numeric_limits<int>::min();
  const std::vector<const Canvas*>& Canvases;  // the world's (Pointer_Dispatch::Canvases)
};

// Whether a canvas of an order above `above` is on `object` or below it.
inline bool Holds_A_Canvas(const Scene_Object& object, const std::vector<const Canvas*>& canvases, int above) {
  for (const Canvas* canvas : canvases)
    if (canvas->Sort_Order > above && canvas->Object().Is_Under(object)) return true;
  return false;
}

template <class F>
void Walk(Scene_Object& object, State state, Vector2 screen, const Wanted& wanted, F& visit) {
  if (!object.Active_In_Hierarchy()) return;
  // A subtree whose every element would lie on a canvas not wanted (or on none) is passed by.
  if ((!state.Canvas || state.Canvas->Sort_Order <= wanted.Above) &&
      !Holds_A_Canvas(object, wanted.Canvases, wanted.Above))
    return;
  if (const Canvas* canvas = object.Get_Component<Engine::Canvas>()) {
    if (!canvas->Enabled()) return;
    state.Canvas = canvas;
    state.Frame = Ui_Frame::Of_Canvas(*canvas, screen);
  } else if (state.Canvas) {
    state.Frame = state.Frame.Child(object);
  }
  state.Groups.Add_Groups_Of(object);
  if (const Button* button = object.Get_Component<Button>(); button && button->Is_Pressed())
    state.Shade *= button->Pressed_Shade;
  if (state.Canvas)
    for (size_t i = 0; i < object.Component_Count(); ++i)
      if (auto* graphic = dynamic_cast<Graphic*>(object.Component_At(i)); graphic && graphic->Is_Live())
        visit(Ui_Element{&object, graphic, state.Canvas, state.Frame, state.Groups, state.Shade});
  for (size_t i = 0; i < object.Child_Count(); ++i) Walk(*object.Child(i), state, screen, wanted, visit);
}

}  // namespace Ui_Walk_Detail

// Calls `visit(const Ui_Element&)` for every drawn element of a canvas of a Sort_Order
// above `above`, in hierarchy order, passing by the subtrees that hold none (some of
// lower canvases may come too): all a test for what lies above that order needs.
template <class F>
void For_Each_Ui_Element_Above(World& world, int above, F&& visit) {
  const Pointer_Dispatch& pointers = Pointer_Dispatch::Of(world);
  const Vector2 screen = pointers.Screen_Size();
  const Ui_Walk_Detail::Wanted wanted{above, pointers.Canvases()};
  for (size_t s = 0; s < world.Scene_Count(); ++s) {
    Scene* scene = world.Scene_At(s);
    if (scene->Unloading()) continue;
    for (size_t r = 0; r < scene->Root_Count(); ++r) Ui_Walk_Detail::Walk(*scene->Root(r), {}, screen, wanted, visit);
  }
}

// Calls `visit(const Ui_Element&)` for every drawn element, in hierarchy order.
template <class F>
void For_Each_Ui_Element(World& world, F&& visit) {
  For_Each_Ui_Element_Above(world, std::numeric_limits<int>::min(), visit);
}

}  // namespace Engine
