#include "engine/ui/pointer_dispatch.h"

#include <algorithm>
#include <array>

#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_walk.h"

namespace Engine {

namespace {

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

// The element that catches the pointer at a point, among those offered in the walk's
// order: the top-most (the highest canvas order, then the latest).
struct Pointer_Dispatch::Best_Hit {
  Vector2 Point;
  Scene_Object* Object = nullptr;
  int Order = 0;
  void Offer(const Ui_Element& e) {
    if (!e.Catches_Pointer()) return;
    if (Object && e.Canvas->Sort_Order < Order) return;
    if (!e.Frame.Screen_Rect().Contains(Point)) return;
    Object = e.Object;  // later in the walk: drawn later, so on top within one order
    Order = e.Canvas->Sort_Order;
  }
};

Scene_Object* Pointer_Dispatch::Hit(Vector2 point, int& order, int above) const {
  Best_Hit best{point};
  For_Each_Ui_Element_Above(World_, above, [&](const Ui_Element& e) { best.Offer(e); });
  order = best.Order;
  return best.Object;
}

Scene_Object* Pointer_Dispatch::Hit_Test(Vector2 point) const {
  int order = 0;
  return Hit(point, order);
}

void Pointer_Dispatch::Hit_Test(std::span<const Vector2> points, std::span<Scene_Object*> hits) const {
  std::array<Best_Hit, Max_Hit_Test_Points> best;
  const size_t count = std::min({points.size(), hits.size(), best.size()});
  for (size_t i = 0; i < count; ++i) best[i].Point = points[i];
  For_Each_Ui_Element(World_, [&](const Ui_Element& e) {
    for (size_t i = 0; i < count; ++i) best[i].Offer(e);
  });
  for (size_t i = 0; i < count; ++i) hits[i] = best[i].Object;
}

// Release clears Held_ before it calls any handler, so up and click handlers already get null
// here.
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
      // Recorded even with nothing held, since Update needs the position of a covered pointer.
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
  // The hold is recorded in full before the down handlers run, so they already see it through
  // Pressed_Element.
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
    // Only a cover above the element that took the down counts: the subtrees without a
    // higher canvas (most of the game screen, while the joystick is held) are passed by.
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
  // Owners are compared, not elements, so going down on one child of the click target and up on
  // another still clicks. The hit test follows the up handlers, so an element they bring on top
  // here can prevent the click.
  if (may_click && click_target && Handler_Owner<Click_Handler>(Hit_Test(event.Position)) == click_target)
    Deliver<Click_Handler>(click_target, [&](Click_Handler& h) { h.On_Pointer_Click(event); });
  Pressed_.Reset();
  Drag_Target_.Reset();
  Up_Target_.Reset();
  Click_Target_.Reset();
}

}  // namespace Engine
