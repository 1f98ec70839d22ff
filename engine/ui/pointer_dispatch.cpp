#include "engine/ui/pointer_dispatch.h"

#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_walk.h"

namespace Engine {

namespace {

// The first live component implementing H on `object`, or null.
template <class H>
H* Handler_On(const Scene_Object& object) {
  for (size_t i = 0; i < object.Component_Count(); ++i) {
    Component* c = object.Component_At(i);
    if (auto* handler = dynamic_cast<H*>(c); handler && c->Is_Live()) return handler;
  }
  return nullptr;
}

// `from` or its first ancestor with a live H, or null.
template <class H>
Scene_Object* Handler_Owner(Scene_Object* from) {
  for (Scene_Object* o = from; o; o = o->Parent())
    if (Handler_On<H>(*o)) return o;
  return nullptr;
}

// Calls every live H on `object`; handlers may add components meanwhile.
template <class H, class Call>
void Deliver(Scene_Object* object, Call call) {
  if (!object) return;
  for (size_t i = 0; i < object->Component_Count(); ++i) {
    Component* c = object->Component_At(i);
    if (auto* handler = dynamic_cast<H*>(c); handler && c->Is_Live()) call(*handler);
  }
}

}  // namespace

Scene_Object* Pointer_Dispatch::Hit(Vector2 point, int& order, int above) const {
  Scene_Object* best = nullptr;
  int best_order = 0;
  For_Each_Ui_Element_Above(World_, above, [&](const Ui_Element& e) {
    if (!e.Graphic->Is_Raycast_Target() || !e.Groups.Blocks_Raycasts) return;
    if (best && e.Canvas->Sort_Order < best_order) return;
    if (!e.Frame.Screen_Rect().Contains(point)) return;
    best = e.Object;  // later in the walk: drawn later, so on top within one order
    best_order = e.Canvas->Sort_Order;
  });
  order = best_order;
  return best;
}

Scene_Object* Pointer_Dispatch::Hit_Test(Vector2 point) const {
  int order = 0;
  return Hit(point, order);
}

Scene_Object* Pointer_Dispatch::Pressed_Element() const { return Held_ ? Pressed_.Get() : nullptr; }

void Pointer_Dispatch::Remove_Canvas(const Canvas& canvas) { std::erase(Canvases_, &canvas); }

Pointer_Dispatch& Pointer_Dispatch::Of(World& world) { return *world.Service<Pointer_Dispatch>(); }

void Pointer_Dispatch::Dispatch_Queued() {
  // Handlers may queue more events; those are delivered in this stage too.
  for (size_t i = 0; i < Queued_.size(); ++i) Dispatch(Queued_[i]);
  Queued_.clear();
}

void Pointer_Dispatch::Dispatch(const Pointer_Event& event) {
  switch (event.Phase) {
    case e_Pointer_Phase::Down: {
      if (Held_) Release({e_Pointer_Phase::Up, event.Position, {}}, false);
      Covered_ = false;
      int order = 0;
      Scene_Object* hit = Hit(event.Position, order);
      if (hit) Press(hit, order, event);
      return;
    }
    case e_Pointer_Phase::Drag:
      Position_ = event.Position;
      if (Held_) Deliver<Drag_Handler>(Drag_Target_.Get(), [&](Drag_Handler& h) { h.On_Drag(event); });
      return;
    case e_Pointer_Phase::Up:
      Covered_ = false;
      if (Held_) Release(event, true);
      return;
  }
}

void Pointer_Dispatch::Press(Scene_Object* hit, int order, const Pointer_Event& event) {
  Held_ = true;
  Position_ = event.Position;
  Pressed_Order_ = order;
  Pressed_.Reset(hit);
  Drag_Target_.Reset(Handler_Owner<Drag_Handler>(hit));
  Up_Target_.Reset(Handler_Owner<Pointer_Up_Handler>(hit));
  Click_Target_.Reset(Handler_Owner<Click_Handler>(hit));
  Deliver<Pointer_Down_Handler>(Handler_Owner<Pointer_Down_Handler>(hit),
                                [&](Pointer_Down_Handler& h) { h.On_Pointer_Down(event); });
}

void Pointer_Dispatch::Update() {
  if (!Held_ && !Covered_) return;
  int order = 0;
  if (Held_) {
    // Only a cover above the element that took the down counts: the trees without a
    // higher canvas (most of the screen's, while the joystick is held) are not walked.
    if (!Hit(Position_, order, Pressed_Order_) || order <= Pressed_Order_) return;
    Covered_Element_.Reset(Pressed_.Get());
    Release({e_Pointer_Phase::Up, Position_, {}}, false);
    Covered_ = true;
    return;
  }
  Scene_Object* hit = Hit(Position_, order);
  if (hit && hit == Covered_Element_.Get()) {
    Covered_ = false;
    Press(hit, order, {e_Pointer_Phase::Down, Position_, {}});
  }
}

void Pointer_Dispatch::Release(const Pointer_Event& event, bool may_click) {
  Held_ = false;
  Scene_Object* click_target = Click_Target_.Get();
  Deliver<Pointer_Up_Handler>(Up_Target_.Get(), [&](Pointer_Up_Handler& h) { h.On_Pointer_Up(event); });
  if (may_click && click_target && Handler_Owner<Click_Handler>(Hit_Test(event.Position)) == click_target)
    Deliver<Click_Handler>(click_target, [&](Click_Handler& h) { h.On_Pointer_Click(event); });
  Pressed_.Reset();
  Drag_Target_.Reset();
  Up_Target_.Reset();
  Click_Target_.Reset();
}

}  // namespace Engine
