/*
 * Finds the controls that a tap could reach now, tracks which of them has the focus, and turns
 * moves and presses into queued pointer events. The target list is rebuilt by each query or action
 * that needs it, so an index is valid only for the list it was computed from. Between calls only
 * the kept object, the shown flag and the held press with its point survive. A press that went
 * down has to be followed by Release or Hide, because Press and Back start no tap while one is
 * held.
 */
#include "engine/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/button.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_walk.h"

namespace Engine {

namespace {

// Top to bottom (y runs up), then left to right, row by row (see the header).
void Sort_In_Reading_Order(std::vector<Focus_Target>& targets) {
  auto from_the_left = [](const Focus_Target& a, const Focus_Target& b) {
    return a.Screen_Rect.Min.x < b.Screen_Rect.Min.x;
  };
  // Sorting by tops first puts the highest remaining target at the start of each row, which the
  // grouping below relies on.
  std::stable_sort(targets.begin(), targets.end(), [&](const Focus_Target& a, const Focus_Target& b) {
    if (a.Screen_Rect.Max.y != b.Screen_Rect.Max.y) return a.Screen_Rect.Max.y > b.Screen_Rect.Max.y;
    return from_the_left(a, b);
  });
  for (size_t row = 0; row < targets.size();) {
    // The row's first target sets its lower limit: if it spans y 100 to 200, a target with its
    // middle at 140 joins and one at 80 starts the next row.
    size_t end = row + 1;
    while (end < targets.size() && targets[end].Screen_Rect.Center().y >= targets[row].Screen_Rect.Min.y) ++end;
    std::stable_sort(targets.begin() + static_cast<std::ptrdiff_t>(row),
                     targets.begin() + static_cast<std::ptrdiff_t>(end), from_the_left);
    row = end;
  }
}

Vector2 Direction_Of(e_Focus_Move move) {
  switch (move) {
    case e_Focus_Move::Up: return {0, 1};
    case e_Focus_Move::Down: return {0, -1};
    case e_Focus_Move::Left: return {-1, 0};
    default: return {1, 0};
  }
}

// The nearest target from `from` whose middle lies in `direction`; `from` when none does.
size_t Nearest_Towards(const std::vector<Focus_Target>& targets, size_t from, Vector2 direction) {
  const Vector2 origin = targets[from].Screen_Rect.Center();
  size_t best = from;
  float best_score = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < targets.size(); ++i) {
    const Vector2 offset = targets[i].Screen_Rect.Center() - origin;
    // Moving right, an offset of (30, 40) has along 30, across 40 and length 50, so it scores 90
    // and loses to a target straight ahead at (80, 0), which scores 80.
    const float along = offset.x * direction.x + offset.y * direction.y;
    if (i == from || along < 1) continue;  // not that way (a pixel's slack)
    const float across = std::fabs(offset.x * direction.y - offset.y * direction.x);
    if (const float score = offset.Magnitude() + across; score < best_score) {
      best = i;
      best_score = score;
    }
  }
  return best;
}

// Whether anything on `object` or above it takes pointer events.
bool Takes_Pointer(Scene_Object& object) {
  return Handler_Owner<Pointer_Down_Handler>(&object) || Handler_Owner<Pointer_Up_Handler>(&object) ||
         Handler_Owner<Drag_Handler>(&object) || Handler_Owner<Click_Handler>(&object);
}

bool Fills_Screen(const Rect& r, Vector2 screen) {
  constexpr float Slack = 0.5f;  // pixels
  return r.Min.x <= Slack && r.Min.y <= Slack && r.Max.x >= screen.x - Slack && r.Max.y >= screen.y - Slack;
}

}  // namespace

// The world must already have a Ui_Focus service, as the result is dereferenced directly.
Ui_Focus& Ui_Focus::Of(World& world) { return *world.Service<Ui_Focus>(); }

std::vector<Focus_Target> Ui_Focus::Targets() const {
  std::vector<Focus_Target> found;
  For_Each_Ui_Element(World_, [&](const Ui_Element& e) {
    // The walk visits an object's graphics back to back, before its children, so comparing with
    // the last entry is enough.
    if (!found.empty() && found.back().Object == e.Object) return;  // another graphic of the same object
    const Tap_Control* control = Handler_On<Tap_Control>(*e.Object);
    if (!control || !control->Takes_Taps()) return;
    const Button* button = e.Object->Get_Component<Button>();
    found.push_back({e.Object, e.Frame.Screen_Rect(), e.Canvas->Sort_Order, button && button->Back_Button});
  });
  const Pointer_Dispatch& pointers = Pointer_Dispatch::Of(World_);
  std::erase_if(found, [&](const Focus_Target& target) {
    return Handler_Owner<Tap_Control>(pointers.Hit_Test(target.Screen_Rect.Center())) != target.Object;
  });
  Sort_In_Reading_Order(found);
  return found;
}

// Falls back to 0 without clearing Kept_, so the earlier choice returns once it is a target again.
// Callers must rule out an empty list before using the index.
size_t Ui_Focus::Index_Of_Focus(const std::vector<Focus_Target>& targets) const {
  auto kept = std::find_if(targets.begin(), targets.end(),
                           [&](const Focus_Target& target) { return target.Object == Kept_.Get(); });
  return kept == targets.end() ? 0 : static_cast<size_t>(kept - targets.begin());
}

Scene_Object* Ui_Focus::Focused() const {
  const std::vector<Focus_Target> targets = Targets();
  return targets.empty() ? nullptr : targets[Index_Of_Focus(targets)].Object;
}

std::optional<Rect> Ui_Focus::Shown_Rect() const {
  if (!Shown_) return std::nullopt;
  const std::vector<Focus_Target> targets = Targets();
  if (targets.empty()) return std::nullopt;
  return targets[Index_Of_Focus(targets)].Screen_Rect;
}

bool Ui_Focus::Reveal() {
  const bool was_shown = Shown_;
  Shown_ = true;
  return was_shown;
}

void Ui_Focus::Move(e_Focus_Move move) {
  if (!Reveal()) return;
  const std::vector<Focus_Target> targets = Targets();
  if (targets.empty()) return;
  const size_t at = Index_Of_Focus(targets), count = targets.size();
  size_t to = at;
  // Adding count before subtracting keeps the unsigned index from wrapping below zero: from 0 of
  // 5, Previous gives 4.
  if (move == e_Focus_Move::Next) to = (at + 1) % count;
  else if (move == e_Focus_Move::Previous) to = (at + count - 1) % count;
  else to = Nearest_Towards(targets, at, Direction_Of(move));
  // Stored even when the focus stays put, so a first target that was only the fallback now
  // replaces the earlier choice.
  Kept_.Reset(targets[to].Object);
}

// The point is remembered so that Release goes up there even if the target has moved since.
void Ui_Focus::Tap_Down(Vector2 at) {
  Pointer_Dispatch::Of(World_).Queue({e_Pointer_Phase::Down, at, {}});
  Pressing_ = true;
  Press_Point_ = at;
}

bool Ui_Focus::Press() {
  if (Pressing_ || !Reveal()) return false;
  const std::vector<Focus_Target> targets = Targets();
  if (targets.empty()) return false;
  Tap_Down(targets[Index_Of_Focus(targets)].Screen_Rect.Center());
  return true;
}

void Ui_Focus::Release() {
  if (!Pressing_) return;
  Pressing_ = false;
  Pointer_Dispatch::Of(World_).Queue({e_Pointer_Phase::Up, Press_Point_, {}});
}

// Unlike Move and Press, this acts even when the focus was hidden, as the result of Reveal is
// ignored.
void Ui_Focus::Back() {
  Reveal();
  if (Pressing_) return;
  const std::vector<Focus_Target> targets = Targets();
  const Focus_Target* back = nullptr;
  // The strict comparison keeps the first in reading order when two back buttons share a canvas
  // order.
  for (const Focus_Target& target : targets)
    if (target.Back && (!back || target.Order > back->Order)) back = &target;
  if (!back) return;
  Tap_Down(back->Screen_Rect.Center());
  Release();
}

// With Pressing_ cleared, a later Release queues no pointer up.
void Ui_Focus::Hide() {
  Shown_ = false;
  Pressing_ = false;
}

bool Ui_Focus::Game_Covered() const {
  const Vector2 screen = Pointer_Dispatch::Of(World_).Screen_Size();
  Scene_Object* top = nullptr;
  int top_order = 0;
  // The walk follows the hierarchy, not the sort order, so the highest order so far is tracked; an
  // equal order replaces it because later elements draw on top.
  For_Each_Ui_Element(World_, [&](const Ui_Element& e) {
    if (!e.Catches_Pointer() || (top && e.Canvas->Sort_Order < top_order)) return;
    if (!Fills_Screen(e.Frame.Screen_Rect(), screen)) return;
    top = e.Object;  // later in the walk: on top within one order
    top_order = e.Canvas->Sort_Order;
  });
  return top && !Takes_Pointer(*top);
}

}  // namespace Engine
